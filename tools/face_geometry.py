"""Geometry of model faces: what makes a face one that rcsim draws right, and
how a face that is not is cut into faces that are.

The renderer draws a face when its first, second and last corners run
clockwise on the screen, and it has no depth buffer: a face must be flat
and convex, and it is seen only from the side from which its corners run
clockwise. Corner lists here run in the order given; normal() is the
right-hand (counter-clockwise) normal, so a face is seen from -normal().
"""

import math

FLAT_TOLERANCE = 0.05  # model units a corner may stand off its face's plane
TURN_TOLERANCE = 1e-9


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def mul(k, a):
    return (k * a[0], k * a[1], k * a[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def centre(points):
    return mul(1.0 / len(points), (sum(p[0] for p in points), sum(p[1] for p in points), sum(p[2] for p in points)))


def normal(points):
    """Newell's normal: right-handed about the corner order, as long as
    twice the area, and sound for concave and bent faces too."""
    n = (0.0, 0.0, 0.0)
    for a, b in zip(points, points[1:] + points[:1]):
        n = add(n, cross(a, b))
    return n


def unit_normal(points):
    n = normal(points)
    size = length(n)
    return None if size == 0 else mul(1.0 / size, n)


def distinct_count(points):
    return len(set(points))


def is_flat(points, n=None):
    n = n or unit_normal(points)
    middle = centre(points)
    return all(abs(dot(sub(p, middle), n)) <= FLAT_TOLERANCE for p in points)


def _turns(points, n):
    count = len(points)
    for k in range(count):
        a, b, c = points[k], points[(k + 1) % count], points[(k + 2) % count]
        yield dot(cross(sub(b, a), sub(c, b)), n)


def is_convex(points, n=None):
    """Every corner turns the same way (straight corners allowed) and the
    outline goes round once."""
    n = n or unit_normal(points)
    if any(t < -TURN_TOLERANCE for t in _turns(points, n)):
        return False
    total = 0.0
    count = len(points)
    for k in range(count):
        a, b, c = points[k - 1], points[k], points[(k + 1) % count]
        e1, e2 = sub(b, a), sub(c, b)
        if length(e1) and length(e2):
            total += math.atan2(dot(cross(e1, e2), n), dot(e1, e2))
    return abs(total - 2 * math.pi) < 1.0  # once round, not twice as a star is


def deciding_corners_agree(points, n=None):
    """The renderer's facing test reads the first, second and last corners
    only: they must turn the way the whole face does, not lie on one line."""
    n = n or unit_normal(points)
    turn = cross(sub(points[1], points[0]), sub(points[-1], points[0]))
    return dot(turn, n) > TURN_TOLERANCE * max(1.0, length(turn))


def drawable(points):
    """Flat, convex, of 3 to 8 distinct corners, and drawn from the right side."""
    if not 3 <= len(points) <= 8 or distinct_count(points) != len(points):
        return False
    n = unit_normal(points)
    return n is not None and is_flat(points, n) and is_convex(points, n) and deciding_corners_agree(points, n)


# ---------------------------------------------------------------------------
# Cutting a face into drawable faces.
# ---------------------------------------------------------------------------

def _without_repeats(order, points):
    out = []
    for i in order:
        if not out or points[out[-1]] != points[i]:
            out.append(i)
    while len(out) > 1 and points[out[0]] == points[out[-1]]:
        out.pop()
    return out


def _straight(a, b, c):
    return length(cross(sub(b, a), sub(c, b))) <= TURN_TOLERANCE * max(1.0, length(sub(c, a)) ** 2)


def _without_straight_corners(order, points, n):
    """The outline without corners that lie on the line of their
    neighbours, in passes along it that each take every such corner."""
    order = list(order)
    changed = True
    while changed and len(order) > 3:
        kept = []
        for k, i in enumerate(order):
            before = points[kept[-1]] if kept else points[order[k - 1]]
            if not _straight(before, points[i], points[order[(k + 1) % len(order)]]) or len(order) - k + len(kept) <= 3:
                kept.append(i)
        changed = len(kept) < len(order)
        order = kept
    return order


def _plane_coordinates(points, n):
    """2D coordinates in the face's plane, counter-clockwise staying so."""
    helper = (1.0, 0.0, 0.0) if abs(n[0]) < 0.9 else (0.0, 1.0, 0.0)
    u = cross(helper, n)
    u = mul(1.0 / length(u), u)
    v = cross(n, u)
    return {i: (dot(p, u), dot(p, v)) for i, p in enumerate(points)}


def _cross2(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def _ear_clip(order, flat):
    """Triangles of a simple counter-clockwise outline; an outline that
    crosses itself is still cut into triangles, by its best corners. The
    search for the next ear goes on from the last one, and only corners
    that turn inward can lie inside an ear."""
    order = list(order)
    triangles = []
    k = 0
    while len(order) > 3:
        count = len(order)
        reflex = [p for j, p in enumerate(order)
                  if _cross2(flat[order[j - 1]], flat[p], flat[order[(j + 1) % count]]) <= 0]
        best = None
        for step in range(count):
            at = (k + step) % count
            a, b, c = order[at - 1], order[at], order[(at + 1) % count]
            if _cross2(flat[a], flat[b], flat[c]) <= 0:
                continue
            inside = any(_cross2(flat[a], flat[b], flat[p]) >= 0 and _cross2(flat[b], flat[c], flat[p]) >= 0
                         and _cross2(flat[c], flat[a], flat[p]) >= 0
                         for p in reflex if p not in (a, b, c) and flat[p] not in (flat[a], flat[b], flat[c]))
            if not inside:
                best = at
                break
            if best is None:
                best = at
        if best is None:
            best = k % count
        a, b, c = order[best - 1], order[best], order[(best + 1) % count]
        triangles.append([a, b, c])
        del order[best]
        k = max(0, best - 1)
    triangles.append(order)
    return triangles


def _strictly_convex(order, flat):
    count = len(order)
    return all(_cross2(flat[order[k - 1]], flat[order[k]], flat[order[(k + 1) % count]]) > 1e-9
               for k in range(count))


def _merge(pieces, flat, points, most):
    """Joins neighbouring pieces across their shared edge while the result
    stays convex, flat and within the corner limit."""
    pieces = {k: p for k, p in enumerate(pieces)}
    owner = {}  # directed edge -> the piece it runs along
    for k, p in pieces.items():
        for a, b in zip(p, p[1:] + p[:1]):
            owner[(a, b)] = k
    work = list(pieces)
    while work:
        k = work.pop()
        if k not in pieces:
            continue
        p = pieces[k]
        for a, b in zip(p, p[1:] + p[:1]):
            other = owner.get((b, a))
            if other is None or other == k or other not in pieces:
                continue
            joined = _join(p, pieces[other])
            if (joined and len(joined) <= most and _strictly_convex(joined, flat)
                    and is_flat([points[i] for i in joined])):
                del pieces[other]
                pieces[k] = joined
                for x, y in zip(joined, joined[1:] + joined[:1]):
                    owner[(x, y)] = k
                work.append(k)
                break
    return [pieces[k] for k in sorted(pieces)]


def _join(p, q):
    """The outline of two counter-clockwise pieces that share an edge, or None."""
    for a in range(len(p)):
        x, y = p[a], p[(a + 1) % len(p)]
        for b in range(len(q)):
            if q[b] == y and q[(b + 1) % len(q)] == x:
                rest_q = [q[(b + 1 + k) % len(q)] for k in range(1, len(q) - 1)]
                return p[:a + 1] + rest_q + p[a + 1:]
    return None


def _starting_at_a_deciding_corner(order, points):
    for k in range(len(order)):
        turned = order[k:] + order[:k]
        if deciding_corners_agree([points[i] for i in turned]):
            return turned
    return order


def _one_round(order, points):
    """An outline listed round several times over, once."""
    for period in range(3, len(order) // 2 + 1):
        if all(points[order[i]] == points[order[i % period]] for i in range(len(order))):
            return order[:period]
    return order


def split_face(points, most=8):
    """Drawable faces covering the face through points (counter-clockwise
    from the side it is seen from), as lists of positions into points. A
    drawable face comes back unchanged; a face of no area comes back as []."""
    order = _one_round(_without_repeats(range(len(points)), points), points)
    if len(order) < 3:
        return []
    corners = [points[i] for i in order]
    if drawable(corners) and len(order) == len(points):
        return [order]
    n = unit_normal(corners)
    if n is None:
        return []
    order = _without_straight_corners(order, points, n)
    flat = _plane_coordinates(points, n)
    if len(order) > most and _strictly_convex(order, flat) and is_flat([points[i] for i in order]):
        # A flat convex outline: a fan of pieces from its first corner, each sharing an edge with the next.
        pieces = [[order[0]] + order[k:k + most - 1] for k in range(1, len(order) - 1, most - 2)]
        pieces = [p for p in pieces if len(p) >= 3]
    else:
        pieces = _merge(_ear_clip(order, flat), flat, points, most)
    out = []
    for piece in pieces:
        piece_normal = unit_normal([points[i] for i in piece])
        if piece_normal is not None and dot(piece_normal, n) > 0:  # a lobe of an outline that crosses itself may not
            out.append(_starting_at_a_deciding_corner(piece, points))
    return out


# ---------------------------------------------------------------------------
# Closed parts: which side of a face is outside.
# ---------------------------------------------------------------------------

_RAYS = ((0.5773, 0.6071, 0.5461), (-0.4163, 0.7329, -0.5381), (0.6917, -0.3119, -0.6514))


def _inside_outline(outline, x, y):
    """Even-odd test of a point against an outline in a plane, sound for
    concave outlines too."""
    inside = False
    for k in range(len(outline)):
        (x1, y1), (x2, y2) = outline[k - 1], outline[k]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


class RayIndex:
    """The faces of a surface (corner lists) seen along each ray: their
    outlines across the ray's direction, filed by the cells of a grid, so
    that a ray meets only the faces of its own cell."""

    def __init__(self, faces):
        self.planes = []
        for corners in faces:
            n = normal(corners)
            self.planes.append((n, dot(n, corners[0])))
        self.faces = faces
        self.grids = [None] * len(_RAYS)  # each made when first needed

    def _grid(self, faces, ray):
        n = mul(1.0 / length(ray), ray)
        helper = (1.0, 0.0, 0.0) if abs(n[0]) < 0.9 else (0.0, 1.0, 0.0)
        u = cross(helper, n)
        u = mul(1.0 / length(u), u)
        v = cross(n, u)
        outlines = [[(dot(p, u), dot(p, v)) for p in corners] for corners in faces]
        low_u = min(x for o in outlines for x, _ in o)
        low_v = min(y for o in outlines for _, y in o)
        side = max(1, int(2 * math.sqrt(len(faces))))
        size_u = (max(x for o in outlines for x, _ in o) - low_u) / side or 1.0
        size_v = (max(y for o in outlines for _, y in o) - low_v) / side or 1.0
        cells = {}
        for f, outline in enumerate(outlines):
            xs, ys = [x for x, _ in outline], [y for _, y in outline]
            for i in range(int((min(xs) - low_u) / size_u), int((max(xs) - low_u) / size_u) + 1):
                for j in range(int((min(ys) - low_v) / size_v), int((max(ys) - low_v) / size_v) + 1):
                    cells.setdefault((i, j), []).append(f)
        return ray, u, v, low_u, low_v, size_u, size_v, cells, outlines

    def _crossings(self, p, grid):
        ray, u, v, low_u, low_v, size_u, size_v, cells, outlines = grid
        x, y = dot(p, u), dot(p, v)
        count = 0
        for f in cells.get((math.floor((x - low_u) / size_u), math.floor((y - low_v) / size_v)), ()):
            n, offset = self.planes[f]
            along = dot(n, ray)
            if abs(along) < 1e-12:
                continue
            if (offset - dot(n, p)) / along > 0 and _inside_outline(outlines[f], x, y):
                count += 1
        return count

    def _parity(self, p, k):
        if self.grids[k] is None:
            self.grids[k] = self._grid(self.faces, _RAYS[k])
        return self._crossings(p, self.grids[k]) % 2

    def inside(self, p):
        """Whether p lies inside the closed surface, by the parity of
        crossings along three rays, the majority deciding so that a ray
        grazing an edge cannot: the third is cast only when the first two
        disagree."""
        first = self._parity(p, 0)
        return bool(first) if first == self._parity(p, 1) else bool(self._parity(p, 2))


def turned_inward(faces):
    """Of a surface in which every edge joins exactly two faces (corner
    lists by key), the keys of the faces that show from inside: the faces'
    turns are carried from neighbour to neighbour across their shared
    edges, and the enclosed volume tells which way round is outward (seen
    from outside, corners run clockwise). None for any other surface."""
    edges = {}
    for key, corners in faces.items():
        for a, b in zip(corners, corners[1:] + corners[:1]):
            if a != b:
                edges.setdefault((min(a, b), max(a, b)), []).append((key, a < b))
    if any(len(meeting) != 2 for meeting in edges.values()):
        return None
    neighbours = {key: [] for key in faces}
    for (f, f_up), (g, g_up) in edges.values():
        neighbours[f].append((g, f_up == g_up))  # running the same way along the edge: turned against each other
        neighbours[g].append((f, f_up == g_up))
    turned, inward = {}, set()
    for seed in faces:
        if seed in turned:
            continue
        turned[seed] = False
        piece, stack = [seed], [seed]
        while stack:
            f = stack.pop()
            for g, against in neighbours[f]:
                if g not in turned:
                    turned[g] = turned[f] != against
                    piece.append(g)
                    stack.append(g)
                elif turned[g] != (turned[f] != against):
                    return None  # a surface with no inside and outside
        volume = 0.0
        for f in piece:
            c = faces[f][::-1] if turned[f] else faces[f]
            volume += sum(dot(c[0], cross(c[k], c[k + 1])) for k in range(1, len(c) - 1))
        if volume == 0:
            return None
        inward |= {f for f in piece if turned[f] == (volume < 0)}
    return inward


def _line_key(a, b):
    """The line through a and b, the same for every segment along it, and
    where a and b lie on it."""
    d = sub(b, a)
    d = mul(1.0 / length(d), d)
    if next(c for c in d if abs(c) > 1e-9) < 0:
        d = mul(-1.0, d)
    foot = sub(a, mul(dot(a, d), d))
    return tuple(round(c, 5) for c in d) + tuple(round(c, 3) for c in foot), dot(a, d), dot(b, d)


def _covered(span, others):
    """Whether the spans in others cover span from end to end."""
    reach = span[0]
    for t0, t1 in sorted(others):
        if t0 > reach + 1e-6:
            break
        reach = max(reach, t1)
    return reach >= span[1] - 1e-6


def open_edges(faces):
    """Edges of the surface made of faces (corner lists) that no other face
    meets, not even in pieces (a T-junction closes a surface too)."""
    count = {}
    for corners in faces:
        for a, b in zip(corners, corners[1:] + corners[:1]):
            if a != b:
                key = (min(a, b), max(a, b))
                count[key] = count.get(key, 0) + 1
    single = [e for e, n in count.items() if n == 1]
    lines = {}
    for edge in single:
        key, t0, t1 = _line_key(*edge)
        lines.setdefault(key, []).append((min(t0, t1), max(t0, t1), edge))
    out = []
    for spans in lines.values():
        for k, (t0, t1, edge) in enumerate(spans):
            if not _covered((t0, t1), [(u0, u1) for j, (u0, u1, _) in enumerate(spans) if j != k]):
                out.append(edge)
    return out
