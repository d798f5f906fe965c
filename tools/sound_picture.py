#!/usr/bin/env python3
"""Pictures a flight's sound (rcsim --sound-out FILE.wav): a spectrogram
made by sox, time across and frequency up, and on request the sound itself
as a small Ogg Vorbis file to listen to.

    tools/sound_picture.py SOUND.wav [-o sound.png] [--ogg sound.ogg] [--title TEXT] [--top HZ]

It prints the length and the loudness measured (peak and RMS, in dB of
full scale). sox comes from Debian: apt-get install sox.
"""

import argparse
import io
import math
import os
import shutil
import struct
import subprocess
import wave

import tool_files
from model_text import Refusal, read_bytes, run_tool


MAX_SOUND_BYTES = 1 << 30  # over three hours of flight


def read_sound(path):
    """The samples of a WAV file as rcsim writes it: 16-bit PCM, 44100 Hz, stereo
    or mono; returns the samples (channels interleaved) and the channels."""
    data = read_bytes(path, MAX_SOUND_BYTES)
    try:
        with wave.open(io.BytesIO(data), "rb") as w:
            if (w.getsampwidth(), w.getframerate()) != (2, 44100) or w.getnchannels() not in (1, 2):
                raise Refusal(path, None, "not rcsim sound (%d-bit, %d Hz, %d channels; rcsim writes 16-bit, "
                              "44100 Hz, stereo or mono)" % (8 * w.getsampwidth(), w.getframerate(),
                                                             w.getnchannels()))
            channels = w.getnchannels()
            data = w.readframes(w.getnframes())
    except (wave.Error, EOFError) as e:
        raise Refusal(path, None, "not a WAV file (%s)" % e)
    if not data:
        raise Refusal(path, None, "holds no sound")
    return struct.unpack("<%dh" % (len(data) // 2), data), channels


def decibels(value):
    return 20.0 * math.log10(value / 32768.0) if value > 0 else float("-inf")


def sox(*args):
    if not shutil.which("sox"):
        raise Refusal("sox", None, "not installed (apt-get install sox)")
    result = subprocess.run(["sox", *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise Refusal("sox", None, (result.stderr.strip().splitlines() or ["failed"])[-1])


def main(argv):
    parser = argparse.ArgumentParser(description="Pictures a flight's sound with a spectrogram.")
    parser.add_argument("sound", metavar="SOUND.wav")
    parser.add_argument("-o", "--output", default="sound.png", help="picture to write (default sound.png)")
    parser.add_argument("--ogg", help="also write the sound as Ogg Vorbis to this file")
    parser.add_argument("--title", help="title over the picture (default: the sound file's name)")
    parser.add_argument("--top", type=int, default=6000,
                        help="highest frequency drawn, 100 to 22050 Hz (default 6000: the engine's harmonics)")
    parser.add_argument("--force", action="store_true", help="replace outputs that exist")
    args = parser.parse_args(argv)
    if not 100 <= args.top <= 22050:
        raise Refusal("--top", None, "wants 100 to 22050 Hz, not %d" % args.top)
    outputs = [args.output] + ([args.ogg] if args.ogg else [])
    tool_files.refuse_clashes(outputs, [args.sound], args.force)
    samples, channels = read_sound(args.sound)
    title = args.title or os.path.basename(args.sound)
    # The two ears mixed, up to the top frequency asked for; 800 columns of
    # time and 90 dB of range, which shows the far aircraft's faint top end
    # beside the near one's and the field's quiet bed beneath.
    writers = [(args.output, lambda draft: sox(args.sound, "-n", "remix", "-", "rate", str(2 * args.top),
                                               "spectrogram", "-x", "800", "-y", "400", "-z", "90", "-t", title,
                                               "-c", "rcsim", "-o", draft))]
    if args.ogg:  # quality 0: about 64 kbit/s, plenty for one engine
        writers.append((args.ogg, lambda draft: sox(args.sound, "-C", "0", "-t", "ogg", draft)))
    tool_files.write_files(writers)
    peak = max(abs(s) for s in samples)
    rms = math.sqrt(sum(s * s for s in samples) / len(samples))
    print("%s: %.1f s, peak %.1f dBFS, RMS %.1f dBFS%s" % (
        args.output, len(samples) / channels / 44100.0, decibels(peak), decibels(rms),
        ", %s: %d kB" % (args.ogg, os.path.getsize(args.ogg) // 1024) if args.ogg else ""))
    return 0


if __name__ == "__main__":
    run_tool(main)
