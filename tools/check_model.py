#!/usr/bin/env python3
"""Checks rcsim model files (.POL) for what flying would show too late.

    tools/check_model.py [--static | --aircraft] [--quiet] [--sorting auto|on|off] MODEL.POL...

Reports, by face number (counted from 0, like vertices) and line, every
face that is not flat, not convex, shown from inside (wound the wrong way),
of fewer than 3 distinct corners, never drawn because its first, second and
last corners lie on one line, or painted with a palette index kept for the
screen furniture; every part whose hull is open; every vertex no face uses
(vertex 0, the depth key, needs none); every face that the renderer's face
order paints over a face in front of it, seen from one of many sides
(painter_order.py). Then the bounding box and how large the model shows
from the pilot's eye at its start, and a reminder when an aircraft has no
flight-model file beside it. Ends with status 1 when anything was reported.

A file whose name starts with STAT is read as scenery (no scale line),
any other as an aircraft, unless --static or --aircraft says otherwise.
"""

import argparse
import math
import os

import face_geometry as fg
import painter_order
import palette_file
import pol_file
from model_text import Progress, run_tool

EYE = (0.0, 150.0, 0.0)
SORTING_CHECK_FACES = 3000
LENS = 320.0  # pixels per unit of sideways offset per unit of distance, at the starting zoom


def parts(model):
    """Faces that share a vertex belong to one part, as index lists."""
    root = list(range(len(model.vertices)))

    def find(v):
        while root[v] != v:
            root[v] = root[root[v]]
            v = root[v]
        return v

    for face in model.faces:
        for k in face.corners[1:]:
            root[find(k)] = find(face.corners[0])
    groups = {}
    for f, face in enumerate(model.faces):
        groups.setdefault(find(face.corners[0]), []).append(f)
    return list(groups.values())


def face_problems(model, points, f):
    face = model.faces[f]
    corners = [points[i] for i in face.corners]
    if fg.distinct_count(corners) < 3:
        return ["has fewer than 3 distinct corners: never drawn"]
    n = fg.unit_normal(corners)
    if n is None:
        return ["has no area: never drawn"]
    out = []
    if face.colour in palette_file.SCREEN_FURNITURE:
        out.append("uses palette index %d, kept for the screen furniture (0 to 15)" % face.colour)
    if not fg.is_flat(corners, n):
        middle = fg.centre(corners)
        worst = max(range(len(corners)), key=lambda k: abs(fg.dot(fg.sub(corners[k], middle), n)))
        out.append("is not flat: corner %d stands %.2f units off its plane"
                   % (worst, abs(fg.dot(fg.sub(corners[worst], middle), n))))
    elif not fg.is_convex(corners, n):
        out.append("is not convex")
    elif not fg.deciding_corners_agree(corners, n):
        out.append("is never drawn: its first, second and last corners lie on one line")
    return out


def inside_out(model, points, part, judged):
    """(faces shown from the wrong side, open edges) of a part: of a closed
    part, the faces that show from inside; of a part lying flat on the
    ground (an open patch by nature), those not seen from above; of any
    other open part, none can be told. Only the judged faces (flat ones)
    are looked at, but all of them make the hull."""
    polygons = {f: [points[i] for i in model.faces[f].corners] for f in part}
    usable = {f: c for f, c in polygons.items() if fg.unit_normal(c) is not None}
    if all(p[1] == 0 for c in usable.values() for p in c):
        return [f for f, c in usable.items() if f in judged and -fg.unit_normal(c)[1] <= 0.99], []
    inward = fg.turned_inward(usable)
    if inward is not None:
        return sorted(f for f in inward if f in judged), []
    # Faces that meet in T-junctions or pass through each other: a ray through every face.
    edges = fg.open_edges(list(polygons.values()))
    if edges:
        return [], edges
    index = fg.RayIndex(list(usable.values()))
    wrong = []
    progress = Progress(model.path or "the model", "casting rays", len(usable))
    for k, (f, corners) in enumerate(usable.items()):
        progress.show(k)
        seen_from = fg.mul(-1.0, fg.unit_normal(corners))
        step = 0.01 * math.sqrt(fg.length(fg.normal(corners)))
        if f in judged and index.inside(fg.add(fg.centre(corners), fg.mul(step, seen_from))):
            wrong.append(f)
    return wrong, []


