"""Blender add-on: rcsim model files (.POL) in File > Import and File >
Export, through the same modules as the command-line tools, so that an
exported model is the one obj2pol would make of the scene written as OBJ.

Built into an installable zip with tools/blender/make_addon.py; the zip
holds this file as rcsim_pol/__init__.py and the tools' modules beside it.

Axes: Blender's z is up and a model's nose looks at the front view (-Y);
rcsim's y is up and the nose points along +z. Each part of a model is an
object, each colour a material showing the palette's colour; vertex 0, the
depth key the renderer sorts the object by, is the empty depth_key.
"""

bl_info = {
    "name": "rcsim model (.POL)",
    "description": "Import and export rcsim model files, with the palette's colours and the model checks",
    "blender": (3, 4, 0),
    "version": (1, 0, 0),
    "location": "File > Import/Export > rcsim model (.POL)",
    "category": "Import-Export",
}

import os
import re
import sys

import bpy
from bpy.props import BoolProperty, StringProperty
from bpy_extras.io_utils import ExportHelper, ImportHelper

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

import check_model  # noqa: E402  (the tools' modules lie beside this file)
import obj2pol  # noqa: E402
import obj_file  # noqa: E402
import palette_colours  # noqa: E402
import palette_file  # noqa: E402
import pol2obj  # noqa: E402
import pol_file  # noqa: E402
from model_text import Refusal  # noqa: E402

PALETTE = os.path.join(HERE, "qorvan.pal")
DEPTH_KEY = "depth_key"


def to_blender(p):
    x, y, z = p
    return (x, -z, y)


def from_blender(p):
    x, y, z = p
    return (x, z, -y)


def palette_material(name, palette):
    index = int(name.rpartition("_")[2])
    material = bpy.data.materials.get(name) or bpy.data.materials.new(name)
    material.use_nodes = True
    colour = palette_colours.entry_linear(palette, index) + (1.0,)
    material.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = colour
    material.diffuse_color = colour  # the viewport's solid colour
    return material


def import_pol(context, path):
    palette = palette_file.read_palette(PALETTE)
    model = pol_file.read_pol(path)
    name = os.path.splitext(os.path.basename(path))[0]
    collection = bpy.data.collections.new(name)
    context.scene.collection.children.link(collection)
    key = bpy.data.objects.new(DEPTH_KEY, None)
    key.location = to_blender(model.vertices[0])
    # Where the object stands and its scale line travel with the depth key, so that exporting keeps them.
    key["rcsim_position"] = list(model.position)
    if model.scale is not None:
        key["rcsim_scale"] = list(model.scale)
    collection.objects.link(key)
    for k, part in enumerate(check_model.parts(model), start=1):
        materials = pol2obj.part_materials(model, part)
        names = sorted(set(materials.values()))
        used = sorted({i for f in part for i in model.faces[f].corners})
        number = {v: n for n, v in enumerate(used)}
        mesh = bpy.data.meshes.new("part_%d" % k)
        # rcsim lists corners clockwise from outside; Blender counter-clockwise.
        faces = [[number[i] for i in model.faces[f].corners[:1] + model.faces[f].corners[:0:-1]] for f in part]
        mesh.from_pydata([to_blender(model.vertices[v]) for v in used], [], faces)
        for material in names:
            mesh.materials.append(palette_material(material, palette))
        for polygon, f in zip(mesh.polygons, part):
            polygon.material_index = names.index(materials[f])
        mesh.update()
        obj = bpy.data.objects.new("part_%d" % k, mesh)
        collection.objects.link(obj)
    return len(model.faces)


def material_colour(material):
    if material is None:
        return None
    if material.use_nodes and material.node_tree and "Principled BSDF" in material.node_tree.nodes:
        return tuple(material.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value[:3])
    return tuple(material.diffuse_color[:3])


def scene_as_obj(context, path):
    """The visible meshes of the scene as obj2pol reads an OBJ file."""
    obj = obj_file.ObjModel(path)
    depsgraph = context.evaluated_depsgraph_get()
    for item in sorted(context.scene.objects, key=lambda o: [int(t) if t.isdigit() else t
                                                              for t in re.split(r"(\d+)", o.name)]):
        if item.name.split(".")[0] == DEPTH_KEY:
            obj.depth_key = len(obj.vertices)
            obj.vertices.append(from_blender(item.matrix_world.translation))
            for note in ("position", "scale"):
                if "rcsim_" + note in item:
                    obj.notes[note] = tuple(int(c) for c in item["rcsim_" + note])
            continue
        if item.type != "MESH" or not item.visible_get():
            continue
        evaluated = item.evaluated_get(depsgraph)
        mesh = evaluated.to_mesh()
        first = len(obj.vertices)
        obj.vertices += [from_blender(item.matrix_world @ v.co) for v in mesh.vertices]
        flipped = item.matrix_world.determinant() < 0  # a mirrored object turns its faces inside out
        for polygon in mesh.polygons:
            corners = [first + i for i in polygon.vertices]
            material = mesh.materials[polygon.material_index] if len(mesh.materials) else None
            name = material.name if material else None
            if material is not None:
                obj.colours[name] = material_colour(material)
                if material.use_nodes and any(n.type == "TEX_IMAGE" for n in material.node_tree.nodes):
                    obj.textured.add(name)
            obj.faces.append(obj_file.ObjFace(corners[::-1] if flipped else corners, name, item.name, None))
        if mesh.vertex_colors:
            obj.warnings.append("%s: its vertex colours are left out: each face takes its material's colour"
                                % item.name)
        evaluated.to_mesh_clear()
    return obj


