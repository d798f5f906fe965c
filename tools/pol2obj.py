#!/usr/bin/env python3
"""Exports an rcsim model file (.POL) as a Wavefront OBJ with its .MTL, to
be opened and changed in a 3D program and brought back with obj2pol.

    tools/pol2obj.py NAME.POL [-o NAME.obj] [--palette FILE] [--static | --aircraft] [--force]

The axes stay as they are (y up, the nose along +z); faces are listed
counter-clockwise from outside, as OBJ has them, each part of the model as
an object of its own. Each part's colour is one material shaded_N where
its faces' shades follow their slant to the sun, else each index a
material palette_N; Kd is the palette's colour as linear light. Vertex 0,
the depth key, is the object depth_key, a line of no length; the position
and the scale line travel as comments, so that obj2pol gives back the same
file.
"""

import argparse
import os

import face_geometry as fg
import palette_colours
import palette_file
import pol_file
import tool_files
from check_model import parts
from model_text import run_tool


def _outward(model, face):
    n = fg.unit_normal([tuple(float(c) for c in model.vertices[i]) for i in face.corners])
    return None if n is None else fg.mul(-1.0, n)


def part_materials(model, part):
    """Face -> material for the faces of one part: shaded_N for all the
    faces of a ramp when shading by slant gives each its shade back (one
    material for the part's colour), palette_N for an index kept as it is."""
    by_ramp = {}
    for f in part:
        colour = model.faces[f].colour
        ramp = palette_file.ramp_of(colour) if 0 <= colour <= 255 else None
        by_ramp.setdefault(ramp, []).append(f)
    names = {}
    for ramp, faces in by_ramp.items():
        outward = {f: _outward(model, model.faces[f]) for f in faces}
        candidates = []
        if ramp and all(outward.values()):
            first, shades = ramp
            candidates = [first + k for k in range(shades) if palette_colours.window(first + k) and
                          palette_colours.window(first + k)[0] + palette_colours.HALF_LIT_SHADE == first + k]
            candidates = candidates or [first + min(palette_colours.HALF_LIT_SHADE, shades - 1)]
        for n in candidates:
            window = palette_colours.window(n)
            if all(palette_colours.shade(window, outward[f]) == model.faces[f].colour for f in faces):
                names.update({f: "shaded_%d" % n for f in faces})
                break
        else:
            names.update({f: "palette_%d" % model.faces[f].colour for f in faces})
    return names


def obj_text(model, name, library):
    """The OBJ's text: the depth key as an object of its own (a line of no
    length, which 3D programs keep where they drop a lone vertex), then
    each part as an object, so that a 3D program keeps the parts apart."""
    out = ["# rcsim model %s" % name, "# rcsim position %d,%d,%d" % model.position]
    if model.scale is not None:
        out.append("# rcsim scale %d,%d,%d" % model.scale)
    out += ["mtllib %s" % library, "o depth_key", "v %d %d %d" % model.vertices[0],
            "v %d %d %d" % model.vertices[0], "l 1 2"]
    out += ["v %d %d %d" % v for v in model.vertices[1:]]
    materials = {}
    part_of = {}
    for k, part in enumerate(parts(model), start=1):
        materials.update(part_materials(model, part))
        part_of.update({f: k for f in part})
    group = material = None
    for f, face in enumerate(model.faces):
        if part_of[f] != group:
            group, material = part_of[f], None
            out.append("o part_%d" % group)
        if materials[f] != material:
            material = materials[f]
            out.append("usemtl %s" % material)
        counter_clockwise = face.corners[:1] + face.corners[:0:-1]
        out.append("f " + " ".join(str(i + 2 if i else 1) for i in counter_clockwise))
    return "\n".join(out) + "\n", sorted(set(materials.values()))


def mtl_text(materials, palette):
    """Each material with its palette colour as linear light, as 3D
    programs read Kd."""
    out = []
    for material in materials:
        index = int(material.rpartition("_")[2])
        out += ["newmtl %s" % material, "Kd %.6f %.6f %.6f" % palette_colours.entry_linear(palette, index), ""]
    return "\n".join(out)


def main(argv):
    parser = argparse.ArgumentParser(description="Exports an rcsim model file as a Wavefront OBJ.")
    parser.add_argument("model", metavar="NAME.POL")
    parser.add_argument("-o", "--output", metavar="NAME.obj", help="default: the model's name with .obj")
    parser.add_argument("--palette", default=palette_file.DEFAULT_PATH, help="palette file (default: data/qorvan.pal)")
    kind = parser.add_mutually_exclusive_group()
    kind.add_argument("--static", action="store_true", help="read as scenery: no scale line")
    kind.add_argument("--aircraft", action="store_true", help="read as an aircraft: with its scale line")
    parser.add_argument("--force", action="store_true", help="replace outputs that exist")
    args = parser.parse_args(argv)
    output = args.output or os.path.splitext(args.model)[0] + ".obj"
    library = os.path.splitext(output)[0] + ".mtl"
    tool_files.refuse_clashes([output, library], [args.model, args.palette], args.force)
    palette = palette_file.read_palette(args.palette)
    model = pol_file.read_pol(args.model, True if args.static else False if args.aircraft else None)
    text, materials = obj_text(model, os.path.basename(args.model), os.path.basename(library))
    tool_files.write_files([(library, tool_files.text_writer(mtl_text(materials, palette))),
                            (output, tool_files.text_writer(text))])
    print("%s, %s: %d vertices, %d faces" % (output, library, len(model.vertices), len(model.faces)))
    return 0


if __name__ == "__main__":
    run_tool(main)
