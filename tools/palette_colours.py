"""Colours between 3D programs and the palette.

A 3D program keeps a material's colour as linear light (the Kd of its .mtl
file); the palette holds display colours, which are sRGB. A colour is
matched in OKLab, where equal distances look equally different, and
always to a run of shades (a ramp), so that a face can still be shaded by
its slant to the sun: a colour that no ramp holds, such as the clouds'
white, goes to the ramp with the nearest shade.
"""

import palette_file

# The light the bundled models are shaded by, in the model's own axes, and
# the share of it that even a face turned away from it gets.
SUN = (0.25, 1.0, 0.35)
AMBIENT = 0.25
# A shaded face uses at most this many shades of a long ramp (the greens,
# the earth), so that it keeps the hue the builder chose.
WINDOW = 6
# Where a face half turned to the sun falls in a window: the shade that the
# material's own colour names.
HALF_LIT_SHADE = 4


def to_srgb(linear):
    c = min(1.0, max(0.0, linear))
    return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


def to_linear(srgb):
    c = min(1.0, max(0.0, srgb))
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def oklab(linear_rgb):
    r, g, b = linear_rgb
    l = (0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b) ** (1 / 3)
    m = (0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b) ** (1 / 3)
    s = (0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b) ** (1 / 3)
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)


def entry_linear(palette, index):
    """The linear colour (0.0 to 1.0) that palette index shows; an index
    outside 0 to 255 shows as its low byte, as the renderer paints it."""
    return tuple(to_linear(c / 63.0) for c in palette[index & 0xFF])


def shows_entry(palette, index, linear_rgb):
    """Whether a linear colour is still palette index's colour, within the
    rounding of its 6-bit components and of a written Kd."""
    return all(abs(to_srgb(c) * 63.0 - p) <= 0.6 for c, p in zip(linear_rgb, palette[index & 0xFF]))


def _distance(a, b):
    return sum((x - y) ** 2 for x, y in zip(a, b))


def nearest_index(palette, linear_rgb, ramps_only=True):
    """The paintable index whose colour looks nearest to linear_rgb; of the
    ramps' shades only, unless ramps_only is false."""
    target = oklab(linear_rgb)
    best = None
    for index in range(len(palette)):
        if index in palette_file.KEPT_FROM_IMPORT or (ramps_only and not palette_file.ramp_of(index)):
            continue
        d = _distance(oklab(entry_linear(palette, index)), target)
        if best is None or d < best[0]:
            best = (d, index)
    return best[1]


def window(index):
    """(first, count): the shades a face painted index is shaded through,
    with index where a half-lit face falls; None when index is in no ramp."""
    ramp = palette_file.ramp_of(index)
    if not ramp:
        return None
    first, shades = ramp
    if shades <= WINDOW + 2:
        return first, shades
    low = min(max(first, index - HALF_LIT_SHADE), first + shades - WINDOW)
    return low, WINDOW


def shade(window_of_index, outward):
    """The shade of a face looking along the unit vector outward: darkest
    turned away from the sun, lightest facing it."""
    first, count = window_of_index
    size = sum(c * c for c in SUN) ** 0.5
    facing = sum(a * b for a, b in zip(outward, SUN)) / size
    lit = AMBIENT + (1 - AMBIENT) * max(0.0, facing)
    shaded = first + min(count - 1, int(lit * count))
    step = 1 if shaded == first else -1
    while shaded in palette_file.KEPT_FROM_IMPORT and first <= shaded + step < first + count:
        shaded += step
    return shaded
