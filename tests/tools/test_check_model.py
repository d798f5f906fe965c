"""The model checker: it passes the bundled world (a test of its own in
CTest) and finds each kind of fault at exactly the face that has it."""

import math
import re
import unittest

from tool_runs import InScratchFolder, run_tool

import check_model
import face_geometry as fg
import pol_file


def oriented(points, inside):
    """The corners clockwise as seen from outside, the side away from inside."""
    if fg.dot(fg.normal(points), fg.sub(fg.centre(points), inside)) < 0:
        points = points[::-1]
    return points[:1] + points[:0:-1]


def box(x0, x1, y0, y1, z0, z1):
    c = [(x, y, z) for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)]
    quads = [[0, 1, 3, 2], [4, 5, 7, 6], [0, 1, 5, 4], [2, 3, 7, 6], [0, 2, 6, 4], [1, 3, 7, 5]]
    middle = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
    return [oriented([c[i] for i in q], middle) for q in quads]


def model_of(parts, colour=20):
    """A static model from parts given as lists of faces (corner points);
    vertex 0 is the depth key, corners are shared within a part."""
    model = pol_file.PolModel(vertices=[(0, 0, 0)], position=(600, 0, 0))
    for faces in parts:
        index = {}
        for corners in faces:
            ids = []
            for p in corners:
                if p not in index:
                    index[p] = len(model.vertices)
                    model.vertices.append(p)
                ids.append(index[p])
            model.faces.append(pol_file.Face(ids, colour))
    return model


def l_prism():
    """An L-shaped block: its top is one concave face, its bottom two convex ones."""
    outline = [(0, 0), (20, 0), (20, 10), (10, 10), (10, 20), (0, 20)]
    inside = (5, 5, 5)
    top = oriented([(x, 10, z) for x, z in outline], inside)
    bottom = [oriented([(x, 0, z) for x, z in piece], inside)
              for piece in ([(0, 0), (20, 0), (20, 10), (10, 10)], [(0, 0), (10, 10), (10, 20), (0, 20)])]
    sides = [oriented([(a[0], 0, a[1]), (b[0], 0, b[1]), (b[0], 10, b[1]), (a[0], 10, a[1])], inside)
             for a, b in zip(outline, outline[1:] + outline[:1])]
    return [top] + bottom + sides


def bent_pyramid():
    """A quad base lifted at one corner, closed by four triangles."""
    base = [(40, 0, 0), (50, 0, 0), (50, 0, 10), (40, 4, 10)]
    apex = (45, 12, 5)
    inside = (45, 5, 5)
    return [oriented(base, inside)] + [oriented([a, b, apex], inside) for a, b in zip(base, base[1:] + base[:1])]


def reread(test, model, name="STATTEST.POL"):
    path = test.write(name, pol_file.pol_text(model))
    return pol_file.read_pol(path), path


