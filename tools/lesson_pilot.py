#!/usr/bin/env python3
"""A scripted pilot that flies the lessons' demo flights and writes them as
replays: keys chosen frame by frame from the flight as it goes, by flying
the flight so far again in the simulator and reading its telemetry.

    tools/lesson_pilot.py [--rcsim build/release/rcsim] [--data data] FLIGHT... -o DIR

Each FLIGHT is one of the plans below; DIR/FLIGHT.rpl is written. The
simulator is exact, so a replay flies the same on every machine; this tool
only has to be run again when the flight models change.
"""

import argparse
import csv
import math
import os
import subprocess
import sys
import tempfile

THROTTLE_UP, THROTTLE_DOWN = [100], [101]
NOSE_DOWN, NOSE_UP = [0, 72], [0, 80]        # elevator +50 / -50
ROLL_LEFT, ROLL_RIGHT = [0, 75], [0, 77]     # aileron -50 / +50
YAW_LEFT, YAW_RIGHT = [120], [122]           # rudder +50 / -50
STEP = 2  # frames between decisions


def wrap(angle):
    return (angle + 180.0) % 360.0 - 180.0


class Pilot:
    def __init__(self, rcsim, data, model):
        self.rcsim, self.data, self.model = rcsim, data, model
        self.keys = {}  # frame -> codes
        self.scratch = tempfile.mkdtemp(prefix="lesson_pilot_")

    def replay_text(self, end=None):
        lines = ["%d %s" % (f, " ".join(str(c) for c in codes)) for f, codes in sorted(self.keys.items()) if codes]
        if end is not None:
            lines.append("%d 27" % end)
        return "\n".join(lines) + "\n"

    def fly_to(self, frames):
        """The telemetry rows of the flight so far, flown for `frames` frames."""
        replay = os.path.join(self.scratch, "so_far.rpl")
        telemetry = os.path.join(self.scratch, "so_far.csv")
        with open(replay, "w") as f:
            f.write(self.replay_text())
        subprocess.run([self.rcsim, "--headless", "-0", "--data", self.data, self.model, "--replay", replay,
                        "--frames", str(frames), "--telemetry", telemetry], stdout=subprocess.DEVNULL, check=False)
        with open(telemetry) as f:
            return [{k: float(v) for k, v in row.items()} for row in csv.DictReader(f)]

    def press(self, frame, codes):
        self.keys.setdefault(frame, []).extend(codes)


def steps_to(current, wanted, up, down):
    count = int(round((wanted - current) / 50.0))
    return up * count if count > 0 else down * (-count)


def attitude(row):
    """Heading (degrees, left turns positive, 0 along +z), nose pitch (degrees up) and bank (tenths, left negative)."""
    nx, ny, nz = row["p2"] / 65536.0, row["p6"] / 65536.0, row["p10"] / 65536.0
    roll = row["rollAngle"]
    roll = roll - 3600 if roll > 1800 else roll + 3600 if roll < -1800 else roll
    return math.degrees(math.atan2(nx, nz)), math.degrees(math.asin(max(-1.0, min(1.0, ny)))), roll


def pulses(count, plus, minus, limit):
    """count presses of plus (or minus when negative), at most limit, and the presses that take them back."""
    count = max(-limit, min(limit, count))
    return (plus * count, minus * count) if count > 0 else (minus * -count, plus * -count)


def fly_plan(pilot, plan, frames):
    """plan(state) -> what it wants (throttle, height, heading) or None at the end.

    The path follows the nose, so the pilot steers it with short presses held
    for one frame: the rudder for the heading, the elevator for the climb, and
    the ailerons keep the wings level (the bank turns it hardly at all)."""
    frame = 1
    while frame < frames:
        rows = pilot.fly_to(frame)
        now = rows[-1]
        state = dict(now)
        state["heading"], state["pitch"], state["bank"] = attitude(now)
        state["frame"] = frame
        want = plan(state)
        if want is None:
            return frame
        codes, back = list(want.get("keys", [])), []
        notches = int(round((want.get("throttle", now["throttle"]) - now["throttle"]) / 5.0))
        codes += THROTTLE_UP * notches if notches > 0 else THROTTLE_DOWN * (-notches)
        if now["positionY"] > 15 and not want.get("hands_off"):
            pitch_wanted = max(-want.get("dive", 6.0), min(8.0, (want["height"] - now["positionY"]) * 0.04))
            press, undo = pulses(int(round((pitch_wanted - state["pitch"]) / 1.5)), NOSE_UP, NOSE_DOWN, 2)
            codes += press
            back += undo
            if want.get("heading") is not None:
                turn = wrap(want["heading"] - state["heading"])
                press, undo = pulses(int(round(turn / 4.0)), YAW_LEFT, YAW_RIGHT, 1)
                codes += press
                back += undo
            press, undo = pulses(int(round((want.get("bank", 0) - state["bank"]) / 25.0)), ROLL_RIGHT, ROLL_LEFT, 2)
            codes += press
            back += undo
        pilot.press(frame, codes)
        pilot.press(frame + 1, back)
        frame += STEP
    return frames


