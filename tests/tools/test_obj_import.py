"""Importing OBJ models: the faces that come out are ones rcsim draws, the
colours come from the palette, the bundled models survive the round trip,
and files from the wild either import or are refused in one line."""

import codecs
import contextlib
import glob
import io
import math
import os
import re
import subprocess
import unittest

from tool_runs import DATA, FIXTURES, RCSIM, InScratchFolder, frame_indices, run_tool

import check_model
import face_geometry
import obj2pol
import painter_order
import palette_colours
import palette_file
import pol2obj
import pol_file

# A cube as 3D programs export it: texture and normal references, a
# negative index, a material from its library.
CUBE = """# exported cube
mtllib cube.mtl
o Cube
v 1.000000 1.000000 -1.000000
v 1.000000 -1.000000 -1.000000
v 1.000000 1.000000 1.000000
v 1.000000 -1.000000 1.000000
v -1.000000 1.000000 -1.000000
v -1.000000 -1.000000 -1.000000
v -1.000000 1.000000 1.000000
v -1.000000 -1.000000 1.000000
vt 0 0
vn 0 1 0
usemtl Red
s off
f 1/1/1 5/1/1 7/1/1 3/1/1
f 4//1 3//1 7//1 8//1
f 8/1 7/1 5/1 6/1
f 6 2 4 8
f 2 1 3 4
f -3 -4 -8 -7
"""
CUBE_MTL = "newmtl Red\nKd 0.8 0.02 0.01\n"
APPENDED = CUBE.count("\n") + 1  # the line of a statement added after the cube

# A wing as a slab over a 10-corner outline, notched in front and behind:
# its top and bottom are concave and have more corners than a face may.
WING_OUTLINE = [(-100, 0), (-90, -20), (-40, -25), (0, -15), (40, -25), (90, -20), (100, 0), (40, 20), (0, 30),
                (-40, 20)]


def wing_obj():
    top = ["v %d 5 %d" % (x, z) for x, z in WING_OUTLINE]
    bottom = ["v %d 0 %d" % (x, z) for x, z in WING_OUTLINE]
    n = len(WING_OUTLINE)
    # The outline runs clockwise seen from above, so the top lists it backwards.
    faces = ["f " + " ".join(str(k + 1) for k in reversed(range(n))),
             "f " + " ".join(str(n + k + 1) for k in range(n))]
    for k in range(n):
        a, b = k + 1, (k + 1) % n + 1
        faces.append("f %d %d %d %d" % (a, b, n + b, n + a))
    return "\n".join(["o Wing"] + top + bottom + faces)  # no final line end


def area(points):
    return face_geometry.length(face_geometry.normal(points)) / 2


class CuttingFaces(unittest.TestCase):
    def test_cut_faces_are_drawable_and_cover_the_face(self):
        circle = [(math.cos(k * math.pi / 6) * 50, 0.0, math.sin(-k * math.pi / 6) * 50) for k in range(12)]
        comb = [(0, 0, 0), (40, 0, 0), (40, 0, -30), (30, 0, -30), (30, 0, -10), (25, 0, -10), (25, 0, -30),
                (15, 0, -30), (15, 0, -10), (10, 0, -10), (10, 0, -30), (0, 0, -30)]
        straight_start = [(5, 0, 0), (10, 0, 0), (10, 0, -10), (0, 0, -10), (0, 0, 0)]
        cases = [  # name, corners, whether the pieces cover the face exactly
            ("twelve corners", circle, True), ("concave comb", comb, True),
            ("first corner on a straight edge", straight_start, True),
            ("bent quad", [(0, 0, 0), (10, 0, 0), (10, 3, -10), (0, 0, -10)], False),
            ("crossing itself", [(0, 0, 0), (20, 0, -10), (20, 0, 0), (0, 0, -4)], False),
        ]
        for name, corners, covers in cases:
            with self.subTest(name):
                corners = [tuple(float(c) for c in p) for p in corners]
                pieces = face_geometry.split_face(corners)
                self.assertTrue(pieces)
                for piece in pieces:
                    self.assertTrue(face_geometry.drawable([corners[k] for k in piece]), piece)
                    self.assertGreater(face_geometry.dot(face_geometry.normal([corners[k] for k in piece]),
                                                         face_geometry.normal(corners)), 0, "seen from the same side")
                if covers:
                    self.assertAlmostEqual(sum(area([corners[k] for k in p]) for p in pieces), area(corners))


