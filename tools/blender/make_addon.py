#!/usr/bin/env python3
"""Builds the Blender add-on as one zip, to be installed from Blender's
Preferences > Add-ons > Install:

    python3 tools/blender/make_addon.py [-o rcsim_pol.zip]

The zip holds the add-on (rcsim_pol/__init__.py), the model tools' modules
it works through, and the palette."""

import argparse
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.dirname(HERE)
sys.path.insert(0, TOOLS)

from model_text import run_tool  # noqa: E402

MODULES = ["check_model", "face_geometry", "model_text", "obj2pol", "obj_file", "painter_order", "palette_colours",
           "palette_file", "pol2obj", "pol_file", "sorting_cuts", "tool_files"]
PALETTE = os.path.join(TOOLS, "..", "data", "qorvan.pal")


def build(output):
    with zipfile.ZipFile(output, "w", zipfile.ZIP_DEFLATED) as z:
        z.write(os.path.join(HERE, "rcsim_pol.py"), "rcsim_pol/__init__.py")
        for module in MODULES:
            z.write(os.path.join(TOOLS, module + ".py"), "rcsim_pol/%s.py" % module)
        z.write(PALETTE, "rcsim_pol/qorvan.pal")


def main(argv):
    parser = argparse.ArgumentParser(description="Builds the Blender add-on for rcsim model files.")
    parser.add_argument("-o", "--output", default="rcsim_pol.zip", help="default: rcsim_pol.zip")
    args = parser.parse_args(argv)
    build(args.output)
    print("%s: the add-on, for Blender's Preferences > Add-ons > Install" % args.output)
    return 0


if __name__ == "__main__":
    run_tool(main)
