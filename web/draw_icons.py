#!/usr/bin/python3
"""Draws the page's icons with the program itself: the trainer, as the
model viewer shows it turning, cut out square (the picture's pixels are 1.2
times taller than wide) and scaled to the sizes an installed page needs.

    web/draw_icons.py RCSIM     (from the source tree; writes web/icon-*.png)
"""
import pathlib
import subprocess
import sys
import tempfile

try:
    from PIL import Image
except ImportError:
    sys.exit("draw_icons.py: Pillow is missing: apt-get install python3-pil")

SOURCE = pathlib.Path(__file__).resolve().parent.parent
FRAME = 2                  # of 16 frames of a whole turn: the trainer from ahead and to its left
CUT = (80, 30, 240, 163)   # 160 by 133 pixels of the picture: square on the screen
SIZES = (192, 512)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    with tempfile.TemporaryDirectory() as dumps:
        subprocess.run([sys.argv[1], "--headless", "--data", str(SOURCE / "data"), "--view",
                        str(SOURCE / "data" / "TRAINER.POL"), "--frames", "16", "--dump-frames", dumps],
                       check=True, stdout=subprocess.DEVNULL)
        picture = Image.open(pathlib.Path(dumps) / f"frame-{FRAME:06d}.png").convert("RGB")
    square = picture.crop(CUT)
    for size in SIZES:
        square.resize((size, size), Image.LANCZOS).save(SOURCE / "web" / f"icon-{size}.png", optimize=True)


if __name__ == "__main__":
    main()