def box_obj(boxes, first=1):
    """An OBJ of closed boxes, one object each, (name, material, x0, x1, y0,
    y1, z0, z1), corners counter-clockwise from outside; first is the
    number of the first box's first vertex."""
    quads = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
    out = ["mtllib cube.mtl"]
    for k, (name, material, x0, x1, y0, y1, z0, z1) in enumerate(boxes):
        out += ["o " + name, "usemtl " + material]
        out += ["v %g %g %g" % (x, y, z) for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)]
        out += ["f " + " ".join(str(8 * k + first + i) for i in q) for q in quads]
    return "\n".join(out) + "\n"


# A high-wing aircraft as a builder makes one from boxes: the wing sits on
# the fuselage, whose long sides reach far behind it.
HIGH_WING = box_obj([("fuselage", "Red", -10, 10, 0, 22, -90, 60), ("wing", "Yellow", -100, 100, 22, 26, -15, 20),
                     ("tailplane", "Yellow", -30, 30, 12, 15, -90, -75), ("fin", "Red", -1.5, 1.5, 15, 45, -90, -75)])


def faulty_turntable_frames(model):
    """The frames of the viewer's 12-frame turntable in which the face order
    shows one part through another."""
    import numpy
    points = [tuple(float(c) for c in v) for v in model.scaled_vertices()]
    middle = tuple((min(p[a] for p in points) + max(p[a] for p in points)) / 2 for a in range(3))
    views = painter_order.views(0, check_model.turntable_distance(points))[:painter_order.TURNTABLE_VIEWS]
    return [k for k, view in enumerate(views)
            if any(share >= painter_order.LEAST_SHARE for _, share in
                   painter_order.faults(points, [f.corners for f in model.faces], view, middle, numpy).values())]


