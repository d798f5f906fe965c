"""The 256-colour palette file: 256 red, green, blue triples of 0 to 63.

Indices 0 to 15 are the screen furniture (margins, bars, texts): a model
never paints with them. An imported colour also keeps off the ground (80),
the shadow (154) and register 255, which keeps the display's own colour.
"""

import os

from model_text import Refusal, read_bytes

DEFAULT_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "qorvan.pal")
SCREEN_FURNITURE = range(0, 16)
KEPT_FROM_IMPORT = set(SCREEN_FURNITURE) | {80, 154, 255}
# Runs of one hue from dark to light: the eight aircraft paints of six
# shades, then the greens, the shaded greens, earth, rock, snow, walls and
# roof tiles. A face is shaded along its colour's run.
RAMPS = [(first, 6) for first in range(16, 64, 6)] + [(64, 32), (144, 16), (160, 32), (192, 32), (224, 16),
                                                      (240, 4), (244, 4)]


def read_palette(path=DEFAULT_PATH):
    data = read_bytes(path, limit=1 << 20)
    if len(data) != 768:
        raise Refusal(path, None, "a palette holds 768 bytes, this one %d" % len(data))
    if max(data) > 63:
        raise Refusal(path, None, "palette components run from 0 to 63")
    return [tuple(data[i:i + 3]) for i in range(0, 768, 3)]


def ramp_of(index):
    """(first index, shades) of the run that holds index, or None."""
    for first, shades in RAMPS:
        if first <= index < first + shades:
            return first, shades
    return None
