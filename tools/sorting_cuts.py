"""Cutting a model's faces so that the renderer's face order holds.

The renderer draws far faces first, by each face's farthest corner, so a
long face next to a short one of another part can be drawn too early or
too late: a high wing across a fuselage shows the fuselage through it. Cut
where the one part's faces cross the planes of the other's (the wing at
the fuselage's sides), the pieces sort as they lie. Every face of the part
that such a plane crosses is cut, so that the part stays closed.
"""

import check_model
import face_geometry as fg
import painter_order

MOST_ROUNDS = 6
CROSSING = 0.5  # model units a corner must lie off a plane for the plane to cross its face


def _side(plane, p):
    n, offset = plane
    return fg.dot(n, p) - offset


def _cut(corners, points, plane, vertex_at):
    """The two pieces of a face cut by plane, as corner lists, or None when
    the plane does not cross it; new corners are rounded to whole units."""
    sides = [_side(plane, points[i]) for i in corners]
    if max(sides) <= CROSSING or min(sides) >= -CROSSING:
        return None
    front, back = [], []
    for k, i in enumerate(corners):
        j = corners[(k + 1) % len(corners)]
        a, b = sides[k], sides[(k + 1) % len(corners)]
        (front if a >= 0 else back).append(i)
        if (a > 0 > b) or (a < 0 < b):
            t = a / (a - b)
            spot = tuple(int(round(c)) for c in fg.add(points[i], fg.mul(t, fg.sub(points[j], points[i]))))
            cut = vertex_at(spot)
            for piece in (front, back):
                if not piece or piece[-1] != cut:
                    piece.append(cut)
    return [p for p in (front, back) if len(p) >= 3]


def _drawable_turn(corners, vertices):
    """The corners from a first corner at which the renderer's facing test
    reads the face right, or None when the piece is not drawable."""
    for k in range(len(corners)):
        turned = corners[k:] + corners[:k]
        if fg.drawable([tuple(float(c) for c in vertices[i]) for i in turned]):
            return turned
    return None


def _edge_planes(model, face):
    """The planes through a face's edges, upright on the face."""
    points = [tuple(float(c) for c in model.vertices[i]) for i in face.corners]
    n = fg.unit_normal(points)
    out = []
    for a, b in zip(points, points[1:] + points[:1]):
        across = fg.cross(fg.sub(b, a), n) if n else None
        if across and fg.length(across) > 0:
            across = fg.mul(1.0 / fg.length(across), across)
            out.append((across, fg.dot(across, a)))
    return out


def _plane(model, face):
    points = [tuple(float(c) for c in model.vertices[i]) for i in face.corners]
    n = fg.unit_normal(points)
    return None if n is None else (n, fg.dot(n, points[0]))


def split_for_sorting(model, check_distance):
    """Cuts the model's faces in place until the painter's-order check
    finds nothing, or no cut helps; returns (faces cut, faults left)."""
    cuts = 0
    for _ in range(MOST_ROUNDS):
        points = model.vertices
        faults = _faults(model, check_distance)
        if not faults:
            return cuts, 0
        part_of = {}
        for k, part in enumerate(check_model.parts(model)):
            part_of.update({f: k for f in part})
        before = len(model.faces)
        # First where one part's faces cross the planes of another's faces;
        # then, for faces that lie one over the other, along each other's edges.
        for planes_of in (lambda face: [_plane(model, face)], lambda face: _edge_planes(model, face)):
            planes = set()  # (part to cut, plane)
            for top, hidden, _, _, _ in faults:
                if part_of[top] == part_of[hidden]:
                    continue
                for f, g in ((top, hidden), (hidden, top)):
                    for plane in planes_of(model.faces[g]):
                        if plane and _cut(model.faces[f].corners, points, plane, lambda spot: -1):
                            planes.add((part_of[f], tuple(round(c, 9) for c in plane[0]), round(plane[1], 9)))
            for part, n, offset in sorted(planes):
                _cut_part(model, part_of, part, (n, offset))
            if len(model.faces) > before:
                break
        if len(model.faces) == before:
            return cuts, len(faults)
        cuts += len(model.faces) - before
    return cuts, len(_faults(model, check_distance))


def _faults(model, check_distance):
    """The faults of the order that the model checker counts."""
    found = painter_order.sorting_faults(model.vertices, [f.corners for f in model.faces],
                                         check_distance(model.vertices))
    return [fault for fault in found if fault[4] >= painter_order.LEAST_SHARE]


def _cut_part(model, part_of, part, plane):
    spots = {model.vertices[i]: i for f, k in part_of.items() if k == part for i in model.faces[f].corners}

    def vertex_at(spot):
        if spot not in spots:
            spots[spot] = len(model.vertices)
            model.vertices.append(spot)
        return spots[spot]

    faces = []
    for f, face in enumerate(model.faces):
        if part_of.get(f) != part:
            faces.append((face, part_of.get(f)))
            continue
        pieces = [_drawable_turn(p, model.vertices) for p in _cut(face.corners, model.vertices, plane, vertex_at) or []]
        for corners in pieces if pieces and all(pieces) else [face.corners]:
            faces.append((type(face)(corners, face.colour), part))
    model.faces = [face for face, _ in faces]
    part_of.clear()
    part_of.update({f: k for f, (_, k) in enumerate(faces)})