def toward(state, x, z):
    return math.degrees(math.atan2(x - state["positionX"], z - state["positionZ"]))


def circling(state, cx, cz, radius, left):
    """The heading that flies round (cx, cz) at radius, left (anticlockwise from above) or right."""
    ang = math.atan2(state["positionX"] - cx, state["positionZ"] - cz)
    dist = math.hypot(state["positionX"] - cx, state["positionZ"] - cz)
    tangent = math.degrees(ang) + (90.0 if left else -90.0)
    correction = max(-60.0, min(60.0, (dist - radius) / 8.0))
    return tangent + (correction if left else -correction)


class Sweep:
    """Degrees flown round a point, left positive."""

    def __init__(self):
        self.total, self.last = 0.0, None

    def add(self, state, cx, cz):
        a = math.degrees(math.atan2(state["positionX"] - cx, state["positionZ"] - cz))
        if self.last is not None:
            self.total += wrap(a - self.last)
        self.last = a
        return self.total


def plan_take_off(state):
    if state["positionY"] > 1100:
        return None
    return {"throttle": 70, "height": 1200, "heading": 0.0}


class Phases:
    """A plan as a list of phases, each a function of the state that gives
    what it wants, or None when it is done and the next phase begins."""

    def __init__(self, *phases, tail=30):
        self.phases, self.at, self.tail, self.ended = list(phases), 0, tail, None

    def __call__(self, state):
        while self.at < len(self.phases):
            want = self.phases[self.at](state)
            if want is not None:
                return want
            self.at += 1
        if self.ended is None:
            self.ended = state["frame"]
        return None if state["frame"] >= self.ended + self.tail else {"throttle": state["throttle"], "hands_off": True}


def climb_out(height, throttle=65):
    return lambda s: None if s["positionY"] > height else {"throttle": throttle, "height": height + 200, "heading": 0.0}


def circle(cx, cz, radius, left, degrees, height, throttle=55):
    sweep = Sweep()

    def phase(state):
        total = sweep.add(state, cx, cz)
        if (total if left else -total) >= degrees:
            return None
        return {"throttle": throttle, "height": height, "heading": circling(state, cx, cz, radius, left)}

    return phase


def line_up(x, heading_z, until, height, throttle=50):
    """Fly onto the line x = const, heading along -z (heading_z -1) or +z, until z passes `until`."""

    def phase(state):
        z = state["positionZ"]
        if (z - until) * heading_z > 0:
            return None
        return {"throttle": throttle, "height": height, "heading": toward(state, x, z + 500 * heading_z)}

    return phase


def touch_down(x, heading_z, sink_pitch, throttle, flare=30):
    """Down the line at a steady slope, then roll to a stop with the throttle closed."""

    def phase(state):
        z = state["positionZ"]
        if state["positionY"] == 0 and state["speed"] < 0.01:
            return None
        if state["positionY"] == 0:
            return {"throttle": 0, "height": 0, "heading": None}
        low = state["positionY"] < flare
        return {"throttle": throttle, "height": -1000 if not low else 0, "dive": 1.0 if low else sink_pitch,
                "heading": toward(state, x, z + 500 * heading_z)}

    return phase


def roll_once(throttle):
    """Full aileron until the wings have gone once round."""
    done = {"turned": 0.0, "last": None}

    def phase(state):
        if done["last"] is None:
            done["last"] = state["bank"]
            return {"throttle": throttle, "keys": ROLL_RIGHT * 2, "hands_off": True}
        done["turned"] += wrap((state["bank"] - done["last"]) / 10.0)
        done["last"] = state["bank"]
        if done["turned"] >= 340:
            return None if "out" in done else done.setdefault("out", {"throttle": throttle, "keys": ROLL_LEFT * 2,
                                                                      "hands_off": True})
        return {"throttle": throttle, "hands_off": True}

    return phase


