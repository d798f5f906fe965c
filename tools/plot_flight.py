#!/usr/bin/env python3
"""Plots a flight from rcsim's telemetry (rcsim --telemetry FILE.csv).

    tools/plot_flight.py TELEMETRY.csv [-o flight.png] [--data DIR] [--title TEXT] [--dpi N]

Left, the flight seen from above over the field: the scenery's footprints
from the STAT*.POL files in DIR (default: the bundled world), the pilot at
the origin, the track coloured by height, crashes and resets marked.
Right, over the frames: height, speed, throttle and the three control
channels. The pilot looks along +x, so the map has +x up and +z, his
right, to the right.
"""

import argparse
import csv
import glob
import math
import os
import re
import sys

import palette_file
import pol_file
import tool_files
from model_text import Refusal, read_text, run_tool

NEEDED = ("frame", "aileron", "elevator", "rudder", "throttle", "speed", "resetRequest",
          "positionX", "positionY", "positionZ")
DEFAULT_DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
_VALUE = re.compile(r"\s*(?:[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?|[+-]?inf|[+-]?nan)\s*$")
NEAR_START = 50.0  # units: farther than the aircraft flies in a frame after a reset


def read_telemetry(path, warnings):
    """Column name -> list of values, for the columns the plot needs. A
    last row cut short (what a full disk leaves) is left out, with a line
    in warnings."""
    text = read_text(path)
    rows = [row[:-1] if row.endswith("\r") else row for row in text.split("\n")]
    cut = rows[-1] if rows[-1] else None  # rcsim ends every row with a line end
    rows = rows[:-1]
    reader = csv.reader(rows)
    try:
        table = list(reader)
    except csv.Error as e:  # a carriage return inside a row, a field past the module's limit
        raise Refusal(path, reader.line_num, "not rcsim telemetry: %s" % str(e).split(" - ")[0])
    header = table[0] if table else None
    if not header:
        raise Refusal(path, 1, "empty: not rcsim telemetry")
    missing = [name for name in NEEDED if name not in header]
    if missing:
        raise Refusal(path, 1, "not rcsim telemetry: the header has no %s column" % ", ".join(missing))
    if cut is not None:
        warnings.append("%s:%d: the last row is cut short, so it is left out" % (path, len(table) + 1))
    where = {name: header.index(name) for name in NEEDED}
    columns = {name: [] for name in NEEDED}
    for line, row in enumerate(table[1:], start=2):
        if not row:
            continue
        if len(row) != len(header):
            if line == len(table) and cut is None and len(row) < len(header):
                warnings.append("%s:%d: the last row is cut short, so it is left out" % (path, line))
                continue
            raise Refusal(path, line, "%d values for %d columns" % (len(row), len(header)))
        for name, at in where.items():
            # A flight that runs away may leave the numbers (inf, nan): kept, and left out of the picture.
            if not _VALUE.match(row[at]):
                raise Refusal(path, line, '%s "%s" is not a number' % (name, row[at][:40]))
            value = float(row[at])
            columns[name].append(value if math.isfinite(value) else math.nan)
    if not columns["frame"]:
        raise Refusal(path, 2, "no frames after the header")
    return columns


def back_at_start(t):
    """Frames at which the aircraft has been put back at its start: from
    afar, in one frame, to within a frame's flight of the start."""
    start = (t["positionX"][0], t["positionY"][0], t["positionZ"][0])
    where = list(zip(t["positionX"], t["positionY"], t["positionZ"]))
    return [i for i in range(1, len(where))
            if math.dist(where[i], start) < NEAR_START < math.dist(where[i - 1], start) - NEAR_START]


def events(t):
    """(crashes, resets) as frame positions in the columns: a crash where the
    flight model asks for the reset, a reset where the aircraft is put back
    at its start without a crash before it (the reset key)."""
    asked = t["resetRequest"]
    crashes = [i for i, r in enumerate(asked) if r and (i == 0 or not asked[i - 1])]
    resets = [i - 1 for i in back_at_start(t) if not any(asked[max(0, i - 3):i + 1])]  # where it was
    return crashes, resets


def footprints(data, palette):
    """(ground outline in x, z, top height, colour) of every scenery face."""
    out = []
    for path in sorted(glob.glob(os.path.join(data, "STAT*.POL"))):
        model = pol_file.read_pol(path, static=True)
        px, py, pz = model.position
        for face in model.faces:
            corners = [model.vertices[i] for i in face.corners]
            outline = [(x + px, z + pz) for x, _, z in corners]
            top = max(y for _, y, _ in corners) + py
            out.append((outline, top, tuple(c / 63.0 for c in palette[face.colour])))
    return sorted(out, key=lambda f: f[1])


