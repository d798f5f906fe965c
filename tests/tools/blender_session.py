"""Run inside Blender by test_blender.py: installs the add-on from its zip,
imports and exports a model through it, and takes the same model through
Blender's own OBJ importer and exporter.

    blender -b --factory-startup --python blender_session.py -- ADDON.zip MODEL.POL MODEL.obj OUT_FOLDER
"""

import os
import sys

import bpy

addon, model, obj, out = sys.argv[sys.argv.index("--") + 1:]


def empty_scene():
    for item in list(bpy.data.objects):
        bpy.data.objects.remove(item)


bpy.ops.preferences.addon_install(filepath=addon)
bpy.ops.preferences.addon_enable(module="rcsim_pol")
empty_scene()
bpy.ops.import_scene.rcsim_pol(filepath=model)
print("imported objects:", len(bpy.data.objects))


def volume(mesh):
    """Six times the enclosed volume: positive when the faces look outward."""
    total = 0.0
    for polygon in mesh.polygons:
        corners = [mesh.vertices[i].co for i in polygon.vertices]
        total += sum(corners[0].dot(corners[k].cross(corners[k + 1])) for k in range(1, len(corners) - 1))
    return total


meshes = [o.data for o in bpy.data.objects if o.type == "MESH"]
print("parts seen from outside: %d of %d" % (sum(1 for m in meshes if volume(m) > 0), len(meshes)))
bpy.ops.export_scene.rcsim_pol(filepath=os.path.join(out, "ADDON.POL"))

empty_scene()
bpy.ops.wm.obj_import(filepath=obj)
bpy.ops.wm.obj_export(filepath=os.path.join(out, "blender.obj"))