class ImportedModels(InScratchFolder):
    def import_model(self, name, text, *options, mtl=None):
        obj = self.write(name + ".obj", text)
        if mtl is not None:
            self.write("cube.mtl", mtl)
        result = run_tool("obj2pol.py", obj, "-o", self.path(name.upper() + ".POL"), "--force", *options)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn("Traceback", result.stderr)
        return self.path(name.upper() + ".POL")

    def test_cube_and_concave_wing_become_faces_the_checker_passes_and_rcsim_draws(self):
        for name, text, faces_at_least in (("cube", CUBE, 6), ("wing", wing_obj(), 14)):
            with self.subTest(name):
                pol = self.import_model(name, text, mtl=CUBE_MTL)
                model = pol_file.read_pol(pol)
                self.assertEqual(check_model.check(model), [])
                self.assertGreaterEqual(len(model.faces), faces_at_least)
                points = model.scaled_vertices()
                for face in model.faces:
                    self.assertTrue(face_geometry.drawable([points[i] for i in face.corners]))
                lo = [min(p[a] for p in points[1:]) for a in range(3)]
                hi = [max(p[a] for p in points[1:]) for a in range(3)]
                self.assertEqual(lo[1], 0, "wheels on the ground")
                self.assertEqual(max(h - l for h, l in zip(hi, lo)), 200, "as long as the trainer")
                self.assertEqual(model.position, (500, 0, -450))

                world = self.world_with(pol)
                dumps = self.path(name + "_frames")
                run = self.fly(world, os.path.basename(pol), "--frames", "3", "--dump-frames", dumps)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stdout.strip(), "", "loads without a message")
                colours = {face.colour for face in model.faces}
                seen = frame_indices(os.path.join(dumps, "frame-000002.png"))
                self.assertGreater(sum(1 for c in seen if c in colours), 50, "the model is drawn")

    def test_material_colours_map_to_the_palette(self):
        palette = palette_file.read_palette()
        blue = "Kd %f %f %f\n" % palette_colours.entry_linear(palette, 31)
        ground = "Kd %f %f %f\n" % palette_colours.entry_linear(palette, 80)
        cases = [  # material, material library, options, expected index (None: not a reserved one)
            ("M", "newmtl M\n" + blue, ["--flat"], 31),
            ("M", "newmtl M\n" + ground, ["--flat"], None),  # near the ground colour, never the ground itself
            ("M", "newmtl M\nKd 0.5 0.5 0.5\n", ["--colour", "M=200", "--flat"], 200),
            ("palette_154x", "newmtl palette_154x\n", ["--flat"], None),
            ("palette_150", "", [], 150),
            ("palette_300", "", [], 300),  # painted as its low byte, kept as written
            ("palette_31.001", "newmtl palette_31.001\n" + blue, [], 31),  # a copy made in Blender
            ("palette_150", "newmtl palette_150\n" + blue, ["--flat"], 31),  # an edited colour wins
        ]
        for index in (80, 154, 255, 3):  # the ground, the shadow, the display's own register, the screen's
            result = run_tool("obj2pol.py", self.write("any.obj", CUBE), "--colour", "Red=%d" % index)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("index %d is kept" % index, result.stderr)
            self.assertFalse(os.path.exists(self.path("any.POL")))
        for material, mtl, options, expected in cases:
            with self.subTest(material=material, mtl=mtl, options=options):
                pol = self.import_model("tint", CUBE.replace("Red", material), *options, mtl=mtl)
                colours = {face.colour for face in pol_file.read_pol(pol).faces}
                self.assertEqual(len(colours), 1)
                (colour,) = colours
                if expected is None:
                    self.assertNotIn(colour, palette_file.KEPT_FROM_IMPORT)
                else:
                    self.assertEqual(colour, expected)

    def test_swatches_from_blender_land_on_the_colours_a_builder_picked(self):
        # Cubes painted #FFCC00, #CC2222, #2255CC, #FF8800 and white, through Blender's own exporter.
        fixture = os.path.join(FIXTURES, "swatches.obj")
        result = run_tool("obj2pol.py", fixture, "-o", self.path("SWATCHES.POL"))
        self.assertEqual(result.returncode, 0, result.stderr)
        model = pol_file.read_pol(self.path("SWATCHES.POL"))
        points = model.scaled_vertices()
        ramps = {"yellow": 22, "red": 16, "blue": 28, "orange": 40}
        by_x = sorted(model.faces, key=lambda f: sum(points[i][0] for i in f.corners))
        for k, name in enumerate(["yellow", "red", "blue", "orange", "white"]):
            with self.subTest(name):
                cube = by_x[6 * k:6 * k + 6]
                shades = {f.colour for f in cube}
                top = max(cube, key=lambda f: sum(points[i][1] for i in f.corners))
                self.assertGreaterEqual(len(shades), 3, "shaded by slant")
                (first, count), = {palette_file.ramp_of(c) for c in shades}
                if name == "white":
                    lightest = palette_file.read_palette()[top.colour]
                    self.assertTrue(all(c >= 60 for c in lightest), "a white that shades")
                else:
                    self.assertEqual(first, ramps[name])
                if name == "yellow":
                    self.assertEqual(top.colour, 27, "the trainer's yellow on the sunlit top")

    def test_shading_lights_the_top_of_a_painted_part_more_than_its_bottom(self):
        model = pol_file.read_pol(self.import_model("lit", CUBE, mtl=CUBE_MTL))
        points = model.scaled_vertices()
        by_height = sorted(model.faces, key=lambda f: sum(points[i][1] for i in f.corners))
        self.assertGreater(by_height[-1].colour, by_height[0].colour)
        self.assertTrue(all(16 <= f.colour < 22 for f in model.faces), "shades of the one red")

    def test_a_face_wound_against_its_neighbours_is_turned_outward(self):
        reversed_face = CUBE.replace("f 8/1 7/1 5/1 6/1", "f 6/1 5/1 7/1 8/1")
        turned = self.import_model("turned", reversed_face, mtl=CUBE_MTL)
        self.assertEqual(check_model.check(pol_file.read_pol(turned)), [])
        kept = self.import_model("kept", reversed_face, "--keep-winding", mtl=CUBE_MTL)
        problems = check_model.check(pol_file.read_pol(kept))
        self.assertEqual([p for _, p in problems], ["face 2 is wound the wrong way: it shows from inside its part"])

    def test_every_bundled_model_comes_back_byte_for_byte(self):
        # In this process: the tools' own mains, without a Python start per file.
        for original in sorted(glob.glob(os.path.join(DATA, "*.POL"))):
            name = os.path.basename(original)
            with self.subTest(name), contextlib.redirect_stdout(io.StringIO()):
                obj = self.path(name.replace(".POL", ".obj"))
                self.assertEqual(pol2obj.main([original, "-o", obj]), 0)
                again = self.path("again_" + name)
                self.assertEqual(obj2pol.main([obj, "-o", again]), 0)
                with open(original, "rb") as a, open(again, "rb") as b:
                    self.assertEqual(a.read(), b.read())

    def test_the_painters_order_check_sees_a_high_wing_and_the_split_mends_it(self):
        cases = [  # name, OBJ, options, None for no fault of the order, else turntable views it shows in at least
            ("one box", box_obj([("b", "Red", 0, 40, 0, 10, 0, 90)]), [], None),
            ("two cubes apart", box_obj([("a", "Red", 0, 10, 0, 10, 0, 10), ("b", "Red", 30, 40, 0, 10, 0, 10)]), [],
             None),
            ("a long box beside a cube", box_obj([("a", "Red", 0, 10, 0, 10, 0, 10), ("b", "Red", 30, 40, 0, 10, -80,
                                                                                        90)]), [], 0),
            ("high wing", HIGH_WING, [], 6),
            ("high wing, split", HIGH_WING, ["--split-for-sorting"], None),
        ]
        fuselage_seen = {}
        for name, text, options, views in cases:
            with self.subTest(name):
                pol = self.import_model(name.replace(" ", "_").replace(",", ""), text, *options, mtl=CUBE_MTL)
                model = pol_file.read_pol(pol)
                self.assertEqual(check_model.check(model), [], "closed, flat and convex either way")
                faults, _ = check_model.sorting_problems(model)
                self.assertEqual(bool(faults), views is not None, faults)
                if name == "a long box beside a cube":
                    # Its farthest corner puts the long box first, so the cube is drawn over it.
                    pairs = {tuple(map(int, re.match(r"face (\d+) is painted over face (\d+)", p).groups()))
                             for _, p in faults}
                    self.assertTrue(all(top < 6 <= hidden for top, hidden in pairs), pairs)
                if views is not None:
                    self.assertGreaterEqual(len(faulty_turntable_frames(model)), views)
                    result = run_tool("check_model.py", pol)
                    self.assertEqual(result.returncode, 1)
                    self.assertIn("is painted over face", result.stdout)
                if name.startswith("high wing"):
                    fuselage_seen[name] = self.turntable_pixels(pol, range(16, 22))
        # In the program's own turntable the wing now hides the fuselage where it lies over it.
        self.assertLess(fuselage_seen["high wing, split"], 0.9 * fuselage_seen["high wing"])

    def turntable_pixels(self, pol, colours):
        """How many pixels of the given colours rcsim's 12-view turntable of the model shows."""
        frames = self.path(os.path.basename(pol) + "_turn")
        run = subprocess.run([RCSIM, "--headless", "--data", DATA, "--view", pol, "--frames", "12", "--dump-frames",
                              frames], capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stdout)
        return sum(sum(1 for c in frame_indices(os.path.join(frames, name)) if c in colours)
                   for name in os.listdir(frames))

    def test_the_nose_and_the_top_land_where_the_options_say(self):
        # Three boxes off the middle, unlike each other, along the nose, the top and the left wing.
        features = {"nose": (0, 0, 60), "top": (0, 40, 0), "left": (30, 0, 0)}
        sizes = {"nose": 4, "top": 6, "left": 8}
        # rcsim's axes -> the file's, for each option: proper turns, never mirrors.
        files = [([], lambda x, y, z: (x, y, z)), (["--nose=-z"], lambda x, y, z: (-x, y, -z)),
                 (["--nose=+x"], lambda x, y, z: (z, y, -x)), (["--nose=-x"], lambda x, y, z: (-z, y, x)),
                 (["--up", "z"], lambda x, y, z: (x, -z, y)),  # Blender's own axes: the nose along -y
                 (["--up", "z", "--nose=+x"], lambda x, y, z: (z, x, y))]
        for options, to_file in files:
            with self.subTest(options):
                boxes = [(name, "Red") + tuple(c for a in range(3) for c in
                                               (features[name][a] - sizes[name], features[name][a] + sizes[name]))
                         for name in features]
                text = box_obj([(name, m, *x) for name, m, *x in boxes])
                turned = []
                for line in text.splitlines():
                    if line.startswith("v "):
                        line = "v %g %g %g" % to_file(*map(float, line.split()[1:]))
                    turned.append(line)
                pol = self.import_model("axes", "\n".join(turned) + "\n", "--keep-origin", "--scale", "1", *options,
                                        mtl=CUBE_MTL)
                model = pol_file.read_pol(pol)
                self.assertEqual(check_model.check(model), [], "not mirrored: every face still seen from outside")
                for part in check_model.parts(model):
                    corners = {i for f in part for i in model.faces[f].corners}
                    lo = [min(model.vertices[i][a] for i in corners) for a in range(3)]
                    hi = [max(model.vertices[i][a] for i in corners) for a in range(3)]
                    name = next(n for n, s in sizes.items() if hi[0] - lo[0] == 2 * s)
                    self.assertEqual(tuple((l + h) / 2 for l, h in zip(lo, hi)), features[name], name)

    def test_the_depth_key_is_the_unused_first_vertex_or_the_depth_key_line(self):
        key_object = "o depth_key\nv 1 2 3\nv 1 2 3\nl %d %d\n"
        cases = [  # OBJ text before the cube's, after it, where vertex 0 must land
            ("v 0 5 0\n", "", (0, 5, 0)),
            (key_object % (1, 2), "", (1, 2, 3)),
            ("", key_object % (9, 10), (1, 2, 3)),
            ("", "", (5, 5, 5)),  # no key given: the middle of the model
        ]
        for head, tail, key in cases:
            with self.subTest(head=head, tail=tail):
                cube = box_obj([("b", "Red", 0, 10, 0, 10, 0, 10)], first=1 + ("\n" + head).count("\nv "))
                pol = self.import_model("key", head + cube + tail, "--keep-origin", "--scale", "1", mtl=CUBE_MTL)
                self.assertEqual(pol_file.read_pol(pol).vertices[0], key)

    def test_a_homogeneous_vertex_is_divided_by_its_w(self):
        plain = self.import_model("plain", CUBE, "--keep-origin", "--scale", "10", mtl=CUBE_MTL)
        weighed = self.import_model("weighed", CUBE.replace("v 1.000000 1.000000 1.000000", "v 2 2 2 2").replace(
            "v -1.000000 -1.000000 -1.000000", "v -0.5 -0.5 -0.5 0.5"), "--keep-origin", "--scale", "10", mtl=CUBE_MTL)
        self.assertEqual(pol_file.read_pol(weighed).vertices, pol_file.read_pol(plain).vertices)

    def test_what_is_left_out_is_said(self):
        coloured = CUBE.replace("v 1.000000 1.000000 -1.000000", "v 1.000000 1.000000 -1.000000 1 0 0")
        cases = [  # name, OBJ, material library, what the warning says
            ("vertex_colours", coloured, CUBE_MTL, "the colours of 1 vertices are left out"),
            ("texture", CUBE, CUBE_MTL + "map_Kd red.png\n", "material Red is painted with a picture"),
        ]
        for name, text, mtl, words in cases:
            with self.subTest(name):
                self.write("cube.mtl", mtl)
                result = run_tool("obj2pol.py", self.write(name + ".obj", text), "-o", self.path(name + ".POL"))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(words, result.stderr)
                colours = {f.colour for f in pol_file.read_pol(self.path(name + ".POL")).faces}
                self.assertTrue(colours <= set(range(16, 22)), "painted by the material")
        pol = self.import_model("lonely", CUBE, mtl=CUBE_MTL)
        self.assertIn("no LONELY.FM beside it", run_tool("check_model.py", pol).stdout)
        self.write("LONELY.FM", "")
        self.assertNotIn(".FM", run_tool("check_model.py", pol).stdout)

    def test_every_colour_index_the_program_loads_comes_back(self):
        # rcsim paints a colour by its low byte: 300 as 44, -1 as 255.
        model = pol_file.read_pol(os.path.join(DATA, "STATBX01.POL"))
        for face, colour in zip(model.faces, (300, -1, 32767, -32768)):
            face.colour = colour
        written = self.write("STATODD.POL", pol_file.pol_text(model))
        obj = self.path("odd.obj")
        result = run_tool("pol2obj.py", written, "-o", obj)
        self.assertEqual(result.returncode, 0, result.stderr)
        palette = palette_file.read_palette()
        with open(self.path("odd.mtl")) as f:
            library = f.read()
        self.assertIn("newmtl palette_300\nKd %.6f %.6f %.6f" % palette_colours.entry_linear(palette, 44), library)
        again = self.path("STATAGAIN.POL")
        self.assertEqual(run_tool("obj2pol.py", obj, "-o", again).returncode, 0)
        with open(written, "rb") as a, open(again, "rb") as b:
            self.assertEqual(a.read(), b.read())

    def test_files_from_the_wild_import_or_are_refused_in_one_line(self):
        long_comment = "# " + "x" * 100000 + "\n"
        imported = {
            "utf16": codecs.BOM_UTF16_LE + CUBE.encode("utf-16-le"),
            "utf16_without_mark": CUBE.encode("utf-16-be"),
            "utf8_mark": codecs.BOM_UTF8 + CUBE.encode(),
            "no_final_line_end": CUBE.rstrip("\n").encode(),
            "crlf_and_long_lines": (long_comment + CUBE).replace("\n", "\r\n").encode(),
            "odd_numbers": CUBE.replace("1.000000", "1e0").replace("-1e0", "-.1E1").encode(),
            "points_and_lines": (CUBE + "p 1 2\nl 1 2 3\n").encode(),
            "missing_library": CUBE.replace("mtllib cube.mtl", "mtllib nowhere.mtl").encode(),
            "continued_line": CUBE.replace("f 6 2 4 8", "f 6 2 \\\n4 8").encode(),
        }
        for name, data in imported.items():
            with self.subTest(name):
                self.write("cube.mtl", CUBE_MTL)
                result = run_tool("obj2pol.py", self.write(name + ".obj", data), "-o", self.path(name + ".POL"))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(check_model.check(pol_file.read_pol(self.path(name + ".POL"))), [])
        refused = {  # name: (file text, mtl text, what the line must say)
            "empty": ("", CUBE_MTL, ["empty.obj", "no faces"]),
            "bad_number": (CUBE.replace("v 1.000000 -1.000000 1.000000", "v 1,5 -1 1"), CUBE_MTL,
                           ["bad_number.obj:7:", "not a number"]),
            "not_a_number": (CUBE.replace("-1.000000 -1.000000 1.000000", "nan -1 1"), CUBE_MTL,
                             ["not_a_number.obj:11:", "not a number"]),
            "index_too_far": (CUBE + "f 1 2 99\n", CUBE_MTL, ["index_too_far.obj:%d:" % APPENDED, "99"]),
            "index_zero": (CUBE + "f 0 1 2\n", CUBE_MTL, ["index_zero.obj:%d:" % APPENDED, "count from 1"]),
            "one_past_the_last": (CUBE + "f 1 2 9\n", CUBE_MTL, ["one_past_the_last.obj:%d:" % APPENDED, "corner 9"]),
            "one_before_the_first": (CUBE + "f 1 2 -9\n", CUBE_MTL, ["one_before_the_first.obj:%d:" % APPENDED,
                                                                     "corner -9"]),
            "broken_library": (CUBE, "newmtl Red\nKd 0.8 zero 0.1\n", ["cube.mtl:2:", "not a number"]),
            "too_large": (CUBE, CUBE_MTL, ["too_large.obj", "--scale"]),
            "binary": (bytes(range(256)) * 4, CUBE_MTL, ["binary.obj"]),
        }
        for name, (text, mtl, words) in refused.items():
            with self.subTest(name):
                self.write("cube.mtl", mtl)
                options = ["--scale", "100000"] if name == "too_large" else []
                result = run_tool("obj2pol.py", self.write(name + ".obj", text), *options)
                self.assertRefusedInOneLine(result, *words)
        self.assertRefusedInOneLine(run_tool("obj2pol.py", self.path("nothing_here.obj")), "nothing_here.obj")


if __name__ == "__main__":
    unittest.main()
