"""What the renderer's face order gets wrong, view by view.

The renderer has no depth buffer. Each frame it draws the faces that turn
clockwise on the screen (judged by their first, second and last corners)
from far to near, by the eye depth of each face's farthest corner, faces of
equal depth in the order the model file lists them. A model whose faces
that order paints wrongly shows a face through another from some side.

Each view here is drawn twice into a small picture of face numbers: once
in that order, and once with a depth buffer, as the eye would see it. A
pixel where the two differ, and where the face painted last lies clearly
behind the face that should show, is a fault of the order. Needs numpy.
"""

import math

import face_geometry as fg

PICTURE = 160          # pixels across the picture of one view
SCREEN_LENS = 320.0    # the screen's pixels per unit of sideways offset per unit of distance, at the viewer's zoom
DEPTH_MARGIN = 0.5     # model units by which the face painted on top must lie behind
LEAST_PIXELS = 3       # screen pixels: smaller overlaps are left to the rounding of the edges
# A fault that covers less of the model's picture than this is a glint at
# an edge (a strut through a wing's edge): told apart from the faults that
# show one part through another.
LEAST_SHARE = 0.02
TURNTABLE_VIEWS = 12   # the model viewer's whole turn, seen a little from above
TURNTABLE_TILT = 20.0  # degrees, as the viewer starts
SPHERE_VIEWS = 26      # directions all round, at flight distances
FLIGHT_DISTANCES = (400.0, 1200.0)


class View:
    def __init__(self, name, forward, distance):
        self.name, self.forward, self.distance = name, forward, distance


def views(radius, turntable_distance):
    """The turntable's views, then a sphere of directions at flight
    distances (each at least as far as the viewer would stand)."""
    out = []
    tilt = math.radians(TURNTABLE_TILT)
    for k in range(TURNTABLE_VIEWS):
        yaw = 2 * math.pi * k / TURNTABLE_VIEWS
        # The eye looks at the model from in front of it and a little above.
        forward = (math.sin(yaw) * math.cos(tilt), -math.sin(tilt), -math.cos(yaw) * math.cos(tilt))
        # Named as the viewer's --frames 12 --dump-frames pictures are numbered.
        out.append(View("in turntable frame %d" % k, forward, turntable_distance))
    golden = math.pi * (3 - math.sqrt(5))
    for distance in FLIGHT_DISTANCES:
        for k in range(SPHERE_VIEWS):
            y = 1 - 2 * (k + 0.5) / SPHERE_VIEWS
            r = math.sqrt(1 - y * y)
            forward = (r * math.cos(golden * k), y, r * math.sin(golden * k))
            out.append(View("from %s at %.0f units" % (_compass(forward), max(distance, turntable_distance)),
                            forward, max(distance, turntable_distance)))
    return out


def _compass(forward):
    """Where the eye stands, seen from the model: the direction it looks
    from, in the model's axes (+z ahead of the nose, +x left, +y up)."""
    eye = fg.mul(-1.0, forward)
    parts = []
    for axis, (plus, minus) in enumerate((("left", "right"), ("above", "below"), ("ahead", "behind"))):
        if abs(eye[axis]) > 0.35:
            parts.append(plus if eye[axis] > 0 else minus)
    return "-".join(parts) or "around"


def _eye_frame(forward):
    f = fg.mul(1.0 / fg.length(forward), forward)
    helper = (0.0, 1.0, 0.0) if abs(f[1]) < 0.95 else (1.0, 0.0, 0.0)
    right = fg.cross(f, helper)
    right = fg.mul(1.0 / fg.length(right), right)
    up = fg.cross(right, f)
    return right, up, f