def winding_problems(model, points, part, judged):
    """(face, problem) for each face of the part seen from the wrong side,
    or one for the part when its hull is open."""
    wrong, edges = inside_out(model, points, part, judged)
    if edges:
        a, b = edges[0]
        return [(part[0], "belongs to a part whose hull is open: %d edges meet no other face, such as %s-%s"
                 % (len(edges), _spot(a), _spot(b)))]
    on_ground = all(points[i][1] == 0 for f in part for i in model.faces[f].corners)
    problem = "lies on the ground but is not seen from above" if on_ground else \
        "is wound the wrong way: it shows from inside its part"
    return [(f, problem) for f in wrong]


def judged_faces(model, points):
    """The faces whose side can be told: flat, with an area."""
    out = set()
    for f, face in enumerate(model.faces):
        corners = [points[i] for i in face.corners]
        if fg.distinct_count(corners) >= 3 and fg.unit_normal(corners) and fg.is_flat(corners):
            out.add(f)
    return out


def _spot(p):
    return "(%s)" % ",".join("%g" % c for c in p)


def view_summary(points, position):
    """Bounding box, and the size on the screen from the pilot's eye."""
    lo = [min(p[a] for p in points) for a in range(3)]
    hi = [max(p[a] for p in points) for a in range(3)]
    box = "box x %g..%g, y %g..%g, z %g..%g" % (lo[0], hi[0], lo[1], hi[1], lo[2], hi[2])
    middle = [(l + h) / 2 for l, h in zip(lo, hi)]
    at = fg.add(tuple(position), tuple(middle))
    forward = fg.sub(at, EYE)
    distance = fg.length(forward)
    radius = max(fg.length(fg.sub(p, tuple(middle))) for p in points)
    # Any vertex projected further off centre than half its distance hides the object.
    nearest = max(10.0, math.sqrt(2 * LENS * radius))
    sizes = "; seen from %.0f units nearer than which it is hidden whole" % nearest
    if distance <= radius:
        return box + "; the pilot's eye is inside it" + sizes
    f = fg.mul(1.0 / distance, forward)
    right = fg.cross(f, (0.0, 1.0, 0.0))
    right = fg.mul(1.0 / fg.length(right), right) if fg.length(right) > 1e-9 else (1.0, 0.0, 0.0)
    up = fg.cross(right, f)
    xs, ys = [], []
    for p in points:
        d = fg.sub(fg.add(tuple(position), p), EYE)
        z = max(fg.dot(d, f), 1e-6)
        xs.append(LENS * fg.dot(d, right) / z)
        ys.append(LENS * fg.dot(d, up) / z)
    return (box + "; from the pilot's eye, %.0f units away, it shows about %.0f x %.0f pixels"
            % (distance, max(xs) - min(xs), max(ys) - min(ys))
            + "; hidden whole when nearer than %.0f units" % nearest)


def check(model):
    """(line, problem) for everything wrong with the model, in file order."""
    points = [tuple(float(c) for c in v) for v in model.scaled_vertices()]
    problems = []
    for f, face in enumerate(model.faces):
        problems += [(face.line, "face %d %s" % (f, p)) for p in face_problems(model, points, f)]
    judged = judged_faces(model, points)
    for part in parts(model):
        problems += [(model.faces[f].line, "face %d %s" % (f, p))
                     for f, p in winding_problems(model, points, part, judged)]
    used = {i for face in model.faces for i in face.corners}
    problems += [(model.vertex_lines[v], "vertex %d is used by no face" % v)
                 for v in range(1, len(model.vertices)) if v not in used]
    return sorted(problems, key=lambda p: p[0])


