#!/usr/bin/env python3
"""Imports a Wavefront OBJ model as an rcsim model file (.POL).

    tools/obj2pol.py MODEL.obj [-o NAME.POL] [--scale S | --size UNITS]
                     [--palette FILE] [--colour MATERIAL=INDEX]... [--flat]
                     [--up y|z] [--nose +z|-z|+x|-x] [--keep-origin] [--keep-winding]
                     [--static] [--position X,Y,Z] [--split-for-sorting]
                     [--materials DIR]... [--force]

Axes: rcsim's y is up and an aircraft's nose points along +z, its left wing
along +x; that is the OBJ's own y-up, right-handed frame with the nose
towards +z (in Blender: the model looks at the front view, -Y, exported
with the default Forward -Z, Up Y). --up z takes a z-up file, --nose names
the axis along which the file's nose points (write --nose=-x for a minus).

Placement: the model is centred over its origin with its lowest point on
y = 0 (wheels on the ground; --keep-origin keeps the file's origin), scaled
so that its longest side is --size units (default: the trainer's 200), and
rounded to whole units. A file written by tools/pol2obj.py keeps its
coordinates, position and scale line.

Faces: OBJ lists corners counter-clockwise from outside; they are turned
clockwise, as rcsim draws them, and a face that shows from inside its
closed part (an OBJ object or group, judged before rounding) is turned
round (unless --keep-winding). A face that is not flat or not convex, or
has more than 8 corners, is cut into flat convex faces of at most 8.
Vertex 0 of the result is the depth key the renderer sorts the object by:
the line of the depth_key object that tools/pol2obj.py writes, else the
OBJ's first vertex when no face uses it, else the model's centre.

Colours: a material's Kd (linear light, as 3D programs write it) goes to
the palette shade that looks nearest, in a run of shades, and each face to
a darker or lighter shade of that run by its slant to the sun, as the
bundled models are shaded; --flat gives one colour per material, the
nearest of the whole palette. --colour MATERIAL=INDEX sets one. A material
named palette_N paints index N, and one named shaded_N shades N's run, for
as long as its Kd is still N's colour.

--split-for-sorting cuts faces until the renderer's face order draws every
view right (see check_model). Material libraries are read from the model's
folder and the --materials folders only.
"""

import argparse
import math
import os
import re
import sys

import check_model
import face_geometry as fg
import palette_colours
import palette_file
import pol_file
import sorting_cuts
import tool_files
from model_text import Progress, Refusal, run_tool
from pol_file import is_static_name
from obj_file import read_obj

TRAINER_SIZE = 200
TRAINER_START = (500, 0, -450)
DEFAULT_COLOUR = (0.8, 0.8, 0.8)  # what 3D programs give an unpainted model, as linear light
AXIS_TURNS = {  # the file's nose axis -> (x, y, z) in rcsim's axes
    "+z": lambda x, y, z: (x, y, z),
    "-z": lambda x, y, z: (-x, y, -z),
    "+x": lambda x, y, z: (-z, y, x),
    "-x": lambda x, y, z: (z, y, -x),
}


def triple(text):
    m = re.match(r"\s*(-?\d+)\s*,\s*(-?\d+)\s*,\s*(-?\d+)\s*$", text)
    if not m:
        raise argparse.ArgumentTypeError("expected three whole numbers X,Y,Z")
    return tuple(int(g) for g in m.groups())


def colour_override(text):
    name, sep, index = text.rpartition("=")
    if not sep or not index.isdigit() or not 0 <= int(index) <= 255:
        raise argparse.ArgumentTypeError("expected MATERIAL=INDEX with an index of 0 to 255")
    if int(index) in palette_file.KEPT_FROM_IMPORT:
        raise argparse.ArgumentTypeError("index %s is kept for the screen, the ground or the shadow" % index)
    return name, int(index)


def rounded(c):
    return int(math.floor(c + 0.5))


MATERIAL_NAME = re.compile(r"(palette|shaded)_(-?\d+)(?:\.\d+)?$")  # Blender numbers a copy .001


class Painter:
    """Palette index of a face from its material."""

    def __init__(self, obj, palette, overrides, flat):
        self.obj, self.palette, self.overrides, self.flat = obj, palette, overrides, flat
        self.warnings = []
        self.edited = set()
        self.matched = {}  # colour -> its index, each matched once

    def shaded(self, index, outward):
        window = palette_colours.window(index)
        return index if self.flat or not window else palette_colours.shade(window, outward)

    def colour(self, material, outward):
        if material in self.overrides:
            return self.shaded(self.overrides[material], outward)
        named = MATERIAL_NAME.match(material or "")
        colour = self.obj.colours.get(material)
        if named and -32768 <= int(named.group(2)) <= 32767:
            index = int(named.group(2))
            if colour is None or palette_colours.shows_entry(self.palette, index, colour):
                return index if named.group(1) == "palette" else self.shaded(index, outward)
            if material not in self.edited:
                self.edited.add(material)
                self.warnings.append("material %s no longer has palette colour %d: painted by its Kd"
                                     % (material, index))
        colour = colour or DEFAULT_COLOUR
        if colour not in self.matched:
            self.matched[colour] = palette_colours.nearest_index(self.palette, colour, ramps_only=self.flat is False)
        index = self.matched[colour]
        return index if self.flat else palette_colours.shade(palette_colours.window(index), outward)


