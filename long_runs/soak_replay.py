#!/usr/bin/env python3
"""Writes a seeded random replay for the soak run: a pilot who leans on every
key, far beyond any sensible flight.

    python3 long_runs/soak_replay.py SEED FRAMES > soak.rpl

The flight is a series of rounds; each round carries out every manoeuvre
below once, in a shuffled order, with random pauses between them, so any
stretch of a few thousand frames holds all of them:

  - throttle, elevator, aileron and rudder pushed far enough to wrap around
    in 16 bits (the keys step them with no bound but the e key's test);
  - short throttle and stick inputs either way, and the centre key;
  - the lens to both of its ends;
  - the eye raised and lowered far, once all the way round the Fixed range;
  - resets, auto-level, dives into the ground (crashes);
  - full-power runs held long enough for the position to leave the Fixed range.

The same SEED and FRAMES always give the same bytes (own generator, no
library random numbers).
"""

import sys

MASK = (1 << 64) - 1

RECORDING_FIRST_LINE = "# rcsim flight: <frame> <key codes>; port <frame|cal> <8 game-port values>"

THROTTLE_UP, THROTTLE_DOWN = 100, 101          # d, e
RUDDER_RIGHT, RUDDER_LEFT = 120, 122           # x, z
PLUS, MINUS, EYE_UP, EYE_DOWN = 43, 45, 89, 121  # + - Y y
AUTO_LEVEL, RESET = 97, 105                    # a, i
UP, LEFT, CENTRE, RIGHT, DOWN = 72, 75, 76, 77, 80  # scan codes after 0

# A 16-bit channel wraps after 65536 / step presses of one key.
THROTTLE_WRAP_PRESSES = 65536 // 5 + 100
STICK_WRAP_PRESSES = 65536 // 50 + 10
EYE_WRAP_PRESSES = 65536 // 2 + 500            # the eye point's Fixed y, 65535 a press


class SplitMix64:
    def __init__(self, seed):
        self.state = seed & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def between(self, low, high):
        return low + self.below(high - low + 1)

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


def key(code):
    return [code]


def extended(scan):
    return [0, scan]


def spread(codes_per_press, presses, per_frame):
    """presses of one key over consecutive frames, per_frame at a time."""
    frames = []
    while presses > 0:
        n = min(presses, per_frame)
        frames.append(codes_per_press * n)
        presses -= n
    return frames


def throttle_wrap(rng):
    return spread(key(THROTTLE_UP), THROTTLE_WRAP_PRESSES, rng.between(100, 400))


def stick_wrap(rng):
    press = rng.below(6)
    codes = [extended(UP), extended(DOWN), extended(LEFT), extended(RIGHT),
             key(RUDDER_RIGHT), key(RUDDER_LEFT)][press]
    return spread(codes, STICK_WRAP_PRESSES, rng.between(50, 300))


def small_inputs(rng):
    choices = [key(THROTTLE_UP), key(THROTTLE_DOWN), extended(UP), extended(DOWN),
               extended(LEFT), extended(RIGHT), key(RUDDER_RIGHT), key(RUDDER_LEFT)]
    frames = []
    for _ in range(rng.between(5, 40)):
        frame = []
        for _ in range(rng.between(1, 4)):
            frame += choices[rng.below(len(choices))]
        frames.append(frame)
        frames += [[]] * rng.below(10)
    return frames


def centre(rng):
    return [extended(CENTRE)]


def lens_ends(rng):
    first, second = (PLUS, MINUS) if rng.below(2) else (MINUS, PLUS)
    return [key(first) * 12] + [[]] * rng.between(20, 200) + [key(second) * 12]


def eye_far(rng):
    if rng.below(3) == 0:  # all the way round the Fixed range
        return spread(key(EYE_UP if rng.below(2) else EYE_DOWN), EYE_WRAP_PRESSES, 2000)
    presses = rng.between(100, 5000)
    return [key(EYE_UP) * presses] + [[]] * rng.between(50, 300) + [key(EYE_DOWN) * (2 * presses)]


def reset(rng):
    return [key(RESET)]


def auto_level(rng):
    return [extended(RIGHT) * rng.between(1, 8), [], [], key(AUTO_LEVEL)]


def dive(rng):
    # Full throttle, nose down hard: the ground comes up too fast.
    return [key(THROTTLE_UP) * 20 + extended(DOWN) * rng.between(4, 20)] + [[]] * 150


def full_power_run(rng):
    # A huge throttle carries the aircraft out of the Fixed range of its
    # placement within a few hundred frames; then back to the start.
    return ([key(THROTTLE_UP) * rng.between(3000, 6500) + extended(UP) * rng.between(0, 3)]
            + [[]] * rng.between(200, 600) + [key(RESET)])


MANOEUVRES = [throttle_wrap, stick_wrap, small_inputs, centre, lens_ends, eye_far,
              reset, auto_level, dive, full_power_run]


def soak_replay(seed, total_frames):
    rng = SplitMix64(seed)
    lines = []
    frame = rng.between(0, 20)
    while frame < total_frames:
        order = list(MANOEUVRES)
        rng.shuffle(order)
        for manoeuvre in order:
            for codes in manoeuvre(rng):
                if frame >= total_frames:
                    break
                if codes:
                    lines.append("%d %s" % (frame, " ".join(map(str, codes))))
                frame += 1
            frame += rng.between(1, 200)
    return lines


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    seed, frames = int(sys.argv[1]), int(sys.argv[2])
    out = sys.stdout
    # Written in the form of the program's recordings, first line included,
    # so that a soak of a million frames replays under their larger bound.
    out.write(RECORDING_FIRST_LINE + "\n")
    out.write("# soak flight, seed %d, %d frames\n" % (seed, frames))
    for line in soak_replay(seed, frames):
        out.write(line + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
