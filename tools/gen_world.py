#!/usr/bin/env python3
"""Builds the bundled world of rcsim: palette, sky and mountain pictures,
the aircraft models with their flight-model files, the scenery of the
flying field and the demo flight.

    python3 tools/gen_world.py [--out DIR]     write every file (default: data/)
    python3 tools/gen_world.py --check DIR     build into a scratch folder and
                                               compare byte for byte with DIR

Standard library only, and deterministic: the same script always writes the
same bytes, so the files in data/ are reproducible from this source.

World conventions the models follow: y is up and the ground is y = 0; the
pilot stands at the origin with his eye 150 units up and faces the runway,
which runs along z at x = 500. One unit is about a centimetre. An aircraft's
nose points along its +z, its left wing along +x.
"""

import argparse
import filecmp
import math
import os
import random
import struct
import sys
import tempfile

# ---------------------------------------------------------------------------
# Palette: 256 triples of 6-bit components. Layout:
#
#     0 -  15  screen furniture: 0 black margins, 1 white (calibration
#              outline), 2 green (height bar, calibration marker), 3 yellow
#              (title text; transparent in mount.bmp), 4 cyan (speed bar,
#              calibration texts), 6 orange (throttle bar, calibration heading)
#    16 -  63  aircraft paints, 8 hues x 6 shades, darkest first:
#              red 16, yellow 22, blue 28, white 34, orange 40, charcoal 46,
#              green 52, purple 58
#    64 -  95  greens, dark forest to light mown grass; 80 is the ground
#    96 - 127  sky, horizon haze (96) to deep zenith blue (127)
#   128 - 143  clouds, sunlit white (128) to grey-blue undersides (143)
#   144 - 159  shaded greens; 154 is the aircraft's shadow on the grass
#   160 - 191  earth and wood, dark brown to light tan
#   192 - 223  rock, dark blue-grey to light grey
#   224 - 239  snow, blue shadow to white
#   240 - 254  buildings: walls, roof tiles, glass, door, concrete, asphalt,
#              sheet metal
#   255        left black: the mode set keeps its own colour in register 255
# ---------------------------------------------------------------------------

GROUND = 80
SHADOW = 154
TRANSPARENT = 3

PAINT_SHADES = 6
PAINT_HUES = {
    "red": (16, (63, 10, 8)),
    "yellow": (22, (63, 54, 6)),
    "blue": (28, (8, 22, 62)),
    "white": (34, (62, 62, 60)),
    "orange": (40, (63, 32, 4)),
    "charcoal": (46, (24, 24, 27)),
    "green": (52, (12, 50, 14)),
    "purple": (58, (42, 14, 52)),
}
GREENS = 64       # 32 entries
SKY = 96          # 32 entries
CLOUDS = 128      # 16 entries
DARK_GREENS = 144  # 16 entries
EARTH = 160       # 32 entries
ROCK = 192        # 32 entries
SNOW = 224        # 16 entries
WALL = 240        # 4 entries, cream
ROOF = 244        # 4 entries, red tiles
GLASS_DARK, GLASS_LIGHT, DOOR, CONCRETE, ASPHALT, METAL_LIGHT, METAL_DARK = range(248, 255)