def placed_points(obj, args):
    """The OBJ's vertices in rcsim's axes, scaled and moved, before
    rounding; the depth key; the scale."""
    up = (lambda x, y, z: (x, z, -y)) if args.up == "z" else (lambda x, y, z: (x, y, z))
    turn = AXIS_TURNS[args.nose]
    points = [turn(*up(*v)) for v in obj.vertices]
    used = sorted({i for face in obj.faces for i in face.vertices})
    if not used:
        raise Refusal(obj.path, None, "no faces to import")
    lo = [min(points[i][a] for i in used) for a in range(3)]
    hi = [max(points[i][a] for i in used) for a in range(3)]
    exported = "position" in obj.notes
    if args.scale is not None:
        scale = args.scale
    elif exported and args.size is None:
        scale = 1.0
    else:
        longest = max(h - l for h, l in zip(hi, lo))
        if longest == 0:
            raise Refusal(obj.path, None, "the model has no size")
        scale = (args.size or TRAINER_SIZE) / longest
    keep = exported or args.keep_origin
    shift = (0.0, 0.0, 0.0) if keep else (-(lo[0] + hi[0]) / 2, -lo[1], -(lo[2] + hi[2]) / 2)
    placed = [fg.mul(scale, fg.add(p, shift)) for p in points]
    if obj.depth_key is not None:
        key_point = placed[obj.depth_key]
    elif used[0] > 0:
        key_point = placed[0]
    else:
        key_point = fg.mul(scale, fg.add(tuple((l + h) / 2 for l, h in zip(lo, hi)), shift))
    for p in [placed[i] for i in used] + [key_point]:
        if any(not -32768 <= rounded(c) <= 32767 for c in p):
            raise Refusal(obj.path, None, "at scale %g the model reaches %g units, beyond the -32768 to 32767 "
                          "a model file holds: give a smaller --scale or --size" % (scale, max(map(abs, p))))
    return placed, key_point, scale


def faces_to_turn(obj, placed):
    """The OBJ faces that show from inside their closed part (or, lying on
    the ground, from below), decided part by part (an OBJ object or group)
    on the file's own corners, before rounding can make neighbours meet
    badly: carried across shared edges, or where those do not pair up, by
    rays through the part. An open part stays as the file has it."""
    groups = {}
    for k, face in enumerate(obj.faces):
        groups.setdefault(face.group, []).append(k)
    turned = set()
    for faces in groups.values():
        clockwise = {}
        for k in faces:
            corners = [placed[i] for i in obj.faces[k].vertices]
            if fg.unit_normal(corners) is not None:
                clockwise[k] = corners[:1] + corners[:0:-1]
        if not clockwise:
            continue
        if all(rounded(p[1]) == 0 for c in clockwise.values() for p in c):
            turned |= {k for k, c in clockwise.items() if fg.unit_normal(c)[1] > 0}
            continue
        inward = fg.turned_inward(clockwise)
        if inward is None and not fg.open_edges(list(clockwise.values())):
            index = fg.RayIndex(list(clockwise.values()))
            inward = set()
            for k, c in clockwise.items():
                outward = fg.mul(-1.0, fg.unit_normal(c))
                step = 0.01 * math.sqrt(fg.length(fg.normal(c)))
                if index.inside(fg.add(fg.centre(c), fg.mul(step, outward))):
                    inward.add(k)
        turned |= inward or set()
    return turned


