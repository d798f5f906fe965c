"""Polygon model files (.POL), read by the same rules as rcsim's loaders and
written in the form the bundled world uses:

    N                 vertex count
    x,y,z             N vertex lines
    F                 face count
    n,colour          per face: corner count (1 to 8) and palette index,
    i0,i1,...           then its corners as vertex numbers
    x,y,z             where the object stands
    sx,sy,sz          aircraft only, optional: scale factors

A file that rcsim would refuse is refused here with the same line.
"""

import os
import re

from model_text import Refusal, read_bytes

MAX_LINE_CHARS = 126
# 32767 vertices and faces of 8 corners, in lines of at most 126 characters
MAX_FILE_BYTES = (1 + 32767 + 1 + 2 * 32767 + 2) * (MAX_LINE_CHARS + 2)
MAX_CORNERS = 8
INT16 = (-32768, 32767)
_NUMBER = re.compile(r"[ \t\n\v\f\r]*([+-]?[0-9]+)")


class Face:
    def __init__(self, corners, colour, line=None):
        self.corners = list(corners)
        self.colour = colour
        self.line = line  # the "n,colour" line in the file


class PolModel:
    def __init__(self, vertices=None, faces=None, position=(0, 0, 0), scale=None, path=None):
        self.path = path  # the file read, if any
        self.vertices = list(vertices or [])  # whole-number (x, y, z) as in the file
        self.vertex_lines = []
        self.faces = list(faces or [])
        self.position = tuple(position)
        self.scale = scale  # None: no scale line (static objects, or an aircraft at 1,1,1)

    def scaled_vertices(self):
        """The vertices as the aircraft loader leaves them."""
        sx, sy, sz = self.scale or (1, 1, 1)
        return [(x * sx, y * sy, z * sz) for x, y, z in self.vertices]


def is_static_name(path):
    """rcsim loads every STAT*.POL as scenery, and those read no scale line."""
    return os.path.basename(path).upper().startswith("STAT")


class _Reader:
    def __init__(self, path, data):
        self.path = path
        # Bytes as the loader sees them; a NUL ends a line's text as in a C buffer.
        self.lines = data.decode("latin-1").split("\n")
        if self.lines and self.lines[-1] == "":
            self.lines.pop()
        self.number = 0

    def refuse(self, problem):
        raise Refusal(self.path, self.number, problem)

    def next_line(self):
        if self.number >= len(self.lines):
            return None
        text = self.lines[self.number]
        self.number += 1
        if text.endswith("\r"):
            text = text[:-1]
        if len(text) > MAX_LINE_CHARS:
            self.refuse("line longer than %d characters" % MAX_LINE_CHARS)
        return text.split("\0", 1)[0]

    def required_line(self, what):
        text = self.next_line()
        if text is None:
            self.number += 1
            self.refuse("file ends before the %s" % what)
        return text

    def scan(self, text, count):
        """Up to count comma-separated 16-bit numbers, as "%d,%d,..." reads them."""
        values, pos = [], 0
        for i in range(count):
            if i > 0:
                if text[pos:pos + 1] != ",":
                    break
                pos += 1
            m = _NUMBER.match(text, pos)
            if not m:
                break
            value = int(m.group(1))
            if not INT16[0] <= value <= INT16[1]:
                self.refuse("number %s outside -32768 to 32767" % m.group(1))
            values.append(value)
            pos = m.end()
        return values

    def fields(self, count, what, form):
        values = self.scan(self.required_line(what), count)
        if len(values) < count:
            self.refuse("expected %s for the %s" % (form, what))
        return values

    def count(self, what):
        (value,) = self.fields(1, what, "a number")
        if value < 0:
            self.refuse("%s %d is negative" % (what, value))
        return value

    def index_line(self, corners, vertex_count):
        pieces = [p for p in re.split(r"[,\n\r]", self.required_line("index line")) if p]
        if len(pieces) < corners:
            self.refuse("%d vertex indices for a face of %d corners" % (len(pieces), corners))
        out = []
        for piece in pieces[:corners]:
            m = _NUMBER.match(piece)
            if not m:
                self.refuse('vertex index "%s" is not a number' % piece)
            index = int(m.group(1))
            if not 0 <= index < vertex_count:
                self.refuse("vertex index %s outside 0 to %d" % (m.group(1), vertex_count - 1))
            out.append(index)
        return out


def read_pol(path, static=None):
    """The model in path; static (default: by the file's name) says whether
    it is read as scenery, without the scale line."""
    if static is None:
        static = is_static_name(path)
    r = _Reader(path, read_bytes(path, MAX_FILE_BYTES))
    model = PolModel(path=path)
    vertex_count = r.count("vertex count")
    if vertex_count == 0:
        r.refuse("a model needs at least one vertex")
    for _ in range(vertex_count):
        model.vertices.append(tuple(r.fields(3, "vertex line", "x,y,z")))
        model.vertex_lines.append(r.number)
    face_count = r.count("face count")
    if face_count == 0:
        r.refuse("a model needs at least one face")
    for _ in range(face_count):
        corners, colour = r.fields(2, "face line", "corner count,colour")
        line = r.number
        if not 1 <= corners <= MAX_CORNERS:
            r.refuse("face of %d corners: 1 to %d" % (corners, MAX_CORNERS))
        model.faces.append(Face(r.index_line(corners, vertex_count), colour, line))
    model.position = tuple(r.fields(3, "position line", "x,y,z"))
    if not static:
        text = r.next_line()
        if text is not None:
            factors = r.scan(text, 3)
            model.scale = tuple(factors + [1, 1, 1][len(factors):])
    return model


def pol_text(model):
    """The file's text, in the bundled world's own layout."""
    out = [str(len(model.vertices))]
    out += ["%d,%d,%d" % v for v in model.vertices]
    out.append(str(len(model.faces)))
    for face in model.faces:
        out.append("%d,%d" % (len(face.corners), face.colour))
        out.append(",".join(str(i) for i in face.corners))
    out.append("%d,%d,%d" % model.position)
    if model.scale is not None:
        out.append("%d,%d,%d" % model.scale)
    return "\n".join(out) + "\n"
