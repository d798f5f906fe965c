#!/usr/bin/env python3
"""Prints the short table of a benchmark run: rates and the ratios the goals
are stated in, from the JSON that rcsim_bench writes with
--benchmark_out=FILE --benchmark_out_format=json, and from the timedemo
lines run.sh collects (one a flight: "native|page-BUILD Timedemo: ..."),
then every goal with its ratio in one table.

    python3 bench/summarize.py build/bench/results.json [build/bench/timedemos.txt]
"""

import json
import re
import statistics
import sys

SETS = ["small", "medium", "window", "aircraft"]
FLOOR_GOAL = {"small": 4.0, "medium": 1.2, "window": 1.0, "aircraft": None}
PEER_GOAL = 5.0
FRAME_FLOOR_GOAL = 4.0
SOUND_SHARE_GOAL = 0.10
PAGE_GOAL = 2.0
KERNELS = ["portable", "avx2", "avx512"]

# Every goal met or missed in this run: (what, ratio as shown, met), filled
# in by the tables as they print.
goals = []


def load(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    found = {}
    for run in runs:
        if run.get("error_occurred"):
            continue
        name = re.sub(r"/min_time:[0-9.]+", "", run["name"])
        found[name] = run
    return found


def seconds(run):
    """CPU time per iteration: what the rates are measured in, and less
    disturbed than wall time on a busy machine."""
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    return run["cpu_time"] * scale


def mark(ok):
    return "yes" if ok else "NO"


def table(header, rows):
    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    line = lambda r: "  ".join(str(c).rjust(w) for c, w in zip(r, widths))
    print(line(header))
    print("  ".join("-" * w for w in widths))
    for r in rows:
        print(line(r))
    print()


def fill_table(runs):
    rows = []
    for s in SETS:
        ours, cairo, pixman, floor = (runs.get(f"Fill/{s}/{who}") for who in ("rcsim", "cairo", "pixman", "memset"))
        if not ours:
            continue
        peer_rates = [r["pixels"] for r in (cairo, pixman) if r]
        best_peer = max(peer_rates) if peer_rates else None
        over_peer = ours["pixels"] / best_peer if best_peer else None
        over_floor = floor["pixels"] / ours["pixels"] if floor else None
        goal = FLOOR_GOAL[s]
        differs = lambda r: f"{int(r['only_ours'])}/{int(r['only_peer'])}" if r else "-"
        if over_peer:
            goals.append((f"filler on {s} polygons >= {PEER_GOAL:.0f}x the faster peer", f"{over_peer:.1f}x",
                          over_peer >= PEER_GOAL))
        if over_floor and goal:
            goals.append((f"filler on {s} polygons <= {goal:g}x memset", f"{over_floor:.2f}x", over_floor <= goal))
        rows.append([
            s, int(ours["set_polygons"]), int(ours["set_pixels"]),
            f"{ours['pixels'] / 1e6:.0f}", f"{ours['spans'] / 1e6:.1f}",
            f"{cairo['pixels'] / 1e6:.0f}" if cairo else "-", f"{pixman['pixels'] / 1e6:.0f}" if pixman else "-",
            f"{floor['pixels'] / 1e6:.0f}" if floor else "-",
            f"{over_peer:.1f}x {mark(over_peer >= PEER_GOAL)}" if over_peer else "-",
            (f"{over_floor:.2f}x " + (mark(over_floor <= goal) if goal else "(no goal)")) if over_floor else "-",
            differs(cairo), differs(pixman)])
    print("Polygon filler (Mpx/s = million pixels per second; spans = rows filled)")
    table(["set", "polygons", "pixels", "rcsim Mpx/s", "rcsim Mspans/s", "cairo Mpx/s", "pixman Mpx/s",
           "memset Mpx/s", f"rcsim / best peer (>={PEER_GOAL:.0f})", "rcsim time / memset", "cairo differs ours/peer",
           "pixman differs ours/peer"], rows)


def kernel_table(runs):
    rows = []
    for s in SETS:
        times = {k: seconds(runs[f"FillKernel/{s}/{k}"]) * 1e6 for k in KERNELS if f"FillKernel/{s}/{k}" in runs}
        if not times:
            continue
        fastest = min(times.values())
        rows.append([s] + [f"{times[k]:.0f} us ({times[k] / fastest:.2f})" if k in times else "-" for k in KERNELS])
    if rows:
        print("The filler's run kernels on each set (time a set, and against the fastest; - : not on this processor)")
        table(["set"] + KERNELS, rows)


def frame_rows(runs, family, floor_family, label, sizes):
    rows = []
    for n in sizes:
        frame = runs.get(f"{family}/{n}")
        if not frame:
            continue
        floor = runs.get(f"{floor_family}/{n}") if floor_family else None
        per_frame = seconds(frame) * 1e6
        floor_us = seconds(floor) * 1e6 if floor else None
        rows.append([f"{label} {n}", f"{frame['items_per_second']:.0f}", f"{per_frame:.1f}",
                     f"{floor_us:.1f}" if floor_us else "-", f"{per_frame / floor_us:.1f}x" if floor_us else "-"])
    return rows


def sizes_of(runs, family):
    return sorted({int(m.group(1)) for name in runs for m in [re.fullmatch(re.escape(family) + r"/(\d+)", name)] if m})


def least_squares(xs, ys, powers):
    """Fits y = sum c_k x^p_k; returns the coefficients and the largest relative residual."""
    n = len(powers)
    a = [[sum(x ** (p + q) for x in xs) for q in powers] for p in powers]
    b = [sum(y * x ** p for x, y in zip(xs, ys)) for p in powers]
    for i in range(n):  # Gauss-Jordan on the normal equations
        pivot = a[i][i]
        for j in range(n):
            if j != i:
                f = a[j][i] / pivot
                a[j] = [u - f * v for u, v in zip(a[j], a[i])]
                b[j] -= f * b[i]
    c = [b[i] / a[i][i] for i in range(n)]
    worst = max(abs(sum(ck * x ** p for ck, p in zip(c, powers)) - y) / y for x, y in zip(xs, ys))
    return c, worst


def growth(runs, family, unit):
    sizes = sizes_of(runs, family)
    if len(sizes) < 3:
        return None
    xs = [float(n) for n in sizes]
    ys = [seconds(runs[f"{family}/{n}"]) * 1e6 for n in sizes]
    (a, b), worst_linear = least_squares(xs, ys, [0, 1])
    (qa, qb, qc), worst_quadratic = least_squares(xs, ys, [0, 1, 2])
    big_o = runs.get(f"{family}_BigO")
    rms = runs.get(f"{family}_RMS")
    fit = f"library fit {big_o['big_o']} (rms {rms['rms'] * 100:.0f}%)" if big_o and rms else "no library fit"
    return (f"{family}: {a:.1f} us + {b:.3f} us per {unit} (worst point off by {worst_linear * 100:.0f}%); "
            f"with a square term {qc * 1e3:.4f} ns per {unit}^2 (off by {worst_quadratic * 100:.0f}%); {fit}")


def frame_table(runs):
    rows = []
    demo, floor = runs.get("Frame/bundled/demo"), runs.get("Floor/bundled/demo")
    if demo:
        per_frame = 1e6 / demo["items_per_second"]
        floor_us = 1e6 / floor["items_per_second"] if floor else None
        if floor_us:
            goals.append((f"demo frame <= {FRAME_FLOOR_GOAL:.0f}x its floor", f"{per_frame / floor_us:.2f}x",
                          per_frame / floor_us <= FRAME_FLOOR_GOAL))
        rows.append([f"bundled demo ({int(demo['frames'])} frames)", f"{demo['items_per_second']:.0f}",
                     f"{per_frame:.1f}", f"{floor_us:.1f}" if floor_us else "-",
                     f"{per_frame / floor_us:.1f}x {mark(per_frame / floor_us <= FRAME_FLOOR_GOAL)}" if floor_us else "-"])
    rows += frame_rows(runs, "Frame/objects", "Floor/objects", "static objects", sizes_of(runs, "Frame/objects"))
    rows += frame_rows(runs, "Frame/faces", "Floor/faces", "aircraft faces", sizes_of(runs, "Frame/faces"))
    rows += frame_rows(runs, "Frame/faces-turning", None, "faces, view turning", sizes_of(runs, "Frame/faces-turning"))
    if not rows:
        return
    print(f"Whole frame, headless and unpaced (goal on the bundled world: within {FRAME_FLOOR_GOAL:.0f}x the floor)")
    table(["scene", "frames/s", "us/frame", "floor us/frame", "frame / floor"], rows)
    for family, unit in (("Frame/objects", "object"), ("Frame/faces", "face"), ("Frame/faces-turning", "face")):
        line = growth(runs, family, unit)
        if line:
            print("  " + line)
    print()


def sound_table(runs):
    sound, frame = runs.get("Sound/bundled/demo"), runs.get("Frame/bundled/demo")
    if not sound:
        return
    sound_us = 1e6 / sound["items_per_second"]
    frame_us = 1e6 / frame["items_per_second"] if frame else None
    share = sound_us / frame_us if frame_us else None
    print(f"Engine sound, 1470 samples a frame (goal: under {SOUND_SHARE_GOAL * 100:.0f}% of the demo's frame)")
    if share:
        goals.append((f"engine sound < {SOUND_SHARE_GOAL * 100:.0f}% of the demo frame", f"{share * 100:.1f}%",
                       share < SOUND_SHARE_GOAL))
    table(["flight", "us/frame of sound", "us/frame of flight", "sound / frame"],
          [[f"bundled demo ({int(sound['frames'])} frames)", f"{sound_us:.1f}",
            f"{frame_us:.1f}" if frame_us else "-",
            f"{share * 100:.1f}% {mark(share < SOUND_SHARE_GOAL)}" if share else "-"]])


def small_table(runs):
    rows = []
    for name, run in sorted(runs.items()):
        if name.startswith("Kernel/") and "items_per_second" in run:
            rows.append([name[len("Kernel/"):], f"{1e9 / run['items_per_second']:.2f} ns per call"])
    for name, run in sorted(runs.items()):
        if name.startswith("Present/") and run.get("run_type") == "iteration":
            rows.append([name[len("Present/"):], f"{seconds(run) * 1e6:.0f} us per frame"])
    if rows:
        print("Fixed-point kernels and presenting a frame (goal: present well under 1000 us)")
        table(["what", "cost"], rows)


def timedemo_table(path):
    """The flights' frames a second, by who flew them, in the order flown."""
    rates = {}
    with open(path) as f:
        for line in f:
            m = re.match(r"(\S+) Timedemo: .* ([0-9.]+) frames per second", line)
            if m:
                rates.setdefault(m.group(1), []).append(float(m.group(2)))
    native = rates.get("native")
    if not native:
        print("Timedemo: no native flight timed")
        return
    rows = []
    for who, fps in sorted(rates.items(), key=lambda item: item[0] != "native"):
        us = sorted(1e6 / r for r in fps)  # microseconds a frame
        ratio = statistics.median(native) / statistics.median(fps)
        # On a busy machine the fastest flights say most about the program itself.
        best_ratio = max(native) / max(fps)
        rows.append([who, len(fps), f"{us[0]:.1f}", f"{statistics.median(us):.1f}", f"{us[-1]:.1f}",
                     "-" if who == "native" else f"{ratio:.2f}x {mark(ratio <= PAGE_GOAL)}",
                     "-" if who == "native" else f"{best_ratio:.2f}x"])
        if who != "native":
            goals.append((f"{who} timedemo <= {PAGE_GOAL:.0f}x native (medians)", f"{ratio:.2f}x", ratio <= PAGE_GOAL))
    print(f"Timedemo of the bundled demo, flights by turns (goal: the page within {PAGE_GOAL:.0f}x native)")
    table(["flown by", "flights", "min us/frame", "median", "max", "time / native (medians)", "(fastest flights)"],
          rows)


def goal_table():
    if goals:
        print("Every goal in this run")
        table(["goal", "this run", "met"], [[what, shown, mark(met)] for what, shown, met in goals])


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    runs = load(sys.argv[1])
    fill_table(runs)
    kernel_table(runs)
    frame_table(runs)
    sound_table(runs)
    small_table(runs)
    if len(sys.argv) == 3:
        timedemo_table(sys.argv[2])
    goal_table()


if __name__ == "__main__":
    main()