def convert(obj, args, palette, output):
    placed, key_point, scale = placed_points(obj, args)
    all_spots = [[tuple(rounded(c) for c in placed[i]) for i in face.vertices] for face in obj.faces]
    kept = sum(1 for spots in all_spots if len(set(spots)) >= 3)
    corners = len({(face.group, spot) for face, spots in zip(obj.faces, all_spots) for spot in spots})
    if kept > 32767 or corners >= 32767:
        raise Refusal(obj.path, None, "at least %d vertices and %d faces: a model file holds at most 32767 of each"
                      % (corners + 1, kept))
    turned = set() if args.keep_winding else faces_to_turn(obj, placed)
    painter = Painter(obj, palette, dict(args.colour), args.flat)
    model = pol_file.PolModel(vertices=[tuple(rounded(c) for c in key_point)])
    slot = {}  # (group, whole-unit spot) -> vertex number: corners at one spot in one group are one vertex
    dropped = split = 0
    materials = []
    progress = Progress(obj.path, "cutting faces", len(obj.faces))
    for k, (face, spots) in enumerate(zip(obj.faces, all_spots)):
        progress.show(k)
        if k in turned:
            spots = spots[:1] + spots[:0:-1]
        pieces = fg.split_face([tuple(float(c) for c in s) for s in spots])
        if not pieces:
            dropped += 1
            continue
        split += len(pieces) > 1 or pieces[0] != list(range(len(spots)))
        for piece in pieces:
            corners = []
            for i in piece[:1] + piece[:0:-1]:  # clockwise from outside
                if (face.group, spots[i]) not in slot:
                    slot[(face.group, spots[i])] = len(model.vertices)
                    model.vertices.append(spots[i])
                corners.append(slot[(face.group, spots[i])])
            model.faces.append(pol_file.Face(corners, None))
            materials.append(face.material)
    for face, material in zip(model.faces, materials):
        outward = fg.mul(-1.0, fg.unit_normal([model.vertices[i] for i in face.corners]))
        face.colour = painter.colour(material, outward)
    if not model.faces:
        raise Refusal(obj.path, None, "no face is left: every face has fewer than 3 distinct corners at scale %g"
                      % scale)
    if len(model.vertices) > 32767 or len(model.faces) > 32767:
        raise Refusal(obj.path, None, "%d vertices and %d faces: a model file holds at most 32767 of each"
                      % (len(model.vertices), len(model.faces)))
    if args.split_for_sorting:
        cut, left = sorting_cuts.split_for_sorting(model, check_model.turntable_distance)
        obj.warnings.append("%d faces added by cutting for the face order%s" % (
            cut, "; %d faults of the order are left: check_model names them" % left if left else ""))
    model.position = args.position or obj.notes.get("position") or TRAINER_START
    static = args.static or is_static_name(output) or ("position" in obj.notes and "scale" not in obj.notes)
    if not static:
        model.scale = obj.notes.get("scale", (1, 1, 1)) if "position" in obj.notes else (1, 1, 1)
    obj.warnings += painter.warnings
    return model, scale, dropped, split, len(turned)


def argument_parser():
    parser = argparse.ArgumentParser(description="Imports a Wavefront OBJ model as an rcsim model file.")
    parser.add_argument("model", metavar="MODEL.obj")
    parser.add_argument("-o", "--output", metavar="NAME.POL", help="default: the OBJ's name with .POL")
    size = parser.add_mutually_exclusive_group()
    size.add_argument("--scale", type=float, help="model units per OBJ unit")
    size.add_argument("--size", type=float, help="length of the longest side in model units (default %d)"
                      % TRAINER_SIZE)
    parser.add_argument("--palette", default=palette_file.DEFAULT_PATH, help="palette file (default: data/qorvan.pal)")
    parser.add_argument("--colour", type=colour_override, action="append", default=[], metavar="MATERIAL=INDEX",
                        help="paint a material with a palette index")
    parser.add_argument("--flat", action="store_true", help="one colour per material, not shaded by slant")
    parser.add_argument("--up", choices=("y", "z"), default="y", help="the file's up axis (default y)")
    parser.add_argument("--nose", choices=sorted(AXIS_TURNS), default="+z",
                        help="the axis the file's nose points along (default +z; --nose=-x for a minus)")
    parser.add_argument("--split-for-sorting", action="store_true",
                        help="cut faces where they cross another part's faces' planes until the renderer's face "
                             "order draws every view right (needs python3-numpy)")
    parser.add_argument("--keep-winding", action="store_true",
                        help="leave faces that show from inside their closed part as the file has them")
    parser.add_argument("--keep-origin", action="store_true",
                        help="keep the file's origin instead of centring the model with its lowest point on y = 0")
    parser.add_argument("--static", action="store_true", help="scenery: no scale line (the default for a STAT*.POL output)")
    parser.add_argument("--position", type=triple, metavar="X,Y,Z",
                        help="where the object stands (default: where the trainer starts)")
    parser.add_argument("--materials", action="append", default=[], metavar="DIR",
                        help="a folder of material libraries besides the model's own")
    parser.add_argument("--force", action="store_true", help="replace an output that exists")
    return parser


def main(argv):
    parser = argument_parser()
    args = parser.parse_args(argv)
    if args.scale is not None and not (math.isfinite(args.scale) and args.scale > 0):
        parser.error("--scale must be a positive number")
    if args.size is not None and not (math.isfinite(args.size) and args.size > 0):
        parser.error("--size must be a positive number")
    output = args.output or os.path.splitext(args.model)[0] + ".POL"
    tool_files.refuse_clashes([output], [args.model, args.palette], args.force)
    palette = palette_file.read_palette(args.palette)
    obj = read_obj(args.model, args.materials)
    model, scale, dropped, split, turned = convert(obj, args, palette, output)
    tool_files.write_files([(output, tool_files.text_writer(pol_file.pol_text(model)))])
    for warning in obj.warnings:
        print("%s: %s" % (os.path.basename(sys.argv[0]), warning), file=sys.stderr)
    skipped = ", ".join("%d %s" % (n, k) for k, n in sorted(obj.skipped.items()) if k in ("p", "l"))
    print("%s: %d vertices, %d faces at scale %g "
          "(%d faces cut, %d without area left out, %d turned outward%s)"
          % (output, len(model.vertices), len(model.faces), scale, split, dropped, turned,
             "; skipped " + skipped if skipped else ""))
    return 0


if __name__ == "__main__":
    run_tool(main)
