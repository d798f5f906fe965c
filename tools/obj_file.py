"""Wavefront OBJ and MTL files as 3D programs write them, read leniently
where the format allows and refused by line where it is broken.

Read: vertices (v, with an optional w), faces (f) with any reference form
(1, 1/2, 1//3, 1/2/3, negative counts back from the latest vertex),
groups (o, g), materials (mtllib, usemtl) and the rcsim notes that
tools/pol2obj.py writes as comments. Points, lines, texture coordinates,
normals, curves and everything else are skipped.
"""

import os
import re

from model_text import Refusal, lines, read_text

_NUMBER = re.compile(r"[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$")
MAX_LIBRARY_BYTES = 16 * 1024 * 1024
DEPTH_KEY = re.compile(r"depth_key(?:\.\d+)?$")  # Blender numbers a copy .001
_NOTE = re.compile(r"#\s*rcsim\s+(position|scale)\s+(-?\d+),(-?\d+),(-?\d+)\s*$")


class ObjFace:
    def __init__(self, vertices, material, group, line):
        self.vertices = vertices  # 0-based indices into ObjModel.vertices
        self.material = material
        self.group = group
        self.line = line


class ObjModel:
    def __init__(self, path):
        self.path = path
        self.vertices = []
        self.faces = []
        self.colours = {}      # material name -> Kd (r, g, b), 0.0 to 1.0
        self.notes = {}        # "position" / "scale" -> (x, y, z), from tools/pol2obj.py
        self.skipped = {}      # statement -> how many were skipped
        self.warnings = []     # lines to show once the model is imported
        self.vertex_colours = 0  # vertices given with a colour of their own
        self.textured = set()  # materials painted with a picture
        self.depth_key = None  # the vertex of the depth_key object's line, which tools/pol2obj.py writes


def number(path, line, token, what):
    if not _NUMBER.match(token):
        raise Refusal(path, line, '%s "%s" is not a number' % (what, token[:40]))
    return float(token)


def statements(path, text):
    """(line, words, raw text) per statement; a backslash at a line's end
    continues it on the next line."""
    pending, start = "", None
    for line_number, raw in lines(text):
        if start is None:
            start = line_number
        if raw.endswith("\\"):
            pending += raw[:-1] + " "
            continue
        raw = pending + raw
        pending = ""
        yield start, raw.split("#", 1)[0].split(), raw
        start = None
    if pending:
        yield start, pending.split("#", 1)[0].split(), pending


def _reference(path, line, token, vertex_count):
    head = token.split("/", 1)[0]
    if not re.match(r"[+-]?[0-9]+$", head):
        raise Refusal(path, line, 'face corner "%s" does not start with a vertex number' % token[:40])
    index = int(head)
    if index == 0:
        raise Refusal(path, line, "face corner 0: vertices count from 1")
    resolved = index - 1 if index > 0 else vertex_count + index
    if not 0 <= resolved < vertex_count:
        raise Refusal(path, line, "face corner %d names a vertex not given before it (%d so far)"
                      % (index, vertex_count))
    return resolved


def _library(name, folder, material_folders):
    """Where a material library named in the model lies: beside the model,
    else in one of the material folders."""
    for place in [folder] + list(material_folders):
        candidate = os.path.join(place, name)
        if os.path.isfile(candidate):
            return candidate
    return None


def read_obj(path, material_folders=()):
    """The model in path; its material libraries are read from its own
    folder and from material_folders only."""
    model = ObjModel(path)
    text = read_text(path)
    material, group = None, ""
    libraries = []
    for line, words, raw in statements(path, text):
        if not words:
            note = _NOTE.match(raw.strip())
            if note:
                model.notes[note.group(1)] = tuple(int(note.group(k)) for k in (2, 3, 4))
            continue
        keyword = words[0]
        if keyword == "v":
            values = [number(path, line, w, "coordinate") for w in words[1:]]
            if len(values) < 3:
                raise Refusal(path, line, "a vertex needs x, y and z")
            if len(values) in (6, 7):  # x y z [w] r g b: a colour per vertex
                model.vertex_colours += 1
                values = values[:-3]
            if len(values) == 4:  # x y z w: a homogeneous point
                if values[3] == 0:
                    raise Refusal(path, line, "a vertex with w = 0 lies at infinity")
                values = [c / values[3] for c in values[:3]]
            if any(abs(c) > 1e30 for c in values[:3]):
                raise Refusal(path, line, "coordinate out of any sensible range")
            model.vertices.append(tuple(values[:3]))
        elif keyword == "f":
            refs = [_reference(path, line, w, len(model.vertices)) for w in words[1:]]
            model.faces.append(ObjFace(refs, material, group, line))
        elif keyword == "l" and DEPTH_KEY.match(group) and model.depth_key is None and len(words) > 1:
            model.depth_key = _reference(path, line, words[1], len(model.vertices))
        elif keyword in ("o", "g"):
            group = " ".join(words[1:])
        elif keyword == "usemtl":
            material = " ".join(words[1:])
        elif keyword == "mtllib":
            libraries.append((line, raw.split("#", 1)[0].strip()[len("mtllib"):].strip()))
        else:
            model.skipped[keyword] = model.skipped.get(keyword, 0) + 1
    folder = os.path.dirname(path)
    allowed = [os.path.realpath(f) for f in [folder or "."] + list(material_folders)]
    for line, names in libraries:
        whole = os.path.join(folder, names)
        for name in [names] if os.path.isfile(whole) else names.split():
            library = _library(name, folder, material_folders)
            inside = library and any(os.path.commonpath([os.path.realpath(library), a]) == a for a in allowed)
            if library and not inside:
                model.warnings.append(str(Refusal(path, line, "material library %s lies outside the model's folder"
                                                  " (--materials DIR names another); its materials get the"
                                                  " default colour" % name)))
            elif library:
                colours, textured = read_mtl(library)
                model.colours.update(colours)
                model.textured |= textured
            else:
                model.warnings.append(str(Refusal(path, line, "material library %s not found; its materials get"
                                                  " the default colour" % name)))
    if model.vertex_colours:
        model.warnings.append("%s: the colours of %d vertices are left out: each face takes its material's colour"
                              % (path, model.vertex_colours))
    for material in sorted(model.textured):
        model.warnings.append("%s: material %s is painted with a picture, which is left out: its faces take its Kd"
                              " colour" % (path, material))
    return model


def read_mtl(path):
    """(material name -> Kd colour, the materials painted with a picture).
    A material without Kd gets no colour."""
    colours, textured = {}, set()
    name = None
    for line, words, _ in statements(path, read_text(path, MAX_LIBRARY_BYTES)):
        if not words:
            continue
        if words[0] == "newmtl":
            name = " ".join(words[1:])
        elif words[0] == "map_Kd" and name is not None:
            textured.add(name)
        elif words[0] == "Kd":
            if len(words) >= 2 and words[1] in ("spectral", "xyz"):
                continue  # colours from reflectance files: left to the default
            if name is None:
                raise Refusal(path, line, "Kd before any newmtl")
            values = [number(path, line, w, "Kd component") for w in words[1:]]
            if len(values) == 1:
                values *= 3
            if len(values) != 3:
                raise Refusal(path, line, "Kd needs one or three numbers")
            colours[name] = tuple(min(1.0, max(0.0, c)) for c in values)
    return colours, textured