class ModelChecker(InScratchFolder):
    def test_finds_exactly_the_reversed_the_bent_and_the_concave_face(self):
        cube = box(-30, -20, 0, 10, 0, 10)
        cube[3] = cube[3][::-1]
        model, path = reread(self, model_of([cube, bent_pyramid(), l_prism()]))
        reversed_face, bent_face, concave_face = 3, 6, 11
        problems = check_model.check(model)
        self.assertEqual(len(problems), 3, problems)
        self.assertEqual([line for line, _ in problems], [model.faces[f].line
                                                        for f in (reversed_face, bent_face, concave_face)])
        self.assertIn("face 3 is wound the wrong way", problems[0][1])
        self.assertIn("face 6 is not flat", problems[1][1])
        self.assertIn("face 11 is not convex", problems[2][1])

        result = run_tool("check_model.py", path)
        self.assertEqual(result.returncode, 1)
        reported = [l for l in result.stdout.splitlines() if re.match(re.escape(path) + r":\d+:", l)]
        self.assertEqual(reported, ["%s:%d: %s" % (path, line, p) for line, p in problems])

    def test_a_hull_closed_through_t_junctions_is_judged_too(self):
        faces = box(0, 10, 0, 10, 0, 10)
        top = next(k for k, f in enumerate(faces) if all(p[1] == 10 for p in f))
        bottom = next(k for k, f in enumerate(faces) if all(p[1] == 0 for p in f))
        inside = (5, 5, 5)
        # The top in two halves: their middle corners sit on the edges of the side faces.
        halves = [oriented([(x0, 10, 0), (x1, 10, 0), (x1, 10, 10), (x0, 10, 10)], inside)
                  for x0, x1 in ((0, 5), (5, 10))]
        faces[bottom] = faces[bottom][::-1]
        faces = [f for k, f in enumerate(faces) if k != top] + halves
        problems = check_model.check(reread(self, model_of([faces]))[0])
        self.assertEqual([p for _, p in problems],
                         ["face %d is wound the wrong way: it shows from inside its part" % (bottom - (bottom > top))])

    def test_reports_every_other_kind_of_fault(self):
        def cube_model():
            return model_of([box(0, 10, 0, 10, 0, 10)])

        def unused(m):
            m.vertices.append((99, 99, 99))

        def two_corners(m):
            m.faces.append(pol_file.Face([1, 2], 20))

        def straight_start(m):
            a, b, c, d = m.faces[0].corners
            m.vertices.append(tuple((p + q) / 2 for p, q in zip(m.vertices[a], m.vertices[b])))
            m.vertices = [tuple(int(c) for c in v) for v in m.vertices]
            m.faces[0].corners = [len(m.vertices) - 1, b, c, d, a]

        def open_hull(m):
            del m.faces[0]

        def screen_colour(m):
            m.faces[2].colour = 4

        def star(m):
            # A five-pointed star: every corner turns the same way, but the outline goes round twice.
            corners = []
            for k in range(5):
                a = math.radians(90 + 144 * k)
                m.vertices.append((int(round(40 + 10 * math.cos(a))), 0, int(round(-10 * math.sin(a)))))
                corners.append(len(m.vertices) - 1)
            if -fg.unit_normal([m.vertices[i] for i in corners])[1] < 0:
                corners.reverse()  # lying on the ground, seen from above
            m.faces.append(pol_file.Face(corners, 20))

        cases = [(unused, "vertex 9 is used by no face"), (two_corners, "face 6 has fewer than 3 distinct corners"),
                 (straight_start, "face 0 is never drawn: its first, second and last corners lie on one line"),
                 (open_hull, "whose hull is open"), (screen_colour, "face 2 uses palette index 4"),
                 (star, "face 6 is not convex")]
        for fault, message in cases:
            with self.subTest(fault.__name__):
                model = cube_model()
                fault(model)
                problems = check_model.check(reread(self, model)[0])
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(message, problems[0][1])
        self.assertEqual(check_model.check(reread(self, cube_model())[0]), [])

    def test_a_ray_that_grazes_an_edge_does_not_decide_alone(self):
        faces = [[tuple(float(c) for c in p) for p in f] for f in box(0, 10, 0, 10, 0, 10)]
        index = fg.RayIndex(faces)
        # Points from which one of the three rays runs exactly through an edge or a corner of the box.
        for edge_point in [(10, 5, 10), (5, 10, 10), (10, 10, 5), (10, 10, 10), (0, 5, 0), (5, 0, 10), (0, 0, 0),
                           (0, 0, 2.5), (10, 0, 2.5)]:
            for ray in fg._RAYS:
                for t in (3.0, -3.0, 7.0):
                    p = tuple(e - t * c for e, c in zip(edge_point, ray))
                    with self.subTest(edge_point=edge_point, ray=ray, t=t):
                        self.assertEqual(index.inside(p), all(0 < c < 10 for c in p))

    def test_ground_patches_show_from_above_and_an_aircraft_scale_line_counts(self):
        patch = [(0, 0, 0), (10, 0, 0), (10, 0, 10), (0, 0, 10)]
        seen_from_above = oriented(patch, (5, -1, 5))
        for corners, problems in ((seen_from_above, 0), (seen_from_above[::-1], 1)):
            self.assertEqual(len(check_model.check(reread(self, model_of([[corners]]))[0])), problems)
        mirrored = model_of([box(0, 10, 0, 10, 0, 10)])
        mirrored.scale = (-1, 1, 1)  # a mirroring scale line turns every face inside out
        model, _ = reread(self, mirrored, "MIRROR.POL")
        self.assertEqual(len(check_model.check(model)), 6)

    def test_tells_the_size_from_the_pilots_eye_and_refuses_a_broken_file_in_one_line(self):
        _, path = reread(self, model_of([box(-10, 10, 0, 20, -10, 10)]))
        result = run_tool("check_model.py", path)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("box x -10..10, y 0..20, z -10..10", result.stdout)
        # 20 units wide and high, 616 units off and seen a little from above.
        self.assertRegex(result.stdout, r"616 units away, it shows about 1[01] x 1[12] pixels")
        broken = self.write("BROKEN.POL", "3\n0,0,0\n1,2\n")
        self.assertRefusedInOneLine(run_tool("check_model.py", broken), broken + ":3:", "x,y,z")


if __name__ == "__main__":
    unittest.main()