def loop_once(throttle):
    """Full up elevator until the nose has gone over the top and come back level."""
    done = {"inverted": False}

    def phase(state):
        if "started" not in done:
            done["started"] = True
            return {"throttle": throttle, "keys": NOSE_UP * 2, "hands_off": True}
        if state["p5"] < 0:
            done["inverted"] = True
        if done["inverted"] and state["p5"] > 0 and state["pitch"] > -5:
            return None if "out" in done else done.setdefault("out", {"throttle": throttle, "keys": NOSE_DOWN * 2,
                                                                      "hands_off": True})
        return {"throttle": throttle, "hands_off": True}

    return phase


def dive(state):
    return None if state["positionY"] == 0 else {"throttle": 80, "height": -5000, "dive": 40.0, "heading": None}


def hover(state):
    if state["frame"] > 460:
        return None
    return {"throttle": 65 if state["positionY"] < 240 else 60, "hands_off": True}


PLANS = {
    # name: (model, plan maker, frames at most)
    "first-take-off": ("TRAINER.POL", lambda: plan_take_off, 400),
    "circuit": ("TRAINER.POL", lambda: Phases(climb_out(300), circle(0, 0, 900, True, 380, 450),
                                              line_up(500, -1, -600, 250)), 1500),
    # the instructor's circuit, wider and higher, flown as the circuit lesson's ghost
    "instructor-circuit": ("TRAINER.POL", lambda: Phases(climb_out(400), circle(0, 0, 1300, True, 380, 650),
                                                         line_up(500, -1, -600, 250)), 2000),
    "landing": ("TRAINER.POL", lambda: Phases(climb_out(300), circle(0, 0, 900, True, 350, 450),
                                              line_up(500, -1, 900, 350, 40), touch_down(500, -1, 4.0, 25)), 2000),
    "figure-eight": ("TRAINER.POL", lambda: Phases(climb_out(300), circle(1200, -900, 450, True, 380, 450),
                                                   circle(1200, 900, 450, False, 380, 450)), 3000),
    "hover-box": ("HOVER.POL", lambda: hover, 600),
    "limbo": ("TRAINER.POL", lambda: Phases(climb_out(400), circle(0, 0, 900, True, 350, 300),
                                            line_up(500, -1, -500, 120, 45), climb_out(450, 60)), 2000),
    # the aircraft's demos: take-off, a circuit, (a roll and a loop,) an approach and landing
    "glider-demo": ("GLIDER.POL", lambda: Phases(climb_out(300, 45), circle(0, 0, 1000, True, 330, 500, 32),
                                                line_up(500, -1, 1300, 200, 30), touch_down(500, -1, 4.0, 15)), 3000),
    "aerobat-demo": ("AEROBAT.POL", lambda: Phases(climb_out(500, 75), roll_once(60), climb_out(700, 70),
                                                   loop_once(70), circle(0, 0, 1000, True, 300, 350, 58),
                                                   line_up(500, -1, 1300, 150, 50),
                                                   touch_down(500, -1, 6.0, 35)), 3000),
    # flights that fail
    "limbo-high": ("TRAINER.POL", lambda: Phases(climb_out(400), circle(0, 0, 900, True, 350, 450),
                                                 line_up(500, -1, -500, 350, 45)), 2000),
    "crash": ("TRAINER.POL", lambda: Phases(climb_out(300), dive), 600),
    "land-off": ("TRAINER.POL", lambda: Phases(climb_out(300), circle(0, 0, 900, True, 350, 450),
                                               line_up(800, -1, 900, 350, 40), touch_down(800, -1, 4.0, 25)), 2000),
    "land-hard": ("TRAINER.POL", lambda: Phases(climb_out(300), circle(0, 0, 900, True, 350, 450),
                                                line_up(500, -1, 1000, 250, 40), touch_down(500, -1, 20.0, 60, flare=0)), 2000),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Flies the lessons' demo flights and writes their replays.")
    parser.add_argument("flights", nargs="+")
    parser.add_argument("--rcsim", default=os.path.join(here, "..", "build", "release", "rcsim"))
    parser.add_argument("--data", default=os.path.join(here, "..", "data"))
    parser.add_argument("-o", "--out", required=True)
    args = parser.parse_args()
    for name in args.flights:
        if name not in PLANS:
            print("%s: no such flight; flights: %s" % (name, ", ".join(sorted(PLANS))))
            return 1
        model, make_plan, frames = PLANS[name]
        plan = make_plan()
        pilot = Pilot(os.path.abspath(args.rcsim), os.path.abspath(args.data), model)
        end = fly_plan(pilot, plan, frames)
        with open(os.path.join(args.out, name + ".rpl"), "w") as f:
            f.write("# %s: flown by tools/lesson_pilot.py\n" % name)
            f.write(pilot.replay_text(end + 30))
        print("%s.rpl: %d frames" % (name, end + 31))
    return 0


if __name__ == "__main__":
    sys.exit(main())