def faults(points, faces, view, middle, np, pictures=None):
    """{(face painted on top, face it hides): (screen pixels, share of the
    model's picture)} for one view; faces
    are corner lists (vertex numbers, clockwise from outside). pictures, a
    dict, is given the two pictures of face numbers (-1: no face)."""
    right, up, f = _eye_frame(view.forward)
    eye_points = []
    for p in points:
        d = fg.sub(p, middle)
        # Eye space: x right, y up, z towards the eye (the model lies at negative z).
        eye_points.append((fg.dot(d, right), fg.dot(d, up), fg.dot(d, f) * -1.0 - view.distance))
    e = np.array(eye_points)
    depth = -e[:, 2]
    if depth.min() <= 1.0:
        return {}
    sx, sy = e[:, 0] / depth, e[:, 1] / depth
    half = max(np.abs(sx).max(), np.abs(sy).max()) * 1.02 or 1.0
    scale = PICTURE / (2 * half)
    px, py = (sx + half) * scale, (half - sy) * scale
    order = []
    for k, corners in enumerate(faces):
        a, b, c = corners[0], corners[1], corners[-1]
        # Clockwise on the screen (y down) is a positive turn.
        turn = (px[b] - px[a]) * (py[c] - py[a]) - (py[b] - py[a]) * (px[c] - px[a])
        if turn > 0:
            order.append((depth[corners].max(), k))
    order.sort(key=lambda item: -item[0])  # farthest first; Python's sort keeps equal ones in file order
    painted = np.full((PICTURE, PICTURE), -1, dtype=np.int64)
    nearest = np.full((PICTURE, PICTURE), np.inf)
    reference = np.full((PICTURE, PICTURE), -1, dtype=np.int64)
    depth_of = {}
    centres_x, centres_y = np.meshgrid(np.arange(PICTURE) + 0.5, np.arange(PICTURE) + 0.5)
    for _, k in order:
        corners = faces[k]
        xs, ys = px[corners], py[corners]
        x0, x1 = max(0, int(xs.min())), min(PICTURE, int(xs.max()) + 1)
        y0, y1 = max(0, int(ys.min())), min(PICTURE, int(ys.max()) + 1)
        if x0 >= x1 or y0 >= y1:
            continue
        cx, cy = centres_x[y0:y1, x0:x1], centres_y[y0:y1, x0:x1]
        inside = np.ones(cx.shape, dtype=bool)
        for i in range(len(corners)):
            ax, ay, bx, by = xs[i - 1], ys[i - 1], xs[i], ys[i]
            inside &= (bx - ax) * (cy - ay) - (by - ay) * (cx - ax) >= 0
        if not inside.any():
            continue
        # Depth along each pixel's ray, from the face's plane in eye space.
        n = np.cross(e[corners[1]] - e[corners[0]], e[corners[-1]] - e[corners[0]])
        rays = np.stack([(cx / scale - half), (half - cy / scale), -np.ones(cx.shape)], axis=-1)
        along = rays @ n
        with np.errstate(divide="ignore", invalid="ignore"):
            z = np.where(np.abs(along) > 1e-12, (e[corners[0]] @ n) / along, np.inf)
        z = np.where(inside, z, np.inf)
        depth_of[k] = (y0, x0, z)
        window = painted[y0:y1, x0:x1]
        window[inside] = k
        closer = z < nearest[y0:y1, x0:x1]
        nearest[y0:y1, x0:x1] = np.where(closer, z, nearest[y0:y1, x0:x1])
        reference[y0:y1, x0:x1] = np.where(closer, k, reference[y0:y1, x0:x1])
    if pictures is not None:
        pictures.update(painted=painted, reference=reference)
    wrong = (painted != reference) & (painted >= 0) & (reference >= 0)
    out = {}
    for y, x in zip(*np.nonzero(wrong)):
        top, hidden = int(painted[y, x]), int(reference[y, x])
        ty, tx, tz = depth_of[top]
        if tz[y - ty, x - tx] > nearest[y, x] * (1 + 1e-9) + DEPTH_MARGIN:
            out[(top, hidden)] = out.get((top, hidden), 0) + 1
    on_screen = (SCREEN_LENS / scale) ** 2  # screen pixels per pixel of the picture at the view's distance
    shown = int((reference >= 0).sum())
    return {pair: (round(n * on_screen), n / shown) for pair, n in out.items() if n * on_screen >= LEAST_PIXELS}


def sorting_faults(points, faces, turntable_distance):
    """[(face painted on top, face it hides, view name, screen pixels, share
    of the model's picture)], the worst view of each pair of faces, in face
    order."""
    import numpy as np
    lo = [min(p[a] for p in points) for a in range(3)]
    hi = [max(p[a] for p in points) for a in range(3)]
    middle = tuple((l + h) / 2 for l, h in zip(lo, hi))
    radius = max(fg.length(fg.sub(p, middle)) for p in points) or 1.0
    worst = {}
    for view in views(radius, turntable_distance):
        for pair, (pixels, share) in faults(points, faces, view, middle, np).items():
            if pair not in worst or share > worst[pair][2]:
                worst[pair] = (view.name, pixels, share)
    return sorted((top, hidden, name, pixels, share) for (top, hidden), (name, pixels, share) in worst.items())
