"""The model viewer's turntable: rcsim --view draws the model through the
flight's renderer in every frame of a whole turn, and the contact sheet
lays the turn out as one picture."""

import os
import shutil
import subprocess
import unittest

from tool_runs import DATA, RCSIM, InScratchFolder, frame_indices, run_tool

import pol_file


class ModelViewer(InScratchFolder):
    def test_the_trainer_is_in_every_frame_of_its_turntable(self):
        frames = self.path("turntable")
        run = subprocess.run([RCSIM, "--headless", "--data", DATA, "--view", os.path.join(DATA, "TRAINER.POL"),
                              "--frames", "24", "--dump-frames", frames], capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stdout)
        names = sorted(os.listdir(frames))
        self.assertEqual(len(names), 24)
        paints = {face.colour for face in pol_file.read_pol(os.path.join(DATA, "TRAINER.POL")).faces}
        pictures = []
        for name in names:
            pixels = frame_indices(os.path.join(frames, name))
            painted = sum(1 for c in pixels if c in paints)
            self.assertGreater(painted, 1500, "the trainer is missing from " + name)
            pictures.append(bytes(pixels))
        self.assertEqual(len(set(pictures)), 24, "the model turns from frame to frame")

        sheet = self.path("sheet.png")
        result = run_tool("contact_sheet.py", frames, "-o", sheet, "--count", "8")
        self.assertEqual(result.returncode, 0, result.stderr)
        from PIL import Image
        with Image.open(sheet) as picture:
            self.assertEqual(picture.size[0], 4 * (320 + 4) + 4)
        self.assertRefusedInOneLine(run_tool("contact_sheet.py", self.path("nowhere")), "nowhere")

    def test_a_model_is_read_from_the_data_folder_and_named_whole_in_the_title(self):
        world = self.world_with(os.path.join(DATA, "TRAINER.POL"))
        titles = []
        for name in ("LONGNAMEDTRAINER_A.POL", "LONGNAMEDTRAINER_B.POL"):  # alike in their first 17 characters
            shutil.copy(os.path.join(DATA, "TRAINER.POL"), os.path.join(world, name))
            frames = self.path(name)
            run = subprocess.run([RCSIM, "--headless", "--data", world, "--view", name, "--frames", "1",
                                  "--dump-frames", frames], capture_output=True, text=True, timeout=60,
                                 cwd=self.folder)
            self.assertEqual(run.returncode, 0, run.stdout)
            titles.append(frame_indices(os.path.join(frames, "frame-000000.png"))[:320 * 9])
        self.assertTrue(titles[0] != titles[1], "the names differ from their 18th character on")

    def test_keys_stop_the_turn_zoom_turn_by_hand_and_quit(self):
        replay = self.write("keys.rpl", "\n".join([
            "2 32",        # space: the turntable stops
            "4 43 43 43",  # + three times: nearer
            "6 45",        # -: farther again
            "7 0 77",      # cursor right: turned by hand
            "9 27",        # Esc
        ]) + "\n")
        frames = self.path("keys")
        run = subprocess.run([RCSIM, "--headless", "--data", DATA, "--view", os.path.join(DATA, "TRAINER.POL"),
                              "--replay", replay, "--dump-frames", frames], capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stdout)
        shown = [frame_indices(os.path.join(frames, name)) for name in sorted(os.listdir(frames))]
        self.assertEqual(len(shown), 10, "Esc at frame 9 ends the show")
        paints = {face.colour for face in pol_file.read_pol(os.path.join(DATA, "TRAINER.POL")).faces}
        size = [sum(1 for c in pixels if c in paints) for pixels in shown]
        self.assertNotEqual(shown[1], shown[2], "turning until the space bar")
        self.assertEqual(shown[3], shown[4], "standing still after it")
        self.assertGreater(size[5], size[4] * 1.3, "nearer after +")
        self.assertLess(size[7], size[6], "farther after -")
        self.assertNotEqual(shown[8], shown[7], "turned by the arrow key")
        self.assertEqual(shown[8], shown[9], "and still again")

    def test_refuses_what_a_model_on_show_cannot_give(self):
        cases = [(["--view", os.path.join(DATA, "TRAINER.POL"), "--telemetry", self.path("t.csv"), "--frames", "2"],
                  "rcsim: --view shows a model"),
                 (["--view", self.path("NOWHERE.POL"), "--frames", "2"], "NOWHERE.POL"),
                 (["--view", os.path.join(DATA, "TRAINER.POL")], "--headless runs until Esc")]
        for options, message in cases:
            with self.subTest(options[-1]):
                run = subprocess.run([RCSIM, "--headless", "--data", DATA, *options], capture_output=True, text=True,
                                     timeout=60)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(len(run.stdout.strip().splitlines()), 1, run.stdout)
                self.assertIn(message, run.stdout)


if __name__ == "__main__":
    unittest.main()
