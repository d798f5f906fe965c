#!/usr/bin/env python3
"""Cut the abandoned branches out of a recording that holds rewinds.

A recording counts the frames of the session: every frame flown and every
rewind line (`<frame> rewind <frames>`), which goes back so many frames of
the flight instead of flying. What this writes is the flight as it finally
went, counted in its own frames and without rewinds: replayed, it gives the
rows of the last branch.

    tools/cut_rewinds.py session.rpl > flight.rpl

The calibration readings (`port cal`) are kept as they are. Keys that stand
on a rewind's frame wait for the frame after it, as they do in the run; a
port reading there is never read and goes.
"""

import sys


def parse(lines):
    """The lines as (session frame, order, kind, words); `port cal` lines apart."""
    calibration, events = [], []
    for number, raw in enumerate(lines, 1):
        words = raw.split('#', 1)[0].split()
        if not words:
            continue
        try:
            if words[0] == 'port' and len(words) > 1 and words[1] == 'cal':
                calibration.append(words)
            elif words[0] == 'port':
                events.append((int(words[1]), number, 'port', words[2:]))
            elif len(words) > 1 and words[1] == 'rewind':
                events.append((int(words[0]), number, 'rewind', [int(words[2])]))
            else:
                events.append((int(words[0]), number, 'keys', words[1:]))
        except (IndexError, ValueError):
            raise SystemExit(f'cut_rewinds: line {number}: not a replay line: {raw.strip()!r}')
    events.sort(key=lambda event: (event[0], event[1]))  # the run reads a frame's lines in file order
    return calibration, events


def cut(lines):
    """The lines of the flight as it finally went, in its own frame numbers."""
    calibration, events = parse(lines)
    rewinds = {}
    for frame, _, kind, words in events:
        if kind == 'rewind':
            rewinds.setdefault(frame, words[0])  # of several on one frame the first counts
    kept = []  # (flight frame, kind, words)
    shift = 0  # session frame minus flight frame, for the frames since the last rewind
    last_rewind = None
    for frame, _, kind, words in events:
        if frame != last_rewind and frame in rewinds:
            flight_frame = frame - shift
            to = max(0, flight_frame - rewinds[frame])
            kept = [line for line in kept if line[0] < to]
            shift = frame + 1 - to
            last_rewind = frame
        if kind == 'rewind':
            continue
        if frame == last_rewind:
            if kind == 'keys':
                kept.append((frame + 1 - shift, kind, words))
            continue
        kept.append((frame - shift, kind, words))
    out = [' '.join(words) + '\n' for words in calibration]
    for frame, kind, words in kept:
        out.append(('port ' if kind == 'port' else '') + ' '.join([str(frame)] + words) + '\n')
    return out


def main(argv):
    if len(argv) != 2:
        sys.stderr.write('usage: cut_rewinds.py RECORDING > FLIGHT\n')
        return 2
    try:
        with open(argv[1], encoding='ascii', errors='replace') as recording:
            sys.stdout.writelines(cut(recording))
    except OSError as error:
        sys.stderr.write(f'cut_rewinds: {argv[1]}: {error.strerror}\n')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