def turntable_distance(points):
    """How far the model viewer stands at its start: back until the
    renderer shows the whole model, and a zoom step further."""
    lo = [min(p[a] for p in points) for a in range(3)]
    hi = [max(p[a] for p in points) for a in range(3)]
    middle = tuple((l + h) / 2 for l, h in zip(lo, hi))
    radius = max(fg.length(fg.sub(p, middle)) for p in points)
    return (radius + max(10.0, math.sqrt(2 * LENS * radius)) + 1.0) * 1.15


def sorting_problems(model):
    """([(line, problem)] for each face the renderer's order paints over a
    face in front of it, with the view that shows it worst; how many
    smaller faults (under LEAST_SHARE of the model) were left uncounted)."""
    points = [tuple(float(c) for c in v) for v in model.scaled_vertices()]
    faces = [face.corners for face in model.faces]
    faults = painter_order.sorting_faults(points, faces, turntable_distance(points))
    counted = [f for f in faults if f[4] >= painter_order.LEAST_SHARE]
    return [(model.faces[top].line, "face %d is painted over face %d, which lies in front of it, seen %s "
             "(%d pixels on the screen, %.0f%% of the model)" % (top, hidden, where, pixels, 100 * share))
            for top, hidden, where, pixels, share in counted], len(faults) - len(counted)


def flight_model_path(path):
    """The flight-model file rcsim reads for an aircraft: the model's name
    up to its first dot, with .FM."""
    folder, name = os.path.split(path)
    return os.path.join(folder, name.split(".", 1)[0] + ".FM")


def main(argv):
    parser = argparse.ArgumentParser(description="Checks rcsim model files (.POL).")
    kind = parser.add_mutually_exclusive_group()
    kind.add_argument("--static", action="store_true", help="read as scenery: no scale line")
    kind.add_argument("--aircraft", action="store_true", help="read as an aircraft: with its scale line")
    parser.add_argument("--quiet", action="store_true", help="report problems only")
    parser.add_argument("--sorting", choices=("auto", "on", "off"), default="auto",
                        help="draw the model from many sides in the renderer's face order and against a depth "
                             "buffer (auto: for models of up to %d faces)" % SORTING_CHECK_FACES)
    parser.add_argument("models", nargs="+", metavar="MODEL.POL")
    args = parser.parse_args(argv)
    failed = False
    for path in args.models:
        static = True if args.static else False if args.aircraft else None
        model = pol_file.read_pol(path, static)
        problems = check(model)
        glints = 0
        if args.sorting == "on" or (args.sorting == "auto" and len(model.faces) <= SORTING_CHECK_FACES):
            order_problems, glints = sorting_problems(model)
            problems = sorted(problems + order_problems, key=lambda p: p[0])
        elif args.sorting == "auto" and not args.quiet:
            print("%s: %d faces: the painter's-order check is left out (--sorting on runs it)"
                  % (path, len(model.faces)))
        for line, problem in problems:
            print("%s:%d: %s" % (path, line, problem))
        failed = failed or bool(problems)
        if not args.quiet and not (static if static is not None else pol_file.is_static_name(path)):
            fm = flight_model_path(path)
            if not os.path.isfile(fm):
                print("%s: warning: no %s beside it, so rcsim flies it on built-in values: copy TRAINER.FM "
                      "there for a start" % (path, os.path.basename(fm)))
        if not args.quiet:
            points = [tuple(float(c) for c in v) for v in model.scaled_vertices()]
            verdict = "%d problems" % len(problems) if problems else "ok"
            if glints:
                verdict += " (and %d smaller faults of the face order, each under %d%% of the model)" % (
                    glints, round(100 * painter_order.LEAST_SHARE))
            print("%s: %s; %d vertices, %d faces, %d parts; %s" % (
                path, verdict, len(model.vertices), len(model.faces), len(parts(model)),
                view_summary(points, model.position)))
    return 1 if failed else 0


if __name__ == "__main__":
    run_tool(main)
