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
bpy.ops.export_scene.rcsim_pol(filepath=os.path.join(out, "ADDON.POL"))

empty_scene()
bpy.ops.wm.obj_import(filepath=obj)
bpy.ops.wm.obj_export(filepath=os.path.join(out, "blender.obj"))