def plot(t, scenery, output, title, dpi):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.collections import LineCollection, PolyCollection

    figure = plt.figure(figsize=(11, 6), dpi=dpi)
    grid = figure.add_gridspec(4, 2, width_ratios=(1.25, 1), hspace=0.15, wspace=0.25)
    field = figure.add_subplot(grid[:, 0])
    field.set_facecolor(tuple(c / 63.0 for c in (17, 37, 11)))
    # The map: +z (the pilot's right) across, +x (ahead of him) up.
    if scenery:
        polygons = [[(z, x) for x, z in outline] for outline, _, _ in scenery]
        field.add_collection(PolyCollection(polygons, facecolors=[c for _, _, c in scenery], edgecolors="none"))
    track = list(zip(t["positionZ"], t["positionX"]))
    height = t["positionY"]
    breaks = set(back_at_start(t))  # no line back to the start
    steps = [i for i in range(len(track) - 1) if i + 1 not in breaks]
    lines = LineCollection([[track[i], track[i + 1]] for i in steps], cmap="plasma", linewidths=2)
    lines.set_array([max(height[i], height[i + 1]) for i in steps])
    field.add_collection(lines)
    figure.colorbar(lines, ax=field, orientation="horizontal", fraction=0.05, pad=0.1, label="height (units)")
    crashes, resets = events(t)
    field.plot(0, 0, marker="*", color="white", markersize=14, markeredgecolor="black", linestyle="none",
               label="pilot")
    field.plot(track[0][0], track[0][1], marker="o", color="white", markeredgecolor="black", linestyle="none",
               label="start")
    if crashes:
        field.plot([track[i][0] for i in crashes], [track[i][1] for i in crashes], "X", color="red",
                   markersize=11, markeredgecolor="black", linestyle="none", label="crash")
    if resets:
        field.plot([track[i][0] for i in resets], [track[i][1] for i in resets], "D", color="orange",
                   markeredgecolor="black", linestyle="none", label="reset")
    zs = [p[0] for p in track if math.isfinite(p[0])] + [0.0]
    xs = [p[1] for p in track if math.isfinite(p[1])] + [0.0]
    margin = 150
    field.set_xlim(min(zs) - margin, max(zs) + margin)
    field.set_ylim(min(xs) - margin, max(xs) + margin)
    field.set_aspect("equal", adjustable="datalim")  # a wide or long track widens the map, never squeezes it
    field.set_xlabel("z: to the pilot's right (units)", labelpad=2)
    field.set_ylabel("x: ahead of the pilot (units)")
    field.legend(loc="upper left", fontsize=8, framealpha=0.8)
    field.set_title(title)

    frames = t["frame"]
    series = [("height\n(units)", [("positionY", "tab:purple")]), ("speed\n(units/frame)", [("speed", "tab:blue")]),
              ("throttle\n(0 to 200)", [("throttle", "tab:orange")]),
              ("controls\n(channel)", [("aileron", "tab:red"), ("elevator", "tab:green"), ("rudder", "tab:gray")])]

    for row, (label, curves) in enumerate(series):
        axes = figure.add_subplot(grid[row, 1])
        for name, colour in curves:
            axes.plot(frames, t[name], color=colour, linewidth=1.2, label=name)
        for i in crashes:
            axes.axvline(frames[i], color="red", linewidth=0.8)
        for i in resets:
            axes.axvline(frames[i], color="orange", linewidth=0.8)
        axes.set_ylabel(label)
        axes.yaxis.set_label_coords(-0.13, 0.5)  # one column of labels, clear of three-digit ticks
        axes.grid(True, linewidth=0.3)
        if len(curves) > 1:  # beside the panel, where it hides no curve
            axes.legend(loc="center left", bbox_to_anchor=(1.01, 0.5), fontsize=7, frameon=False)
        if row < len(series) - 1:
            axes.tick_params(labelbottom=False)
        else:
            axes.set_xlabel("frame")
    figure.savefig(output, bbox_inches="tight")
    plt.close(figure)


def main(argv):
    parser = argparse.ArgumentParser(description="Plots a flight from rcsim's telemetry.")
    parser.add_argument("telemetry", metavar="TELEMETRY.csv")
    parser.add_argument("-o", "--output", default="flight.png", help="picture to write (default flight.png)")
    parser.add_argument("--data", default=DEFAULT_DATA, help="folder of the scenery and palette (default: data/)")
    parser.add_argument("--title", help="title over the map (default: the telemetry file's name)")
    parser.add_argument("--dpi", type=int, default=80, help="pixels per inch of the 11 x 6 inch picture (default 80)")
    parser.add_argument("--force", action="store_true", help="replace an output that exists")
    args = parser.parse_args(argv)
    tool_files.refuse_clashes([args.output], [args.telemetry], args.force)
    warnings = []
    t = read_telemetry(args.telemetry, warnings)
    for warning in warnings:
        print("%s: %s" % (os.path.basename(sys.argv[0]), warning), file=sys.stderr)
    palette = palette_file.read_palette(os.path.join(args.data, "qorvan.pal"))
    if not 20 <= args.dpi <= 600:
        parser.error("--dpi must be a whole number from 20 to 600")
    scenery = footprints(args.data, palette)
    title = args.title or os.path.basename(args.telemetry)
    tool_files.write_files([(args.output, lambda draft: plot(t, scenery, draft, title, args.dpi))])
    crashes, resets = events(t)
    print("%s: %d frames, highest %.0f units, %d crashes, %d resets" % (
        args.output, len(t["frame"]), max((y for y in t["positionY"] if math.isfinite(y)), default=0.0),
        len(crashes), len(resets)))
    return 0


if __name__ == "__main__":
    run_tool(main)
