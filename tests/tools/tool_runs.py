"""Running the model tools and rcsim itself from the tests, in scratch
folders of their own."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("RCSIM_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
TOOLS = os.path.join(SOURCE, "tools")
DATA = os.path.join(SOURCE, "data")
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
RCSIM = os.environ.get("RCSIM_BINARY", os.path.join(SOURCE, "build", "release", "rcsim"))
sys.path.insert(0, TOOLS)


def run_tool(name, *args, cwd=None):
    return subprocess.run([sys.executable, os.path.join(TOOLS, name)] + [str(a) for a in args],
                          cwd=cwd, capture_output=True, text=True, timeout=120)


class InScratchFolder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="rcsim_tools_")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, content):
        with open(self.path(name), "wb" if isinstance(content, bytes) else "w") as f:
            f.write(content)
        return self.path(name)

    def assertRefusedInOneLine(self, result, *words):
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertNotIn("Traceback", result.stderr)
        self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
        for word in words:
            self.assertIn(word, result.stderr)

    def world_with(self, model_file):
        """A data folder holding the backdrop, the palette and this aircraft
        (flown with the trainer's flight-model file), without scenery."""
        world = self.path("world")
        os.makedirs(world, exist_ok=True)
        for name in ("sky.bmp", "mount.bmp", "qorvan.pal"):
            shutil.copy(os.path.join(DATA, name), world)
        base = os.path.splitext(os.path.basename(model_file))[0]
        shutil.copy(model_file, world)
        shutil.copy(os.path.join(DATA, "TRAINER.FM"), os.path.join(world, base + ".FM"))
        return world

    def fly(self, world, model, *options):
        return subprocess.run([RCSIM, "--headless", "--data", world, *options, model],
                              capture_output=True, text=True, timeout=120)


def frame_indices(png_path):
    """The palette indices of a frame dump, as one list."""
    from PIL import Image
    with Image.open(png_path) as picture:
        assert picture.mode == "P", "frame dumps are indexed pictures"
        return list(picture.getdata())
