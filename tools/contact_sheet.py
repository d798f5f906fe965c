#!/usr/bin/env python3
"""Lays frame dumps (rcsim --dump-frames DIR) out as one picture.

    tools/contact_sheet.py DIR [-o sheet.png] [--count N] [--columns C]

Takes N frames (default 12) spread evenly over the dump, first and last
included, in rows of C (default 4), each labelled with its frame number.
"""

import argparse
import glob
import os
import re

import tool_files
from model_text import Refusal, run_tool

GAP = 4
LABEL_HEIGHT = 12


def frame_files(folder):
    if not os.path.isdir(folder):
        raise Refusal(folder, None, "not a folder of frame dumps")
    names = sorted(f for f in glob.glob(os.path.join(folder, "frame-*.png"))
                   if re.match(r"frame-\d+\.png$", os.path.basename(f)))
    if not names:
        raise Refusal(folder, None, "holds no frame-NNNNNN.png dumps")
    return names


def chosen(names, count):
    if len(names) <= count:
        return names
    return [names[round(k * (len(names) - 1) / (count - 1))] for k in range(count)] if count > 1 else names[:1]


def sheet(names, columns):
    from PIL import Image, ImageDraw
    frames = []
    for name in names:
        try:
            with Image.open(name) as picture:
                frames.append(picture.convert("RGB"))
        except (OSError, ValueError) as e:
            raise Refusal(name, None, "not a picture: %s" % e)
    width = max(f.width for f in frames)
    height = max(f.height for f in frames)
    rows = (len(frames) + columns - 1) // columns
    cell_h = height + LABEL_HEIGHT
    out = Image.new("RGB", (columns * (width + GAP) + GAP, rows * (cell_h + GAP) + GAP), (32, 32, 32))
    draw = ImageDraw.Draw(out)
    for k, (name, frame) in enumerate(zip(names, frames)):
        x = GAP + (k % columns) * (width + GAP)
        y = GAP + (k // columns) * (cell_h + GAP)
        out.paste(frame, (x, y + LABEL_HEIGHT))
        draw.text((x + 2, y), "frame %d" % int(re.search(r"(\d+)\.png$", name).group(1)), fill=(230, 230, 230))
    return out


def main(argv):
    parser = argparse.ArgumentParser(description="Lays rcsim frame dumps out as one picture.")
    parser.add_argument("folder", metavar="DIR")
    parser.add_argument("-o", "--output", default="sheet.png", help="picture to write (default sheet.png)")
    parser.add_argument("--count", type=int, default=12, help="frames to show (default 12)")
    parser.add_argument("--columns", type=int, default=4, help="frames in a row (default 4)")
    parser.add_argument("--force", action="store_true", help="replace an output that exists")
    args = parser.parse_args(argv)
    if args.count < 1 or args.columns < 1:
        parser.error("--count and --columns must be at least 1")
    names = chosen(frame_files(args.folder), args.count)
    tool_files.refuse_clashes([args.output], names, args.force)
    picture = sheet(names, args.columns)
    tool_files.write_files([(args.output, picture.save)])
    print("%s: %d frames" % (args.output, len(names)))
    return 0


if __name__ == "__main__":
    run_tool(main)