def export_pol(context, path, keep_size_and_place, split_for_sorting):
    """Writes the model; returns (the import's summary, the check's lines)."""
    palette = palette_file.read_palette(PALETTE)
    obj = scene_as_obj(context, path)
    obj.warnings += ["material %s is painted with a picture, which is left out: its faces take its base colour"
                     % name for name in sorted(obj.textured)]
    options = [path] + (["--scale", "1", "--keep-origin"] if keep_size_and_place else [])
    options += ["--split-for-sorting"] if split_for_sorting else []
    args = obj2pol.argument_parser().parse_args(options)
    model, scale, dropped, split, turned = obj2pol.convert(obj, args, palette, path)
    with open(path, "w", newline="\n") as f:
        f.write(pol_file.pol_text(model))
    again = pol_file.read_pol(path)
    problems = check_model.check(again) + check_model.sorting_problems(again)[0]
    summary = "%s: %d vertices, %d faces at scale %g (%d faces cut, %d without area left out, %d turned outward)" % (
        os.path.basename(path), len(model.vertices), len(model.faces), scale, split, dropped, turned)
    return summary, obj.warnings, [p for _, p in sorted(problems)]


class ImportRcsimModel(bpy.types.Operator, ImportHelper):
    """Load an rcsim model file (.POL), each part an object, each colour a palette material"""
    bl_idname = "import_scene.rcsim_pol"
    bl_label = "Import rcsim model"
    bl_options = {"REGISTER", "UNDO"}
    filename_ext = ".POL"
    filter_glob: StringProperty(default="*.POL;*.pol", options={"HIDDEN"})

    def execute(self, context):
        try:
            faces = import_pol(context, self.filepath)
        except (Refusal, OSError) as e:
            self.report({"ERROR"}, str(e))
            return {"CANCELLED"}
        self.report({"INFO"}, "%s: %d faces" % (os.path.basename(self.filepath), faces))
        return {"FINISHED"}


class ExportRcsimModel(bpy.types.Operator, ExportHelper):
    """Save the scene's meshes as an rcsim model file (.POL) and check it"""
    bl_idname = "export_scene.rcsim_pol"
    bl_label = "Export rcsim model"
    filename_ext = ".POL"
    filter_glob: StringProperty(default="*.POL;*.pol", options={"HIDDEN"})
    keep_size_and_place: BoolProperty(
        name="Keep size and place", default=False,
        description="one Blender unit is one model unit, about the scene's origin; otherwise the model is "
                    "centred on the ground and as long as the trainer")
    split_for_sorting: BoolProperty(
        name="Split for sorting", default=False,
        description="cut faces where they cross another part's planes until the renderer's face order draws "
                    "every view right")

    def execute(self, context):
        try:
            summary, warnings, problems = export_pol(context, self.filepath, self.keep_size_and_place,
                                                     self.split_for_sorting)
        except (Refusal, OSError) as e:
            self.report({"ERROR"}, str(e))
            return {"CANCELLED"}
        for warning in warnings:
            self.report({"WARNING"}, warning)
        if problems:
            self.report({"WARNING"}, "%s; %d problems, such as: face %s" % (summary, len(problems),
                                                                            problems[0][len("face "):]))
        else:
            self.report({"INFO"}, summary + "; the model checks ok")
        return {"FINISHED"}


def import_menu(self, context):
    self.layout.operator(ImportRcsimModel.bl_idname, text="rcsim model (.POL)")


def export_menu(self, context):
    self.layout.operator(ExportRcsimModel.bl_idname, text="rcsim model (.POL)")


def register():
    bpy.utils.register_class(ImportRcsimModel)
    bpy.utils.register_class(ExportRcsimModel)
    bpy.types.TOPBAR_MT_file_import.append(import_menu)
    bpy.types.TOPBAR_MT_file_export.append(export_menu)


def unregister():
    bpy.types.TOPBAR_MT_file_export.remove(export_menu)
    bpy.types.TOPBAR_MT_file_import.remove(import_menu)
    bpy.utils.unregister_class(ExportRcsimModel)
    bpy.utils.unregister_class(ImportRcsimModel)
