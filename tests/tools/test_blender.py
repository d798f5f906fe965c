"""The Blender add-on and Blender's own OBJ round trip, in Blender run
without a window: the bundled trainer imported and exported through the
add-on comes back byte for byte, and through Blender's OBJ importer and
exporter it comes back as a model the checker passes with the bundled
turntable. Skipped where Blender is not installed."""

import os
import shutil
import subprocess
import unittest

from tool_runs import DATA, RCSIM, InScratchFolder, run_tool

import check_model
import pol_file

BLENDER = shutil.which("blender")


@unittest.skipIf(BLENDER is None, "Blender is not installed (Debian's blender package)")
class InBlender(InScratchFolder):
    def turntable(self, pol):
        """rcsim's 12 views of the model, as the bytes of each frame."""
        frames = self.path(os.path.basename(os.path.dirname(pol)) + "_turn")
        run = subprocess.run([RCSIM, "--headless", "--data", DATA, "--view", pol, "--frames", "12", "--dump-frames",
                              frames], capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stdout)
        out = []
        for name in sorted(os.listdir(frames)):
            with open(os.path.join(frames, name), "rb") as f:
                out.append(f.read())
        return out

    def test_the_trainer_through_the_add_on_and_through_blenders_obj_files(self):
        addon = self.path("rcsim_pol.zip")
        built = run_tool(os.path.join("blender", "make_addon.py"), "-o", addon)
        self.assertEqual(built.returncode, 0, built.stderr)
        obj = self.path("trainer.obj")
        self.assertEqual(run_tool("pol2obj.py", os.path.join(DATA, "TRAINER.POL"), "-o", obj).returncode, 0)
        preferences = self.path("blender_user")  # the add-on is installed here, not in the user's own settings
        session = os.path.join(os.path.dirname(os.path.abspath(__file__)), "blender_session.py")
        run = subprocess.run([BLENDER, "-b", "--factory-startup", "--python", session, "--", addon,
                              os.path.join(DATA, "TRAINER.POL"), obj, self.folder],
                             capture_output=True, text=True, timeout=300,
                             env=dict(os.environ, BLENDER_USER_SCRIPTS=preferences, BLENDER_USER_CONFIG=preferences))
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("imported objects: 17", run.stdout, "the depth key and the 16 parts")
        self.assertIn("parts seen from outside: 16 of 16", run.stdout)

        with open(os.path.join(DATA, "TRAINER.POL"), "rb") as a, open(self.path("ADDON.POL"), "rb") as b:
            self.assertEqual(a.read(), b.read(), "the add-on's export of its own import")

        # Blender drops the comments, so the README's options keep the size and place.
        for name in ("bundled", "round_trip"):
            os.makedirs(self.path(name))
        bundled, again = self.path("bundled/TRAINER.POL"), self.path("round_trip/TRAINER.POL")
        shutil.copy(os.path.join(DATA, "TRAINER.POL"), bundled)
        imported = run_tool("obj2pol.py", self.path("blender.obj"), "-o", again, "--scale", "1", "--keep-origin")
        self.assertEqual(imported.returncode, 0, imported.stderr)
        self.assertEqual(check_model.check(pol_file.read_pol(again)), [])
        self.assertEqual(self.turntable(again), self.turntable(bundled))


if __name__ == "__main__":
    unittest.main()
