#!/usr/bin/env python3
"""How long importing and checking large models takes: a UV sphere of about
30,000 faces through obj2pol and check_model, one of about 110,000, which
a model file cannot hold, refused, and a disc and a star of one face of
2,000 corners, cut into faces of at most 8.

    python3 tests/tools/bench_import.py

Prints one line per step with its wall-clock time."""

import math
import os
import subprocess
import sys
import tempfile
import time

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")


def uv_sphere(segments, rings):
    """A sphere as 3D programs build one: quads, and triangles at the poles."""
    out = ["o Sphere", "v 0 1 0"]
    for r in range(1, rings):
        y, radius = math.cos(math.pi * r / rings), math.sin(math.pi * r / rings)
        for s in range(segments):
            a = 2 * math.pi * s / segments
            out.append("v %.6f %.6f %.6f" % (radius * math.cos(a), y, -radius * math.sin(a)))
    out.append("v 0 -1 0")
    bottom = 2 + (rings - 1) * segments

    def ring(r, s):
        return 2 + (r - 1) * segments + s % segments

    for s in range(segments):
        out.append("f 1 %d %d" % (ring(1, s), ring(1, s + 1)))
        out.append("f %d %d %d" % (ring(rings - 1, s + 1), ring(rings - 1, s), bottom))
    for r in range(1, rings - 1):
        for s in range(segments):
            out.append("f %d %d %d %d" % (ring(r, s), ring(r + 1, s), ring(r + 1, s + 1), ring(r, s + 1)))
    return "\n".join(out) + "\n"


def one_face(corners, star):
    out = ["o Face"]
    for k in range(corners):
        radius = 3.0 if star and k % 2 else 5.0
        a = 2 * math.pi * k / corners
        out.append("v %.6f 0 %.6f" % (radius * math.cos(a), -radius * math.sin(a)))
    out.append("f " + " ".join(str(k + 1) for k in range(corners)))
    return "\n".join(out) + "\n"


def timed(what, command):
    start = time.monotonic()
    result = subprocess.run([sys.executable] + command, capture_output=True, text=True)
    seconds = time.monotonic() - start
    last = (result.stdout.strip().splitlines() or result.stderr.strip().splitlines() or [""])[-1]
    print("%-40s %6.2f s  status %d  %s" % (what, seconds, result.returncode, last[:100]))


def main():
    folder = tempfile.mkdtemp(prefix="rcsim_bench_")
    for name, segments, rings in (("sphere30k", 128, 238), ("sphere110k", 256, 431)):
        path = os.path.join(folder, name + ".obj")
        with open(path, "w") as f:
            f.write(uv_sphere(segments, rings))
        pol = os.path.join(folder, name.upper() + ".POL")
        faces = segments * rings
        timed("obj2pol, %d faces" % faces, [os.path.join(TOOLS, "obj2pol.py"), path, "-o", pol, "--size", "100"])
        if os.path.exists(pol):
            timed("check_model, %d faces" % faces, [os.path.join(TOOLS, "check_model.py"), "--quiet", pol])
    for name, star in (("disc", False), ("star", True)):
        path = os.path.join(folder, name + ".obj")
        with open(path, "w") as f:
            f.write(one_face(2000, star))
        timed("obj2pol, a %s of 2000 corners" % name, [os.path.join(TOOLS, "obj2pol.py"), path, "-o",
                                                        os.path.join(folder, name.upper() + ".POL"), "--size", "20000"])


if __name__ == "__main__":
    main()
