#!/usr/bin/env python3
"""Exports an rcsim model file (.POL) as a Wavefront OBJ with its .MTL, to
be opened and changed in a 3D program and brought back with obj2pol.

    tools/pol2obj.py NAME.POL [-o NAME.obj] [--palette FILE] [--static | --aircraft]

The axes stay as they are (y up, the nose along +z); faces are listed
counter-clockwise from outside, as OBJ has them, each part of the model as
a group of its own. Every palette index used becomes a material palette_N
with the palette's colour. Vertex 0, the depth key, is written first and
used by no face; the position and the scale line travel as comments, so
that obj2pol gives back the same file.
"""

import argparse
import os

import palette_file
import pol_file
from check_model import parts
from model_text import run_tool


def obj_text(model, name, library):
    part_of = {}
    for k, part in enumerate(parts(model), start=1):
        for f in part:
            part_of[f] = k
    out = ["# rcsim model %s" % name, "# rcsim position %d,%d,%d" % model.position]
    if model.scale is not None:
        out.append("# rcsim scale %d,%d,%d" % model.scale)
    out.append("mtllib %s" % library)
    out += ["v %d %d %d" % v for v in model.vertices]
    group = material = None
    for f, face in enumerate(model.faces):
        if part_of[f] != group:
            group = part_of[f]
            out.append("g part_%d" % group)
        if face.colour != material:
            material = face.colour
            out.append("usemtl palette_%d" % material)
        counter_clockwise = face.corners[:1] + face.corners[:0:-1]
        out.append("f " + " ".join(str(i + 1) for i in counter_clockwise))
    return "\n".join(out) + "\n"


def mtl_text(model, palette):
    out = []
    for index in sorted({face.colour for face in model.faces}):
        r, g, b = (c / 63.0 for c in palette[index])
        out += ["newmtl palette_%d" % index, "Kd %.6f %.6f %.6f" % (r, g, b), ""]
    return "\n".join(out)


def main(argv):
    parser = argparse.ArgumentParser(description="Exports an rcsim model file as a Wavefront OBJ.")
    parser.add_argument("model", metavar="NAME.POL")
    parser.add_argument("-o", "--output", metavar="NAME.obj", help="default: the model's name with .obj")
    parser.add_argument("--palette", default=palette_file.DEFAULT_PATH, help="palette file (default: data/qorvan.pal)")
    kind = parser.add_mutually_exclusive_group()
    kind.add_argument("--static", action="store_true", help="read as scenery: no scale line")
    kind.add_argument("--aircraft", action="store_true", help="read as an aircraft: with its scale line")
    args = parser.parse_args(argv)
    palette = palette_file.read_palette(args.palette)
    model = pol_file.read_pol(args.model, True if args.static else False if args.aircraft else None)
    output = args.output or os.path.splitext(args.model)[0] + ".obj"
    library = os.path.splitext(output)[0] + ".mtl"
    with open(output, "w", newline="\n") as f:
        f.write(obj_text(model, os.path.basename(args.model), os.path.basename(library)))
    with open(library, "w", newline="\n") as f:
        f.write(mtl_text(model, palette))
    print("%s, %s: %d vertices, %d faces" % (output, library, len(model.vertices), len(model.faces)))
    return 0


if __name__ == "__main__":
    run_tool(main)