def ramp(stops, count):
    """count colours through the (position 0..1, colour) stops."""
    out = []
    for i in range(count):
        t = i / (count - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                f = (t - t0) / (t1 - t0)
                out.append(tuple(round(a + (b - a) * f) for a, b in zip(c0, c1)))
                break
    return out


def build_palette():
    pal = [(0, 0, 0)] * 256
    pal[0:16] = [
        (0, 0, 0), (63, 63, 63), (16, 63, 16), (63, 63, 21),
        (16, 56, 63), (63, 21, 63), (63, 40, 0), (48, 48, 48),
        (24, 24, 24), (21, 21, 63), (63, 16, 16), (40, 40, 40),
        (32, 8, 8), (8, 32, 8), (8, 8, 32), (32, 32, 8),
    ]
    for first, colour in PAINT_HUES.values():
        for k in range(PAINT_SHADES):
            f = 0.34 + 0.132 * k
            pal[first + k] = tuple(min(63, round(c * f)) for c in colour)
    pal[GREENS:GREENS + 32] = ramp([(0, (5, 13, 4)), (0.5, (17, 37, 11)), (1, (40, 54, 24))], 32)
    pal[SKY:SKY + 32] = ramp([(0, (47, 55, 62)), (0.35, (32, 46, 62)), (1, (10, 21, 50))], 32)
    pal[CLOUDS:CLOUDS + 16] = ramp([(0, (63, 63, 63)), (0.5, (52, 54, 58)), (1, (34, 39, 48))], 16)
    pal[DARK_GREENS:DARK_GREENS + 16] = ramp([(0, (2, 6, 2)), (1, (15, 32, 10))], 16)
    pal[EARTH:EARTH + 32] = ramp([(0, (12, 7, 3)), (0.5, (36, 22, 10)), (1, (56, 47, 33))], 32)
    pal[ROCK:ROCK + 32] = ramp([(0, (11, 12, 17)), (0.6, (33, 35, 42)), (1, (50, 52, 56))], 32)
    pal[SNOW:SNOW + 16] = ramp([(0, (36, 42, 54)), (1, (63, 63, 63))], 16)
    pal[WALL:WALL + 4] = [(36, 34, 28), (46, 44, 36), (54, 52, 44), (62, 60, 52)]
    pal[ROOF:ROOF + 4] = [(24, 8, 6), (34, 12, 8), (44, 17, 11), (54, 23, 15)]
    pal[GLASS_DARK:METAL_DARK + 1] = [(8, 12, 21), (22, 32, 45), (28, 16, 8), (40, 40, 38),
                                      (18, 18, 20), (44, 48, 52), (28, 32, 36)]
    pal[255] = (0, 0, 0)
    assert all(0 <= c <= 63 for rgb in pal for c in rgb)
    assert pal[SHADOW] != pal[GROUND] and sum(pal[SHADOW]) < sum(pal[GROUND])
    return pal


def palette_bytes(pal):
    return bytes(c for rgb in pal for c in rgb)


# ---------------------------------------------------------------------------
# Pictures: 320-wide 8-bit BMPs with the full colour table, pixels at 1078.
# ---------------------------------------------------------------------------

WIDTH = 320
SKY_PERIOD = 198  # rows after which the sky picture repeats upward


def bmp_bytes(rows, pal):
    """rows[k] is image row k, the k-th row from the bottom of the picture."""
    height = len(rows)
    pixels = b"".join(bytes(r) for r in rows)
    assert all(len(r) == WIDTH for r in rows)
    header = struct.pack("<2sIHHI", b"BM", 1078 + len(pixels), 0, 0, 1078)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, height, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    table = b"".join(bytes((b << 2 | b >> 4, g << 2 | g >> 4, r << 2 | r >> 4, 0)) for r, g, b in pal)
    data = header + info + table + pixels
    assert data[10:14] == struct.pack("<I", 1078) and len(header + info + table) == 1078
    return data


def smoothstep(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


class TorusNoise:
    """Value noise that repeats every period_x columns and period_y rows, so
    the picture tiles around the horizon and upward without a seam."""

    def __init__(self, rng, octaves, period_x, period_y):
        self.layers = []
        for cells_x, cells_y, weight in octaves:
            assert period_x % cells_x == 0 and period_y % cells_y == 0
            grid = [[rng.random() for _ in range(cells_x)] for _ in range(cells_y)]
            self.layers.append((cells_x, cells_y, weight, grid))
        self.px, self.py = period_x, period_y
        self.total = sum(w for _, _, w, _ in self.layers)

    def __call__(self, x, y):
        value = 0.0
        for cx, cy, weight, grid in self.layers:
            gx = (x % self.px) / self.px * cx
            gy = (y % self.py) / self.py * cy
            ix, iy = int(gx), int(gy)
            fx, fy = smoothstep(gx - ix), smoothstep(gy - iy)
            a = grid[iy % cy][ix % cx]
            b = grid[iy % cy][(ix + 1) % cx]
            c = grid[(iy + 1) % cy][ix % cx]
            d = grid[(iy + 1) % cy][(ix + 1) % cx]
            value += weight * ((a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy)
        return value / self.total


def sky_rows(seed=1994, cover=0.6):
    """The sky seen from the field: haze on the horizon, deepening blue, and
    fair-weather clouds higher up. Every pixel is sampled on a helix, its
    height rising by one row across the 320 columns, because each drawn screen
    row runs on from column 319 into column 0 of the next image row."""
    rng = random.Random(seed)
    clouds = TorusNoise(rng, [(4, 6, 1.0), (8, 11, 0.55), (16, 22, 0.3), (32, 33, 0.15)], WIDTH, SKY_PERIOD)
    rows = []
    for r in range(200):
        row = []
        for c in range(WIDTH):
            y = r + c / WIDTH
            phase = (y % SKY_PERIOD) / SKY_PERIOD
            # Haze deepens into blue above the horizon and lightens again
            # towards the top row, which meets the horizon row when the
            # picture repeats overhead: a gentle swell, not a second horizon.
            depth = smoothstep(phase / 0.42) * smoothstep((1 - phase) / 0.42)
            pixel = SKY + min(31, int(31.99 * depth ** 0.85))
            # Clouds keep clear of the lowest 55 rows, which the mountain
            # strip bakes in and shows shifted at the run-on.
            band = smoothstep((y - 55) / 30) * smoothstep((SKY_PERIOD - 4 - y) / 30)
            if band > 0:
                density = clouds(c, y) - cover - 0.5 * (1 - band)
                if density > 0:
                    below = clouds(c, y - 2.5) - clouds(c, y + 2.5)  # thinner above: sunlit top
                    shade = 7 - 45 * below + 10 * max(0.0, 0.05 - density) / 0.05
                    pixel = CLOUDS + min(15, max(0, int(shade)))
            row.append(pixel)
        rows.append(row)
    return rows


def mountain_rows(seed=2718, snowy=True):
    """The range on the horizon: image row 15 lies on the horizon, rows 1 to
    14 below it, rows up to 50 above. Hazy far peaks, a nearer snowy range
    lit from the left, and wooded foothills that always cover the horizon, so
    that the strip's own sky and ground line never shows. Sampled on a helix
    that falls one row across the width, the way the strip's rows run on."""
    rng = random.Random(seed)

    def periodic(harmonics):
        terms = [(k, rng.uniform(0, 2 * math.pi), a) for k, a in harmonics]
        return lambda x: sum(a * math.sin(2 * math.pi * k * x / WIDTH + p) for k, p, a in terms)

    def peaks(count, low, high, steep):
        found = [(rng.uniform(0, WIDTH), rng.uniform(low, high), rng.uniform(*steep)) for _ in range(count)]

        def height(x):
            best, side = -99.0, 0
            for px, ph, slope in found:
                d = (x - px + WIDTH / 2) % WIDTH - WIDTH / 2
                h = ph - abs(d) * slope
                if h > best:
                    best, side = h, (1 if d < 0 else -1)  # 1: the face that looks left, to the sun
            return best, side
        return height

    far = peaks(15, 15, 31, (0.45, 0.9))
    main = peaks(13, 10, 36, (0.4, 0.9))
    rough = periodic([(23, 0.7), (41, 0.5), (67, 0.35), (97, 0.25)])
    near = periodic([(3, 2.0), (4, 1.4), (9, 1.0), (16, 0.6), (27, 0.4)])
    edge = periodic([(6, 1.0), (19, 0.6), (37, 0.5)])
    texture = TorusNoise(rng, [(40, 10, 1.0), (80, 25, 0.5), (160, 50, 0.3)], WIDTH, 50)

    rows = [[TRANSPARENT] * WIDTH for _ in range(200)]
    for r in range(1, 51):
        for c in range(WIDTH):
            y = r - c / WIDTH - 15  # height above the horizon
            bottom = -10 + 1.5 * edge(c)
            if y < bottom:
                continue
            n = texture(c, r - c / WIDTH)
            hill = 3.5 + near(c)
            if y <= hill:
                # wooded foothills, darker in their folds
                slope = (3.5 + near(c + 1)) - (3.5 + near(c - 1))
                shade = 6 + 5 * (y - bottom) / (hill - bottom + 1) + 8 * slope + 6 * (n - 0.5)
                rows[r][c] = DARK_GREENS + min(15, max(2, int(shade)))
                continue
            top, side = main(c)
            top = min(34.5 if snowy else 28.0, top + rough(c))  # wooded hills stay lower
            if y <= top:
                below_top = top - y
                light = (0.68 if side > 0 else 0.3) + 0.35 * (n - 0.5)
                if not snowy:  # a wooded range: dark forest, lighter on the sunny faces
                    rows[r][c] = DARK_GREENS + min(15, max(0, int(3 + 9 * light + 3 * (y + 10) / 40)))
                elif below_top < 2 + 0.35 * max(0.0, top - 12) + 3 * (n - 0.5):
                    rows[r][c] = SNOW + min(15, max(0, int(3 + 13 * light)))
                else:
                    haze = (y + 10) / 40
                    rows[r][c] = ROCK + min(31, max(0, int(4 + 18 * light + 9 * haze)))
                continue
            top, side = far(c)
            if y <= top:
                shade = (27 if side > 0 else 23) + 3 * max(0.0, 1 - (top - y) / 3)
                rows[r][c] = ROCK + min(31, int(shade))
    return rows


# ---------------------------------------------------------------------------
# Polygon models.
#
# The renderer fills a face only when its corners run clockwise on the screen
# (screen y pointing down). With eye space x right, y up and the eye looking
# along -z, that is: seen from where the face should be visible, the corners
# run clockwise, so the right-hand normal (v1 - v0) x (vlast - v0) points
# away from the viewer, into the solid. Every part below is a closed convex
# solid (or a flat patch on the ground, seen from above) and its faces are
# wound from its own centre outward, then checked.
# ---------------------------------------------------------------------------

MAX_CORNERS = 8
LIGHT = (0.25, 1.0, 0.35)  # towards the sun, in the model's own axes


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def unit(v):
    n = math.sqrt(dot(v, v))
    return (v[0] / n, v[1] / n, v[2] / n)


def winding_normal(points):
    """The side from which these corners are seen running clockwise."""
    return cross(sub(points[-1], points[0]), sub(points[1], points[0]))


class Mesh:
    """A model under construction. Vertex 0 is the depth key by which the
    object list sorts the object, so it is given first."""

    def __init__(self, key):
        self.vertices = [tuple(key)]
        self.faces = []  # (corner indices, colour)

    def vertex(self, p):
        self.vertices.append(tuple(p))
        return len(self.vertices) - 1

    def face(self, points, colour, outward):
        """Adds a flat convex face, wound clockwise as seen from outward."""
        assert 3 <= len(points) <= MAX_CORNERS
        if dot(winding_normal(points), outward) < 0:
            points = [points[0]] + points[:0:-1]
        assert dot(winding_normal(points), outward) > 0
        self.faces.append(([self.vertex(p) for p in points], colour))

    def solid(self, polygons, paint):
        """A closed convex part from its boundary polygons; paint(normal,
        middle) gives the colour of the face that looks along normal."""
        corners = {p for poly in polygons for p in poly}
        centre = tuple(sum(p[i] for p in corners) / len(corners) for i in range(3))
        first = len(self.vertices)
        index = {}
        for poly in polygons:
            normal = unit(winding_normal(poly))
            middle = tuple(sum(p[i] for p in poly) / len(poly) for i in range(3))
            if dot(normal, sub(middle, centre)) < 0:
                poly = [poly[0]] + poly[:0:-1]
                normal = (-normal[0], -normal[1], -normal[2])
            assert dot(normal, sub(middle, centre)) > 0, "part is not convex around its centre"
            for p in poly:  # flat faces only: the back-face test reads three corners
                assert abs(dot(sub(p, poly[0]), normal)) < 0.05, "face is not flat"
            ids = []
            for p in poly:
                if p not in index:
                    index[p] = self.vertex(p)
                ids.append(index[p])
            self.faces.append((ids, paint(normal, middle)))
        assert len(self.vertices) > first

    def pol_text(self, position, scale=None):
        lines = [str(len(self.vertices))]
        for v in self.vertices:
            assert all(float(c).is_integer() for c in v), "model files hold whole units"
            lines.append("%d,%d,%d" % tuple(int(c) for c in v))
        lines.append(str(len(self.faces)))
        for ids, colour in self.faces:
            lines.append("%d,%d" % (len(ids), colour))
            lines.append(",".join(str(i) for i in ids))
        lines.append("%d,%d,%d" % position)
        if scale:
            lines.append("%d,%d,%d" % scale)
        return "\n".join(lines) + "\n"


def shaded(first, shades, light=LIGHT, ambient=0.25):
    """Colour from a ramp of shades by how much the face turns to the light."""
    sun = unit(light)

    def paint(normal, middle=None):
        lit = ambient + (1 - ambient) * max(0.0, dot(unit(normal), sun))
        return first + min(shades - 1, int(lit * shades))
    return paint


def flat(colour):
    return lambda normal, middle=None: colour


def paint_shades(hue):
    return shaded(PAINT_HUES[hue][0], PAINT_SHADES)


def box(x0, x1, y0, y1, z0, z1):
    """The six faces of an axis-aligned box."""
    c = [(x, y, z) for x in (x0, x1) for y in (y0, y1) for z in (z0, z1)]
    return [[c[0], c[1], c[3], c[2]], [c[4], c[5], c[7], c[6]],
            [c[0], c[1], c[5], c[4]], [c[2], c[3], c[7], c[6]],
            [c[0], c[2], c[6], c[4]], [c[1], c[3], c[7], c[5]]]


def loft(rings):
    """A closed body through rings of corners (each ring in the same turning
    order, corresponding edges parallel so every side is flat), capped at
    both ends."""
    faces = [list(rings[0]), list(rings[-1])]
    for a, b in zip(rings, rings[1:]):
        n = len(a)
        for i in range(n):
            j = (i + 1) % n
            faces.append([a[i], a[j], b[j], b[i]])
    return faces


def prism(base, offset):
    """A closed prism: the flat polygon base swept along offset."""
    top = [tuple(p[i] + offset[i] for i in range(3)) for p in base]
    return loft([base, top])


def ngon(centre, radius, axis, sides=8):
    """A regular polygon of whole-number corners around centre, across axis."""
    pts = []
    for k in range(sides):
        a = 2 * math.pi * (k + 0.5) / sides
        u, v = round(radius * math.cos(a)), round(radius * math.sin(a))
        if axis == "x":
            pts.append((centre[0], centre[1] + u, centre[2] + v))
        elif axis == "y":
            pts.append((centre[0] + u, centre[1], centre[2] + v))
        else:
            pts.append((centre[0] + u, centre[1] + v, centre[2]))
    return pts


def strut(a, b, u, v):
    """A slim rod from a to b whose cross-section is spanned by the half
    vectors u and v (a parallelepiped, so its faces are flat)."""
    def ring(p):
        return [tuple(p[i] + su * u[i] + sv * v[i] for i in range(3))
                for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    return loft([ring(a), ring(b)])


def build_trainer():
    """A high-wing trainer: red fuselage with a white cowl and glazed cabin,
    yellow wing and tail, tricycle undercarriage. About 200 units of span;
    the wheels stand on y = 0, the model's origin."""
    m = Mesh(key=(0, 35, 16))  # near the centre of gravity
    red, yellow, white = paint_shades("red"), paint_shades("yellow"), paint_shades("white")
    charcoal = paint_shades("charcoal")
    glass = lambda n, mid: GLASS_LIGHT if unit(n)[1] > 0.5 else GLASS_DARK

    # Fuselage: rings of (z, half width, bottom, window line, top).
    rings = [(72, 8, 25, 32, 38), (58, 11, 21, 34, 41), (36, 12, 20, 37, 51),
             (-4, 12, 20, 37, 51), (-30, 8, 26, 37, 46), (-88, 3, 38, 42, 46)]
    loops = [[(hw, yb, z), (hw, ym, z), (hw, yt, z), (-hw, yt, z), (-hw, ym, z), (-hw, yb, z)]
             for z, hw, yb, ym, yt in rings]

    def fuselage_paint(n, mid):
        x, y, z = mid
        upper = y > 37 or unit(n)[1] > 0.5
        if z > 58:
            return white(n)
        if -4 < z < 58 and upper:
            return yellow(n) if z < 36 and unit(n)[1] > 0.9 else glass(n, mid)
        return red(n)
    m.solid(loft(loops), fuselage_paint)

    # Wing panels from the cabin sides, with a little dihedral and taper.
    for side in (1, -1):
        root = [(12 * side, 46, 36), (12 * side, 51, 36), (12 * side, 51, -4), (12 * side, 46, -4)]
        tip = [(100 * side, 51, 32), (100 * side, 55, 32), (100 * side, 55, 2), (100 * side, 51, 2)]
        m.solid(loft([root, tip]), yellow)
        # the bracing strut from the lower fuselage to the wing
        m.solid(strut((11 * side, 24, 20), (58 * side, 47, 20), (0, 0, 2), (0, 1, 0)), charcoal)

    # Tailplane halves beside the fin, and the fin with its swept top.
    for side in (1, -1):
        root = [(5 * side, 46, -64), (5 * side, 49, -64), (5 * side, 49, -88), (5 * side, 46, -88)]
        tip = [(42 * side, 46, -70), (42 * side, 49, -70), (42 * side, 49, -86), (42 * side, 46, -86)]
        m.solid(loft([root, tip]), yellow)
    base = [(-1, 46, -60), (1, 46, -60), (1, 46, -90), (-1, 46, -90)]
    top = [(-1, 86, -80), (1, 86, -80), (1, 86, -95), (-1, 86, -95)]
    m.solid(loft([base, top]), red)

    # Undercarriage: main legs and wheels behind the centre of gravity, a
    # nose leg and wheel under the cowl.
    for side in (1, -1):
        m.solid(strut((11 * side, 21, 10), (24 * side, 8, 10), (0, 0, 2), (1, side, 0)), charcoal)
        m.solid(prism(ngon((23 if side > 0 else -29, 7, 10), 7, "x"), (6, 0, 0)), charcoal)
    m.solid(strut((0, 24, 62), (0, 7, 64), (2, 0, 0), (0, 0, 1)), charcoal)
    m.solid(prism(ngon((-3, 6, 64), 6, "x"), (6, 0, 0)), charcoal)

    # Propeller blade and spinner in front of the cowl.
    m.solid(box(-2, 2, 8, 56, 73, 75), charcoal)
    spinner = [(-5, 27, 75), (5, 27, 75), (5, 37, 75), (-5, 37, 75)]
    apex = (0, 32, 85)
    m.solid([spinner] + [[spinner[i], spinner[(i + 1) % 4], apex] for i in range(4)], white)
    return m


def build_hover():
    """A quadcopter: its four rotors lift along the model's up axis. Red arms
    mark the front (+z), dark arms the back."""
    m = Mesh(key=(0, 18, 0))
    charcoal, red, blue = paint_shades("charcoal"), paint_shades("red"), paint_shades("blue")
    m.solid(box(-12, 12, 10, 22, -18, 18), charcoal)  # body with the battery
    canopy = [(-9, 22, -14), (9, 22, -14), (9, 22, 14), (-9, 22, 14)]
    lid = [(-5, 28, -8), (5, 28, -8), (5, 28, 10), (-5, 28, 10)]
    m.solid(loft([canopy, lid]), blue)
    for sx, sz in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        arm = red if sz > 0 else charcoal
        m.solid(strut((10 * sx, 17, 10 * sz), (40 * sx, 17, 40 * sz), (0, 2, 0), (2 * sx, 0, -2 * sz)), arm)
        m.solid(prism(ngon((42 * sx, 14, 42 * sz), 5, "y"), (0, 9, 0)), charcoal)  # motor
        m.solid(prism(ngon((42 * sx, 24, 42 * sz), 22, "y"), (0, 1, 0)), flat(METAL_LIGHT))  # spinning disc
    for sx in (1, -1):  # landing skids
        m.solid(box(10 * sx - 1, 10 * sx + 1, 0, 2, -22, 22), charcoal)
        for sz in (1, -1):
            m.solid(box(10 * sx - 1, 10 * sx + 1, 2, 10, 14 * sz - 1, 14 * sz + 1), charcoal)
    return m


def build_glider():
    """A motor glider: a slim white fuselage, long slender wings with orange
    tips, a T-tail, a small propeller in the nose and a single main wheel
    under the cockpit with a skid under the tail. About 320 units of span."""
    m = Mesh(key=(0, 30, 10))
    white, orange, blue = paint_shades("white"), paint_shades("orange"), paint_shades("blue")
    charcoal = paint_shades("charcoal")
    glass = lambda n, mid: GLASS_LIGHT if unit(n)[1] > 0.5 else GLASS_DARK

    rings = [(80, 4, 24, 28, 32), (64, 8, 18, 28, 36), (30, 9, 16, 30, 42),
             (0, 8, 18, 30, 38), (-40, 4, 26, 31, 34), (-110, 2, 29, 31, 33)]
    loops = [[(hw, yb, z), (hw, ym, z), (hw, yt, z), (-hw, yt, z), (-hw, ym, z), (-hw, yb, z)]
             for z, hw, yb, ym, yt in rings]

    def fuselage_paint(n, mid):
        x, y, z = mid
        if 30 < z < 64 and (y > 30 or unit(n)[1] > 0.5):
            return glass(n, mid)
        return white(n)
    m.solid(loft(loops), fuselage_paint)

    # Wings from the fuselage's top, tapering to orange tips, with dihedral.
    for side in (1, -1):
        root = [(8 * side, 34, 22), (8 * side, 38, 22), (8 * side, 38, -2), (8 * side, 34, -2)]
        knee = [(120 * side, 40, 19), (120 * side, 43, 19), (120 * side, 43, 1), (120 * side, 40, 1)]
        tip = [(160 * side, 44, 16), (160 * side, 46, 16), (160 * side, 46, 4), (160 * side, 44, 4)]
        m.solid(loft([root, knee]), white)
        m.solid(loft([knee, tip]), orange)

    # The fin, and the tailplane on top of it.
    base = [(-1, 33, -92), (1, 33, -92), (1, 33, -112), (-1, 33, -112)]
    top = [(-1, 70, -104), (1, 70, -104), (1, 70, -118), (-1, 70, -118)]
    m.solid(loft([base, top]), white)
    for side in (1, -1):
        root = [(1 * side, 70, -102), (1 * side, 73, -102), (1 * side, 73, -118), (1 * side, 70, -118)]
        tip = [(36 * side, 70, -108), (36 * side, 72, -108), (36 * side, 72, -118), (36 * side, 70, -118)]
        m.solid(loft([root, tip]), orange)

    # The main wheel under the cockpit and the tail skid.
    m.solid(prism(ngon((-3, 8, 30), 9, "x"), (6, 0, 0)), charcoal)  # the main wheel
    m.solid(strut((0, 28, -104), (0, 2, -106), (1, 0, 0), (0, 0, 1)), charcoal)

    # The small propeller and spinner.
    m.solid(box(-2, 2, 12, 44, 81, 83), charcoal)
    spinner = [(-3, 25, 83), (3, 25, 83), (3, 31, 83), (-3, 31, 83)]
    apex = (0, 28, 90)
    m.solid([spinner] + [[spinner[i], spinner[(i + 1) % 4], apex] for i in range(4)], blue)
    return m


def build_aerobat():
    """A small aerobatic low-wing: short square wings, a large rudder, a red
    and white scheme with a blue canopy, tail-dragger gear. About 170 units
    of span."""
    m = Mesh(key=(0, 30, 10))
    red, white, blue = paint_shades("red"), paint_shades("white"), paint_shades("blue")
    charcoal = paint_shades("charcoal")

    rings = [(64, 10, 20, 30, 36), (50, 13, 16, 32, 40), (20, 13, 16, 34, 46),
             (-4, 12, 18, 34, 42), (-30, 7, 24, 34, 38), (-72, 3, 30, 34, 36)]
    loops = [[(hw, yb, z), (hw, ym, z), (hw, yt, z), (-hw, yt, z), (-hw, ym, z), (-hw, yb, z)]
             for z, hw, yb, ym, yt in rings]

    def fuselage_paint(n, mid):
        x, y, z = mid
        if 0 < z < 40 and (y > 34 or unit(n)[1] > 0.5):
            return blue(n)
        return white(n) if z > 50 else red(n)
    m.solid(loft(loops), fuselage_paint)

    # Low wings, almost rectangular, white with red tips.
    for side in (1, -1):
        root = [(13 * side, 16, 34), (13 * side, 21, 34), (13 * side, 21, 0), (13 * side, 16, 0)]
        mid = [(60 * side, 17, 33), (60 * side, 21, 33), (60 * side, 21, 3), (60 * side, 17, 3)]
        tip = [(84 * side, 17, 32), (84 * side, 20, 32), (84 * side, 20, 5), (84 * side, 17, 5)]
        m.solid(loft([root, mid]), white)
        m.solid(loft([mid, tip]), red)

    # A tall rudder and a wide tailplane.
    base = [(-1, 36, -52), (1, 36, -52), (1, 36, -80), (-1, 36, -80)]
    top = [(-1, 78, -64), (1, 78, -64), (1, 78, -84), (-1, 78, -84)]
    m.solid(loft([base, top]), red)
    for side in (1, -1):
        root = [(3 * side, 33, -60), (3 * side, 36, -60), (3 * side, 36, -80), (3 * side, 33, -80)]
        tip = [(40 * side, 33, -66), (40 * side, 35, -66), (40 * side, 35, -80), (40 * side, 33, -80)]
        m.solid(loft([root, tip]), white)

    # Main legs and wheels ahead of the wing's middle, and the tail wheel.
    for side in (1, -1):
        m.solid(strut((10 * side, 17, 34), (22 * side, 8, 38), (0, 0, 2), (1, side, 0)), charcoal)
        m.solid(prism(ngon((22 if side > 0 else -27, 7, 38), 7, "x"), (5, 0, 0)), charcoal)
    m.solid(strut((0, 30, -66), (0, 4, -70), (1, 0, 0), (0, 0, 1)), charcoal)
    m.solid(prism(ngon((-2, 3, -70), 3, "x"), (4, 0, 0)), charcoal)

    m.solid(box(-2, 2, 6, 54, 65, 67), charcoal)
    spinner = [(-5, 23, 67), (5, 23, 67), (5, 33, 67), (-5, 33, 67)]
    apex = (0, 28, 77)
    m.solid([spinner] + [[spinner[i], spinner[(i + 1) % 4], apex] for i in range(4)], red)
    return m


# ---------------------------------------------------------------------------
# Scenery. Each object's vertices are relative to its position line. The
# renderer sorts whole objects by the eye-space depth of their first vertex
# and hides an object outright when any vertex comes nearer than 10 units to
# the eye or projects sideways beyond half its distance. So the field is made
# of small pieces kept well away from the pilot (at least 300 units), flat
# ground pieces are keyed at their far corner so that what stands on them is
# drawn later, and no two objects overlap.
# ---------------------------------------------------------------------------

SUN = (-0.45, 0.85, -0.3)  # towards the sun, in world axes
RUNWAY_X = 500
RUNWAY_HALF_WIDTH = 70
RUNWAY_HALF_LENGTH = 1400


def octagon(centre, r, y):
    """A regular-looking octagon of whole-number corners (r a multiple of 12,
    so rings of any size have parallel edges and lofted sides stay flat)."""
    assert r % 12 == 0
    t = r * 5 // 12
    cx, cz = centre
    return [(cx + a, y, cz + b) for a, b in
            ((t, r), (r, t), (r, -t), (t, -r), (-t, -r), (-r, -t), (-r, t), (-t, r))]


class Scenery:
    """One static object, built in world coordinates."""

    def __init__(self, name, position, key):
        self.name = name
        self.position = position
        self.mesh = Mesh(key=sub(key, position))

    def local(self, polygons):
        return [[sub(p, self.position) for p in poly] for poly in polygons]

    def solid(self, polygons, paint):
        back = lambda n, mid: paint(n, tuple(mid[i] + self.position[i] for i in range(3)))
        self.mesh.solid(self.local(polygons), back)

    def ground_patch(self, corners, colour):
        self.mesh.face(self.local([corners])[0], colour, outward=(0, 1, 0))


def strip_cuts(half_length, near, near_piece, far_piece):
    """Cuts along z: short pieces in front of the pilot, where the side test
    of the renderer is strictest, longer ones further out. Always a cut at 0."""
    cuts = [0]
    while cuts[-1] < half_length:
        cuts.append(cuts[-1] + (near_piece if cuts[-1] < near else far_piece))
    return [-c for c in reversed(cuts[1:])] + cuts


def runway_pieces():
    """The mown strip in pieces, striped the way the mower left it."""
    out = []
    cuts = strip_cuts(RUNWAY_HALF_LENGTH, 600, 100, 200)
    for k, (z0, z1) in enumerate(zip(cuts, cuts[1:])):
        far_z = z0 if abs(z0) > abs(z1) else z1
        x0, x1 = RUNWAY_X - RUNWAY_HALF_WIDTH, RUNWAY_X + RUNWAY_HALF_WIDTH
        piece = Scenery("STATRW%02d.POL" % (k + 1), (RUNWAY_X, 0, (z0 + z1) // 2), key=(x1, 0, far_z))
        piece.ground_patch([(x0, 0, z0), (x1, 0, z0), (x1, 0, z1), (x0, 0, z1)], GREENS + (22 if k % 2 else 25))
        out.append(piece)
    return out


FENCE_X = 350


def fence_pieces():
    """The safety fence between the pilots and the strip: posts with two
    white rails on the pilots' side."""
    out = []
    wood = shaded(EARTH + 12, 12, SUN)
    rail = shaded(PAINT_HUES["white"][0], PAINT_SHADES, SUN)
    cuts = strip_cuts(1050, 450, 50, 150)
    for k, (z0, z1) in enumerate(zip(cuts, cuts[1:])):
        middle = (z0 + z1) // 2
        piece = Scenery("STATFN%02d.POL" % (k + 1), (FENCE_X, 0, middle), key=(FENCE_X - 3, 20, middle))
        for zp in range(z0, z1, 75) if z1 - z0 > 75 else (z0,):
            piece.solid(box(FENCE_X - 2, FENCE_X + 2, 0, 36, zp + 1, zp + 5), wood)
        for y0, y1 in ((12, 15), (26, 30)):
            piece.solid(box(FENCE_X - 4, FENCE_X - 2, y0, y1, z0, z1), rail)
        out.append(piece)
    return out


def pilot_boxes():
    """The other pilots' stands along the flight line: a concrete pad with a
    waist-high rail on the runway side."""
    out = []
    metal = shaded(METAL_DARK - 1, 2, SUN)
    for k, z in enumerate((-800, -550, 550, 800)):
        piece = Scenery("STATBX%02d.POL" % (k + 1), (0, 0, z), key=(0, 0, z))
        piece.ground_patch([(-30, 0, z - 30), (30, 0, z - 30), (30, 0, z + 30), (-30, 0, z + 30)], CONCRETE)
        for zp in (z - 26, z + 22):
            piece.solid(box(22, 26, 0, 100, zp, zp + 4), metal)
        piece.solid(box(20, 22, 92, 97, z - 27, z + 27), shaded(PAINT_HUES["orange"][0], PAINT_SHADES, SUN))
        out.append(piece)
    return out


def windsock():
    """A striped sock on a pole, blowing towards -z: the wind comes down the
    strip, so the take-off runs towards +z into it."""
    x, z = 380, -700
    piece = Scenery("STATSOCK.POL", (x, 0, z), key=(x, 150, z))
    piece.solid(box(x - 3, x + 3, 0, 320, z - 3, z + 3), shaded(METAL_LIGHT - 1, 2, SUN))
    rings = []
    for zr, half, droop in ((z - 4, 12, 0), (z - 34, 10, 3), (z - 64, 9, 7), (z - 94, 7, 12)):
        yc = 306 - droop
        rings.append([(x - half, yc - half, zr), (x + half, yc - half, zr), (x + half, yc + half, zr),
                      (x - half, yc + half, zr)])
    orange = shaded(PAINT_HUES["orange"][0], PAINT_SHADES, SUN)
    white = shaded(PAINT_HUES["white"][0], PAINT_SHADES, SUN)
    piece.solid(loft(rings), lambda n, mid: white(n) if z - 64 < mid[2] < z - 34 else orange(n))
    return piece


def clubhouse():
    """The clubhouse behind the flight line: cream walls, a tiled gable roof,
    windows and a door on the side that faces the strip."""
    cx, cz, hx, hz, eaves, ridge = -150, -1150, 120, 200, 220, 320
    piece = Scenery("STATCLUB.POL", (cx, 0, cz), key=(cx, 100, cz))
    wall = shaded(WALL, 4, SUN, ambient=0.45)
    roof = shaded(ROOF, 4, SUN, ambient=0.35)
    x0, x1, z0, z1 = cx - hx, cx + hx, cz - hz, cz + hz
    gable = lambda z: [(x0, 0, z), (x1, 0, z), (x1, eaves, z), (cx, ridge, z), (x0, eaves, z)]
    faces = [gable(z0), gable(z1),
             [(x0, 0, z0), (x1, 0, z0), (x1, 0, z1), (x0, 0, z1)],
             [(x1, eaves, z0), (cx, ridge, z0), (cx, ridge, z1), (x1, eaves, z1)],
             [(x0, eaves, z0), (cx, ridge, z0), (cx, ridge, z1), (x0, eaves, z1)],
             [(x0, 0, z0), (x0, eaves, z0), (x0, eaves, z1), (x0, 0, z1)]]
    # the front wall in panels: wall, window, wall, door, wall, window, wall
    panels = {}
    cuts = [z0, z0 + 60, z0 + 140, z0 + 170, z0 + 230, z0 + 260, z0 + 340, z1]
    for i, (za, zb) in enumerate(zip(cuts, cuts[1:])):
        if i in (1, 5):
            bands = ((0, 90, None), (90, 170, GLASS_DARK), (170, eaves, None))
        elif i == 3:
            bands = ((0, 180, DOOR), (180, eaves, None))
        else:
            bands = ((0, eaves, None),)
        for ya, yb, colour in bands:
            faces.append([(x1, ya, za), (x1, yb, za), (x1, yb, zb), (x1, ya, zb)])
            panels[(x1, (ya + yb) / 2, (za + zb) / 2)] = colour
    piece.solid(faces, lambda n, mid: panels.get(mid) or (roof(n) if unit(n)[1] > 0.3 else wall(n)))
    # Dark fascia boards under both eaves and a window in each gable end:
    # the edges and openings that read from the flight line.
    for x, outward in ((x1, 1), (x0, -1)):
        board = box(min(x, x + 4 * outward), max(x, x + 4 * outward), eaves - 10, eaves, z0, z1)
        piece.solid(board, lambda n, mid: ROOF)
    for z, outward in ((z0, -1), (z1, 1)):
        pane = box(cx - 30, cx + 30, 120, 180, min(z, z + 3 * outward), max(z, z + 3 * outward))
        piece.solid(pane, lambda n, mid: GLASS_DARK)
    return piece


def hangar():
    """The hangar for the club's models: a round-roofed shed of sheet metal
    with its big door towards the strip, behind the pilot on the side away
    from the climb-out, so that the view following a take-off never turns
    onto it. Its door is in panels of two shades under a dark lintel, and
    its ends have a row of windows and a door."""
    cx, cz, hx, hz = -600, -1150, 150, 240
    piece = Scenery("STATHANG.POL", (cx, 0, cz), key=(cx, 100, cz))
    # Two shades of sheet metal for the walls, lit and in shade, and two
    # greys for the roof panels.
    def metal(n, mid=None):
        lit = dot(unit(n), unit(SUN)) > 0.2
        if unit(n)[1] > 0.3:
            return CONCRETE if lit else ASPHALT
        return METAL_LIGHT if lit else METAL_DARK
    x0, x1, z0, z1 = cx - hx, cx + hx, cz - hz, cz + hz
    end = lambda z: [(x0, 0, z), (x1, 0, z), (x1, 240, z), (cx + 105, 310, z), (cx, 336, z),
                     (cx - 105, 310, z), (x0, 240, z)]
    faces = [end(z0), end(z1), [(x0, 0, z0), (x1, 0, z0), (x1, 0, z1), (x0, 0, z1)],
             [(x0, 0, z0), (x0, 240, z0), (x0, 240, z1), (x0, 0, z1)]]
    outline = end(z0)[2:] + [end(z0)[0]]
    for a, b in zip(outline, outline[1:-1]):  # the roof, panel by panel
        faces.append([a, b, (b[0], b[1], z1), (a[0], a[1], z1)])
    door = {}
    panel = (z1 - z0 - 120) // 4
    cuts = [(z0, z0 + 60, None)] + [(z0 + 60 + k * panel, z0 + 60 + (k + 1) * panel, k % 2) for k in range(4)]
    cuts += [(z0 + 60 + 4 * panel, z1, None)]
    for za, zb, shade in cuts:
        bands = ((0, 200, shade), (200, 240, None)) if shade is not None else ((0, 240, None),)
        for ya, yb, panel_shade in bands:
            faces.append([(x1, ya, za), (x1, yb, za), (x1, yb, zb), (x1, ya, zb)])
            door[(x1, (ya + yb) / 2, (za + zb) / 2)] = panel_shade
    door_paint = lambda mid: METAL_LIGHT if door[mid] == 0 else ASPHALT
    piece.solid(faces, lambda n, mid: door_paint(mid) if door.get(mid) is not None else metal(n))
    # The lintel over the door and a fascia along the back eaves, dark.
    piece.solid(box(x1, x1 + 4, 200, 212, z0 + 56, z1 - 56), lambda n, mid: ASPHALT)
    piece.solid(box(x0 - 4, x0, 228, 240, z0, z1), lambda n, mid: ASPHALT)
    # In each end a row of three windows and a door for people.
    for z, outward in ((z0, -1), (z1, 1)):
        za, zb = min(z, z + 3 * outward), max(z, z + 3 * outward)
        for wx in (cx - 90, cx - 15, cx + 60):
            piece.solid(box(wx, wx + 30, 150, 190, za, zb), lambda n, mid: GLASS_DARK)
        piece.solid(box(cx + 95, cx + 135, 0, 120, za, zb), lambda n, mid: DOOR)
    return piece


TREES = [  # x, z, height, crown radius, kind
    (1900, -1700, 520, 144, "round"), (2050, -900, 640, 168, "round"), (1850, -250, 460, 120, "fir"),
    (2100, 400, 560, 156, "round"), (1950, 1200, 700, 132, "fir"), (2200, 1900, 600, 168, "round"),
    (300, -2100, 480, 120, "fir"), (-700, -1800, 560, 144, "round"), (400, 2200, 520, 132, "round"),
    (-800, 1700, 640, 120, "fir"), (-1000, 200, 520, 156, "round"), (-900, -700, 460, 120, "fir"),
]


def trees():
    out = []
    bark = shaded(EARTH + 4, 10, SUN)
    leaves = shaded(GREENS + 2, 16, SUN)
    needles = shaded(DARK_GREENS + 4, 12, SUN)
    for k, (x, z, height, r, kind) in enumerate(TREES):
        trunk_top = height // 4 if kind == "round" else height // 6
        piece = Scenery("STATTR%02d.POL" % (k + 1), (x, 0, z), key=(x, trunk_top, z))
        piece.solid(box(x - 8, x + 8, 0, trunk_top, z - 8, z + 8), bark)
        if kind == "round":
            rings = [octagon((x, z), 24, trunk_top), octagon((x, z), r, trunk_top + (height - trunk_top) * 2 // 5),
                     octagon((x, z), r * 3 // 4 // 12 * 12, trunk_top + (height - trunk_top) * 4 // 5),
                     octagon((x, z), 24, height)]
            piece.solid(loft(rings), leaves)
        else:
            mid = trunk_top + (height - trunk_top) // 2
            piece.solid(loft([octagon((x, z), r, trunk_top), octagon((x, z), 24, mid)]), needles)
            piece.solid(loft([octagon((x, z), r * 2 // 3 // 12 * 12, mid), octagon((x, z), 12, height)]), needles)
        out.append(piece)
    return out


def scenery():
    return runway_pieces() + fence_pieces() + pilot_boxes() + [windsock(), clubhouse(), hangar()] + trees()


# ---------------------------------------------------------------------------
# Flight-model files. The model moves the aircraft each frame by its net force
# divided by 2.5 and has no other memory of its velocity, so the displacement
# u of a frame (speed / FrameTime) must settle by itself: drag and lift both
# grow with u squared, and the map from one frame's u to the next stays tame
# only while their sum is small beside the thrust. Light aircraft on a short
# frame time therefore fly, and the throttle sets the displacement almost
# directly: about throttle / 2.5 units a frame.
#
# Trainer: level flight near 18 units a frame at throttle 50, lift-off near
# 60, a gentle climb at 70, a glide of 1.5 units a frame of sink at 30 and of
# 2 with the throttle closed, and still a settled speed (about 75 units a
# frame, climbing) at the full stick throttle of 200, even when the throttle
# is slammed open. Elevator and aileron steps of 50 give about 1.5 degrees of
# pitch and 2.5 degrees of roll a frame at cruise; cursor up pushes the nose
# down. The lift noses it down by itself only above throttle 100 or so.
# ---------------------------------------------------------------------------

TRAINER_FM = """\
TRAINER: a forgiving high-wing trainer.
Lines that do not start with a parameter name are comments.
Model = 0
Gravity = 9.81
Weight = 0.65
WingArea = 6
StabArea = 0.6
ElevatorArea = 1.0
AileronArea = 1.0
PitchRate = 1.6
RollRate = 1.8
YawRate = 2.0
FrameTime = 0.1
"""

# Quadcopter: thrust along its own up axis; hover at throttle 60 (weight
# force exactly 60, so the hover holds still), each step of 5 climbs or sinks
# 2 units a frame; elevator and aileron tilt it 1.5 degrees a frame per step.
HOVER_FM = """\
HOVER: a quadcopter. Thrust lifts along its own up axis, the sticks tilt it.
Hover at throttle 60; tilt it to move.
Model = 1
Gravity = 10
Weight = 6
WingArea = 10
FrameTime = 0.1
"""

# Motor glider: long wings and a light airframe (a low wing loading) let it
# fly level near 11 units a frame at throttle 30 and sink slowly with the
# throttle back; half the trainer's roll rate, and a large tailplane that
# settles the nose quickly. It lifts off at about 35 and climbs at 40.
GLIDER_FM = """\
GLIDER: a motor glider with long wings. Level at throttle 30, a slow glide below.
Model = 0
Gravity = 9.81
Weight = 0.36
WingArea = 10
StabArea = 1.2
ElevatorArea = 1.0
AileronArea = 1.0
PitchRate = 1.2
RollRate = 0.8
YawRate = 2.0
FrameTime = 0.1
"""

# Aerobatic aircraft: a small wing and a heavier airframe want speed (level
# near 22 units a frame at throttle 60); a small tailplane leaves the nose
# free, and large ailerons and elevator roll it three times and pitch it
# twice as fast as the trainer.
AEROBAT_FM = """\
AEROBAT: a small aerobatic aircraft. Fast roll, light on the elevator, little stability.
Model = 0
Gravity = 9.81
Weight = 0.8
WingArea = 5
StabArea = 0.25
ElevatorArea = 1.6
AileronArea = 2.0
PitchRate = 2.0
RollRate = 2.7
YawRate = 2.0
FrameTime = 0.1
"""

TRAINER_START = (500, 0, -450)  # on the strip, rolling towards +z past the pilot
HOVER_START = (420, 0, -150)


# ---------------------------------------------------------------------------
# Demo flight: console key codes by frame, flown with the keyboard only.
# ---------------------------------------------------------------------------

def demo_text():
    lines = ["# rcsim demo flight: take-off, a circuit with turns both ways, a pass",
             "# overhead and a landing, flown with the keyboard.",
             "# Each line: <frame> <console codes waiting at that frame>.",
             "# 100 d throttle +5, 101 e throttle -5, 0 72 / 0 80 elevator +50 / -50",
             "# (nose down / up), 0 75 / 0 77 aileron -50 / +50 (roll left / right),",
             "# 120 x / 122 z rudder +50 / -50 (yaw left / right), 27 Esc.", ""]
    for frame, comment, codes in DEMO:
        if comment:
            lines.append("# " + comment)
        lines.append("%d %s" % (frame, " ".join(str(c) for c in codes)))
    return "\n".join(lines) + "\n"


# Flown by a scripted pilot against the flight model (banked pulls for the
# turns, rudder taps to hold a line, the elevator for the height), then
# frozen here as the keys it pressed.
DEMO = [
    (30, 'take-off roll: open the throttle step by step', [100]),
    (33, None, [100]),
    (36, None, [100]),
    (39, None, [100]),
    (42, None, [100]),
    (45, None, [100]),
    (48, None, [100]),
    (51, None, [100]),
    (54, None, [100]),
    (57, None, [100]),
    (60, None, [100]),
    (63, None, [100]),
    (66, None, [100]),
    (69, 'lift-off: raise the nose and climb out', [0, 80]),
    (73, None, [0, 72]),
    (114, 'level off and ease the throttle', [101]),
    (117, None, [101]),
    (120, None, [0, 72]),
    (126, None, [0, 80, 100, 100, 0, 75, 0, 75]),
    (138, 'left turn away from the pilot onto the downwind leg', [0, 77, 0, 77, 0, 80, 0, 80]),
    (177, None, [0, 72, 0, 72]),
    (178, None, [0, 77, 0, 77]),
    (193, None, [0, 75, 0, 75, 0, 80]),
    (195, None, [0, 72, 101]),
    (198, None, [101]),
    (201, None, [122]),
    (202, None, [120]),
    (211, None, [120]),
    (212, None, [122]),
    (215, None, [0, 80]),
    (217, None, [0, 72]),
    (223, 'left turn towards the pilot', [100, 100, 0, 75, 0, 75]),
    (235, None, [0, 77, 0, 77, 0, 80, 0, 80]),
    (256, None, [0, 72, 0, 72]),
    (257, None, [0, 77, 0, 77]),
    (272, None, [0, 75, 0, 75, 0, 72]),
    (280, None, [0, 80, 101]),
    (283, None, [101]),
    (286, 'the pass overhead', [120]),
    (287, None, [122]),
    (323, 'right turn behind the flight line', [100, 100, 0, 77, 0, 77]),
    (335, None, [0, 75, 0, 75, 0, 80, 0, 80]),
    (354, None, [0, 72, 0, 72]),
    (355, None, [0, 75, 0, 75]),
    (369, None, [0, 77, 0, 77, 0, 72]),
    (373, None, [0, 80, 101]),
    (376, None, [101]),
    (379, None, [101]),
    (382, None, [120]),
    (383, None, [122, 0, 72]),
    (386, None, [0, 80]),
    (389, None, [120]),
    (390, None, [122]),
    (396, None, [120]),
    (397, None, [122]),
    (411, None, [0, 80]),
    (413, None, [0, 72]),
    (427, None, [122]),
    (428, None, [120]),
    (438, None, [0, 80]),
    (440, None, [0, 72]),
    (453, 'right turn onto the base leg, descending', [100, 100, 0, 77, 0, 77]),
    (466, None, [0, 75, 0, 75, 0, 80, 0, 80]),
    (491, None, [0, 72, 0, 72]),
    (492, None, [0, 75, 0, 75]),
    (507, None, [0, 77, 0, 77, 0, 72]),
    (512, None, [0, 80, 101]),
    (515, None, [101]),
    (518, None, [101]),
    (521, None, [101]),
    (524, 'right turn onto the final approach', [100, 0, 77, 0, 77]),
    (548, None, [0, 75, 0, 75, 0, 80, 0, 80]),
    (586, None, [0, 72, 0, 72]),
    (587, None, [0, 75, 0, 75]),
    (613, None, [0, 77, 0, 77, 0, 72]),
    (629, None, [0, 80, 120]),
    (630, 'final approach: line up with the strip', [122, 0, 72]),
    (633, None, [0, 80]),
    (634, 'throttle back and glide down to the strip', [101]),
    (637, None, [101]),
    (640, None, [101]),
    (643, None, [101]),
    (646, None, [101]),
    (677, None, [120]),
    (678, None, [122]),
    (719, None, [0, 77]),
    (723, None, [0, 75]),
    (735, None, [0, 77]),
    (739, None, [0, 75]),
    (751, None, [0, 77]),
    (755, None, [0, 75]),
    (767, None, [0, 77]),
    (771, None, [0, 75]),
    (783, None, [120]),
    (784, None, [122]),
    (790, None, [0, 77]),
    (794, None, [0, 75]),
    (806, None, [0, 77]),
    (810, None, [0, 75]),
    (822, None, [0, 77]),
    (826, None, [0, 75]),
    (840, None, [0, 80]),
    (843, None, [0, 72]),
    (847, None, [120]),
    (848, None, [122]),
    (849, None, [0, 80]),
    (852, None, [0, 72]),
    (857, None, [0, 77]),
    (861, None, [0, 75, 0, 80]),
    (864, None, [0, 72]),
    (867, 'flare', [100]),
    (870, None, [0, 80]),
    (879, None, [0, 72, 101]),
    (881, 'touch-down: throttle closed', [101]),
    (883, None, [101]),
    (885, None, [101]),
    (887, None, [101]),
    (949, 'end of the demo', [27]),
]



# ---------------------------------------------------------------------------
# Lessons: goals judged from the flight (data/README.md, "Lessons"), and the
# limbo's poles, scenery that only its lesson loads.
# ---------------------------------------------------------------------------

STRIP_AREA = "%d %d %d %d" % (RUNWAY_X - RUNWAY_HALF_WIDTH, RUNWAY_X + RUNWAY_HALF_WIDTH,
                              -RUNWAY_HALF_LENGTH, RUNWAY_HALF_LENGTH)
LIMBO_Z = -200          # across the strip, where the approach is low
LIMBO_HALF_GAP = 80
LIMBO_BAR = 250         # the bar's underside: 2.5 m


def limbo_poles():
    """Two striped poles either side of the strip with a bar between them."""
    x0, x1, z = RUNWAY_X - LIMBO_HALF_GAP, RUNWAY_X + LIMBO_HALF_GAP, LIMBO_Z
    piece = Scenery("LIMBO.POL", (RUNWAY_X, 0, z), key=(RUNWAY_X, LIMBO_BAR, z))
    red = shaded(PAINT_HUES["red"][0], PAINT_SHADES, SUN)
    white = shaded(PAINT_HUES["white"][0], PAINT_SHADES, SUN)
    for x in (x0, x1):
        for k, (y0, y1) in enumerate(((0, 100), (100, 200), (200, 300), (300, 360))):
            piece.solid(box(x - 4, x + 4, y0, y1, z - 4, z + 4), red if k % 2 else white)
    piece.solid(box(x0 + 4, x1 - 4, LIMBO_BAR, LIMBO_BAR + 6, z - 2, z + 2), red)
    return piece


LESSONS = {
    "first-take-off": """\
# Leave the strip and climb to 10 m without a crash.
title First take-off
aircraft TRAINER.POL
time 60
goal climb 1000
show Throttle up with d to 60 or more, roll down the strip, climb to 10 m
pass Ten metres up: you are flying.
fail crash Crashed: climb gently, wings level.
""",
    "circuit": """\
# Take off, fly round the pilot once and come back over the strip.
title Circuit
aircraft TRAINER.POL
ghost instructor-circuit.rpl
time 150
goal climb 300
show Take off and climb to 3 m
pass Climbing out.
goal circle 0 0 either 400
show Fly once round yourself, never nearer than 4 m
pass Round once.
fail cut You cut across: a circuit goes round the pilot, not over him.
goal reach %(strip_x)s 0 500 %(strip_z)s
show Come back over the strip, below 5 m
pass Over the strip: circuit flown.
""",
    "landing": """\
# Take off, come round and land on the strip, gently, and stop on it.
title Landing
aircraft TRAINER.POL
time 150
goal climb 300
show Take off and climb to 3 m
pass Now come round and line up with the strip.
goal land %(strip)s 4
show Touch down on the strip, sinking slowly (throttle back to 20-30)
pass Down on the strip.
fail off You touched down off the strip.
fail hard Too hard: sink slower as you touch down.
fail crash Crashed on landing: too steep and too fast.
goal rest %(strip)s
show Throttle off and roll to a stop on the strip
pass Stopped on the strip: landed.
fail off You rolled off the strip.
""",
    "figure-eight": """\
# Two circles of opposite sense, one on either side of the pilot.
title Figure eight
aircraft TRAINER.POL
time 240
goal climb 300
show Take off and climb to 3 m
pass Climbing out.
goal circle 1200 -900 left 250
show Circle left round the point far out on your right, 2.5 m clear of it
pass One circle done: now the other side, the other way.
fail cut Too tight: keep 2.5 m from the circle's centre.
goal circle 1200 900 right 250
show Circle right round the point far out on your left, 2.5 m clear of it
pass Figure eight flown.
fail cut Too tight: keep 2.5 m from the circle's centre.
""",
    "hover-box": """\
# The quadcopter: hold it inside a box in front of the pilot for 10 s.
title Hover box
aircraft HOVER.POL
time 60
goal hold 320 520 100 400 -250 -50 10
show Rise 1 to 4 m over the take-off spot and hold it there for 10 s
pass Held for 10 s.
""",
    "limbo": """\
# Take off, come round and pass under the bar between the two poles.
title Limbo
aircraft TRAINER.POL
scenery LIMBO.POL
time 150
goal climb 400
show Take off and climb to 4 m
pass Now come round and fly under the bar.
goal gate %(gate)s %(bar)d
show Fly between the poles, under the bar at 2.5 m
pass Under the bar: limbo!
fail high Over the bar: go lower and try again.
""",
}


def lesson_files():
    """Every lesson and the scenery the lessons add: name -> bytes."""
    x0, x1 = RUNWAY_X - RUNWAY_HALF_WIDTH, RUNWAY_X + RUNWAY_HALF_WIDTH
    values = {"strip": STRIP_AREA, "strip_x": "%d %d" % (x0, x1),
              "strip_z": "%d %d" % (-RUNWAY_HALF_LENGTH, RUNWAY_HALF_LENGTH),
              "gate": "%d %d %d %d" % (RUNWAY_X - LIMBO_HALF_GAP, LIMBO_Z, RUNWAY_X + LIMBO_HALF_GAP, LIMBO_Z),
              "bar": LIMBO_BAR}
    files = {"lessons/%s.lesson" % name: (text % values).encode() for name, text in LESSONS.items()}
    poles = limbo_poles()
    files["lessons/" + poles.name] = poles.mesh.pol_text(poles.position).encode()
    return files


# ---------------------------------------------------------------------------
# A second flying site: a clearing in a forest, ringed by tall firs, under a
# cloudier sky with wooded hills on the horizon. It is a whole world of its
# own in sites/clearing/ (rcsim --site clearing): the same palette and
# aircraft, its own pictures and scenery.
# ---------------------------------------------------------------------------

def clearing_trees():
    """Tall firs and a few broad trees in a ring round the clearing, the
    strip running down its middle, placed by a seeded generator."""
    rng = random.Random(4242)
    out = []
    needles = shaded(DARK_GREENS + 4, 12, SUN)
    leaves = shaded(GREENS + 2, 16, SUN)
    bark = shaded(EARTH + 4, 10, SUN)
    count = 30
    for k in range(count):
        angle = 2 * math.pi * (k + rng.uniform(-0.3, 0.3)) / count
        radius = rng.uniform(1900, 2500)
        x, z = int(radius * math.cos(angle)), int(radius * math.sin(angle))
        height = rng.choice((780, 860, 940, 1020))
        kind = "fir" if rng.random() < 0.75 else "round"
        r = 144 if kind == "fir" else 180
        trunk_top = height // 6 if kind == "fir" else height // 4
        piece = Scenery("STATCT%02d.POL" % (k + 1), (x, 0, z), key=(x, trunk_top, z))
        piece.solid(box(x - 10, x + 10, 0, trunk_top, z - 10, z + 10), bark)
        if kind == "fir":
            third = (height - trunk_top) // 3
            piece.solid(loft([octagon((x, z), r, trunk_top), octagon((x, z), 48, trunk_top + third)]), needles)
            piece.solid(loft([octagon((x, z), r * 3 // 4 // 12 * 12, trunk_top + third),
                              octagon((x, z), 36, trunk_top + 2 * third)]), needles)
            piece.solid(loft([octagon((x, z), r // 2 // 12 * 12, trunk_top + 2 * third),
                              octagon((x, z), 12, height)]), needles)
        else:
            rings = [octagon((x, z), 24, trunk_top), octagon((x, z), r, trunk_top + (height - trunk_top) * 2 // 5),
                     octagon((x, z), r * 3 // 4 // 12 * 12, trunk_top + (height - trunk_top) * 4 // 5),
                     octagon((x, z), 24, height)]
            piece.solid(loft(rings), leaves)
        out.append(piece)
    return out


def clearing_shed():
    """A small timber shed behind the pilot, its door facing the strip."""
    x0, x1, z0, z1 = -700, -560, -140, 60
    piece = Scenery("STATCSHD.POL", (-630, 0, -40), key=(x0, 90, z1))
    wood = shaded(EARTH + 14, 12, SUN)
    roof = shaded(EARTH + 2, 8, SUN)
    piece.solid(box(x0, x1, 0, 110, z0, z1), wood)
    piece.solid(box(x1, x1 + 2, 0, 80, -60, -10), flat(DOOR))
    piece.solid(loft([[(x0 - 8, 110, z0 - 8), (x1 + 8, 110, z0 - 8), (x1 + 8, 116, z0 - 8), (x0 - 8, 116, z0 - 8)],
                      [(x0 - 8, 110, z1 + 8), (x1 + 8, 110, z1 + 8), (x1 + 8, 116, z1 + 8), (x0 - 8, 116, z1 + 8)]]),
                roof)
    return piece


def clearing_scenery():
    return runway_pieces() + [windsock(), clearing_shed()] + clearing_trees()


def site_files(name, pal, sky, mountains, pieces):
    """A site's whole world: the palette, its pictures and scenery, the
    aircraft and a demo flight."""
    folder = "sites/%s/" % name
    files = {folder + "qorvan.pal": palette_bytes(pal), folder + "sky.bmp": bmp_bytes(sky, pal),
             folder + "mount.bmp": bmp_bytes(mountains, pal), folder + "demo.rpl": demo_text().encode()}
    for model, (mesh, start, fm) in aircraft().items():
        files[folder + model + ".POL"] = mesh.pol_text(start, scale=(1, 1, 1)).encode()
        files[folder + model + ".FM"] = fm.encode()
    for piece in pieces:
        files[folder + piece.name] = piece.mesh.pol_text(piece.position).encode()
    return files


# ---------------------------------------------------------------------------
# Writing and checking.
# ---------------------------------------------------------------------------

def aircraft():
    """Every bundled aircraft: name -> (model, start, flight-model file)."""
    return {"TRAINER": (build_trainer(), TRAINER_START, TRAINER_FM), "HOVER": (build_hover(), HOVER_START, HOVER_FM),
            "GLIDER": (build_glider(), TRAINER_START, GLIDER_FM),
            "AEROBAT": (build_aerobat(), TRAINER_START, AEROBAT_FM)}


def bundled_files():
    """Every bundled file: name -> bytes."""
    pal = build_palette()
    files = {
        "qorvan.pal": palette_bytes(pal),
        "sky.bmp": bmp_bytes(sky_rows(), pal),
        "mount.bmp": bmp_bytes(mountain_rows(), pal),
        "demo.rpl": demo_text().encode(),
    }
    for model, (mesh, start, fm) in aircraft().items():
        files[model + ".POL"] = mesh.pol_text(start, scale=(1, 1, 1)).encode()
        files[model + ".FM"] = fm.encode()
    files.update(site_files("clearing", pal, sky_rows(seed=7, cover=0.45), mountain_rows(seed=31, snowy=False),
                            clearing_scenery()))
    files.update(lesson_files())
    for piece in scenery():
        assert piece.name not in files
        files[piece.name] = piece.mesh.pol_text(piece.position).encode()
    for name, data in files.items():
        if name.endswith(".POL"):
            assert all(len(line) <= 126 for line in data.decode().split("\n")), name
    return files


def write_files(folder):
    os.makedirs(folder, exist_ok=True)
    for name, data in sorted(bundled_files().items()):
        os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def check_files(folder):
    """Regenerates into a scratch folder and compares with folder."""
    with tempfile.TemporaryDirectory() as scratch:
        write_files(scratch)
        names = sorted(os.path.relpath(os.path.join(top, n), scratch)
                       for top, _, files in os.walk(scratch) for n in files)
        different = [n for n in names
                     if not os.path.isfile(os.path.join(folder, n))
                     or not filecmp.cmp(os.path.join(scratch, n), os.path.join(folder, n), shallow=False)]
    for n in different:
        print("%s: differs from what tools/gen_world.py writes" % os.path.join(folder, n))
    if not different:
        print("%d bundled files match the generator" % len(names))
    return not different


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Writes the bundled world of rcsim.")
    parser.add_argument("--out", default=os.path.join(here, "..", "data"), help="folder to write (default: data/)")
    parser.add_argument("--check", metavar="DIR", help="compare DIR with a fresh build instead of writing")
    args = parser.parse_args()
    if args.check:
        return 0 if check_files(args.check) else 1
    write_files(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
