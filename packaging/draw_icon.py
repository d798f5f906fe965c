#!/usr/bin/env python3
"""Draws rcsim's application icon: the trainer as the program's own renderer
shows it in the model viewer, cut out of its backdrop and scaled to the icon
sizes of a desktop's icon theme.

    draw_icon.py RCSIM DATA_DIR OUT_DIR SIZE...

writes OUT_DIR/SIZE/rcsim.png for each SIZE. The viewer flies headless over a
copy of the data folder whose sky and mountain pictures are all ground colour,
so that everything not drawn by the model is one colour index, which becomes
transparent. Needs nothing beyond Python's standard library.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

GROUND = 80  # the renderer's colour index below the horizon
BLACK = 0  # the strips beside the backdrop
BACKGROUND = {GROUND, BLACK}  # colours no face of the trainer has
BMP_PIXELS = 1078  # where the pictures' pixel data starts
FRAMES_PER_TURN = 16
CHOSEN_FRAME = 2  # three quarters from the front, the nose to the right, seen a little from above
TITLE_ROWS = 10  # the viewer's title line at the top of the screen


def chunks(data):
    """Yields the (type, body) chunks of a PNG file."""
    at = 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        yield data[at + 4:at + 8], data[at + 8:at + 8 + length]
        at += 12 + length


def read_indexed_png(path):
    """The rows of colour indices and the palette of an 8-bit indexed PNG."""
    with open(path, "rb") as f:
        data = f.read()
    packed, palette = b"", b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour_type, interlace) != (8, 3, 0):
                sys.exit(f"draw_icon.py: {path}: not an 8-bit indexed picture")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            packed += body
    raw = zlib.decompress(packed)
    rows, previous = [], bytearray(width)
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(width):
            left = row[x - 1] if x else 0
            up, up_left = previous[x], previous[x - 1] if x else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 255
        rows.append(row)
        previous = row
    return rows, [tuple(palette[i:i + 3]) for i in range(0, len(palette), 3)]


def write_rgba_png(path, size, pixels):
    """Writes SIZE x SIZE premultiplied RGBA (alpha from 0 to 1) as an 8-bit RGBA PNG."""
    raw = bytearray()
    for y in range(size):
        raw.append(0)
        for r, g, b, a in pixels[y * size:(y + 1) * size]:
            raw += bytes(round(c / a) if a else 0 for c in (r, g, b)) + bytes([round(a * 255)])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def cut_out(rows, palette):
    """The model's pixels as a square of premultiplied RGBA, the ground transparent."""
    drawn = [(x, y) for y, row in enumerate(rows) if y >= TITLE_ROWS for x, c in enumerate(row) if c not in BACKGROUND]
    if not drawn:
        sys.exit("draw_icon.py: the viewer drew nothing of the model")
    left, right = min(x for x, _ in drawn), max(x for x, _ in drawn) + 1
    top, bottom = min(y for _, y in drawn), max(y for _, y in drawn) + 1
    side = max(right - left, bottom - top)
    x0, y0 = left - (side - (right - left)) // 2, top - (side - (bottom - top)) // 2
    square = []
    for y in range(y0, y0 + side):
        for x in range(x0, x0 + side):
            inside = TITLE_ROWS <= y < len(rows) and 0 <= x < len(rows[0])
            c = rows[y][x] if inside else GROUND
            square.append((0.0, 0.0, 0.0, 0.0) if c in BACKGROUND else (*map(float, palette[c]), 1.0))
    return side, square


def resample(side, square, size):
    """Area-weighted resampling of a SIDE x SIDE picture to SIZE x SIZE."""
    scale = side / size
    out = []
    for oy in range(size):
        ya, yb = oy * scale, (oy + 1) * scale
        for ox in range(size):
            xa, xb = ox * scale, (ox + 1) * scale
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(int(ya), min(side, int(yb) + 1)):
                wy = min(yb, sy + 1) - max(ya, sy)
                if wy <= 0:
                    continue
                for sx in range(int(xa), min(side, int(xb) + 1)):
                    wx = min(xb, sx + 1) - max(xa, sx)
                    if wx <= 0:
                        continue
                    pixel = square[sy * side + sx]
                    for i in range(4):
                        total[i] += pixel[i] * wx * wy
            out.append(tuple(t / (scale * scale) for t in total))
    return out


def main():
    if len(sys.argv) < 5:
        sys.exit("usage: draw_icon.py RCSIM DATA_DIR OUT_DIR SIZE...")
    rcsim, data, out = (os.path.abspath(a) for a in sys.argv[1:4])
    sizes = [int(s) for s in sys.argv[4:]]
    with tempfile.TemporaryDirectory() as work:
        world = os.path.join(work, "world")
        shutil.copytree(data, world)
        for picture in ("sky.bmp", "mount.bmp"):
            path = os.path.join(world, picture)
            with open(path, "rb") as f:
                header = f.read(BMP_PIXELS)
                pixels = len(f.read())
            with open(path, "wb") as f:
                f.write(header + bytes([GROUND]) * pixels)
        frames = os.path.join(work, "frames")
        replay = os.path.join(work, "zoom.rpl")
        with open(replay, "w") as f:
            f.write("0 43\n")  # one '+': as near as the whole model still shows
        run = subprocess.run([rcsim, "--headless", "--view", "TRAINER.POL", "--frames", str(FRAMES_PER_TURN),
                              "--replay", replay, "--dump-frames", frames], cwd=world, capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"draw_icon.py: {rcsim} ended with status {run.returncode}: {run.stdout.strip()}")
        side, square = cut_out(*read_indexed_png(os.path.join(frames, f"frame-{CHOSEN_FRAME:06d}.png")))
    for size in sizes:
        os.makedirs(os.path.join(out, str(size)), exist_ok=True)
        write_rgba_png(os.path.join(out, str(size), "rcsim.png"), size, resample(side, square, size))


if __name__ == "__main__":
    main()
