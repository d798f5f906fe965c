"""Flight-log plots: a picture for the demo's telemetry, crashes counted,
and anything that is not rcsim telemetry refused in one line."""

import os
import subprocess
import unittest

from tool_runs import DATA, RCSIM, InScratchFolder, run_tool


class FlightPlots(InScratchFolder):
    def telemetry(self, name, model="TRAINER.POL", extra_keys=""):
        """The demo flight's telemetry, flown with model (and its .FM) and
        the extra replay lines."""
        world = self.world_with(os.path.join(DATA, "TRAINER.POL"))
        if model != "TRAINER.POL":
            os.rename(os.path.join(world, "TRAINER.POL"), os.path.join(world, model))
            self.write(os.path.join(world, model.replace(".POL", ".FM")), "Model = 0\n")  # the built-in values
        with open(os.path.join(DATA, "demo.rpl")) as f:
            replay = self.write(name + ".rpl", f.read() + extra_keys)
        telemetry = self.path(name + ".csv")
        subprocess.run([RCSIM, "--headless", "--fps", "0", "--data", world, "--replay", replay,
                        "--telemetry", telemetry, "-0", model], capture_output=True, timeout=120)
        return telemetry

    def test_plots_the_demo_and_marks_crashes_and_resets(self):
        from PIL import Image
        picture = self.path("flight.png")
        result = run_tool("plot_flight.py", self.telemetry("demo"), "-o", picture)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("950 frames", result.stdout)
        self.assertIn("0 crashes, 0 resets", result.stdout)
        with Image.open(picture) as image:
            self.assertEqual(image.format, "PNG")
            self.assertGreater(image.width, 600)
            self.assertGreater(len(set(image.convert("RGB").getdata())), 50, "a picture, not a blank")

        # A flight that ran away past the numbers still plots.
        with open(self.telemetry("demo")) as f:
            rows = [r.split(",") for r in f.read().splitlines()]
        for row in rows[300:310]:
            row[rows[0].index("speed")], row[rows[0].index("positionY")] = "inf", "nan"
        runaway = self.write("runaway.csv", "\n".join(",".join(r) for r in rows) + "\n")
        result = run_tool("plot_flight.py", runaway, "-o", self.path("runaway.png"))
        self.assertEqual(result.returncode, 0, result.stderr)

        reset_key = self.telemetry("reset", extra_keys="400 105\n")
        result = run_tool("plot_flight.py", reset_key, "-o", self.path("reset.png"))
        self.assertIn("0 crashes, 1 resets", result.stdout)
        # The built-in flight values run away and crash: each crash is one, not also a reset.
        heavy = self.telemetry("heavy", model="HEAVY.POL")
        result = run_tool("plot_flight.py", heavy, "-o", self.path("heavy.png"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, r"[1-9]\d* crashes, 0 resets")

    def test_a_last_row_cut_short_is_left_out_with_a_line_that_says_so(self):
        with open(self.telemetry("demo")) as f:
            text = f.read()
        for name, cut in (("mid_row", text[:-40]), ("mid_number", text[:-1]), ("crlf_mid_row", text.replace(
                "\n", "\r\n")[:-40]), ("with_its_line_end", text[:-40] + "\n")):
            with self.subTest(name):
                result = run_tool("plot_flight.py", self.write(name + ".csv", cut), "-o", self.path(name + ".png"))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn("949 frames", result.stdout)
                self.assertIn("%s.csv:951: the last row is cut short, so it is left out" % name, result.stderr)

    def test_refuses_what_is_not_rcsim_telemetry_in_one_line(self):
        telemetry_header = ("frame,aileron,elevator,rudder,throttle,speed,angleOfAttack,rollAngle,autoLevel,"
                            "resetRequest,positionX,positionY,positionZ")
        cases = {
            "prices.csv": ("date,open,close\n2024-01-02,10.5,11\n", ":1: not rcsim telemetry"),
            "empty.csv": ("", ":1: empty"),
            "header_only.csv": (telemetry_header + "\n", ":2: no frames"),
            "short_row.csv": (telemetry_header + "\n0,0,0,0,0,0,0,0,0,0,500,0,-450\n1,2\n2,0,0,0,0,0,0,0,0,0,500,0,-450\n",
                              ":3: 2 values"),
            "lone_cr.csv": (telemetry_header + "\n0,0,0,0,0,0,0,0,0,0,500,0\r,-450\n", ":2: not rcsim"),
            "huge_field.csv": (telemetry_header + "\n" + "9" * 140000 + ",0,0,0,0,0,0,0,0,0,500,0,-450\n", ":2: not rcsim"),
            "word.csv": (telemetry_header + "\n0,0,0,0,0,0,0,0,0,0,500,high,-450\n", ':2: positionY "high"'),
        }
        for name, (text, words) in cases.items():
            with self.subTest(name):
                path = self.write(name, text)
                self.assertRefusedInOneLine(run_tool("plot_flight.py", path, "-o", self.path("x.png")), path + words)
                self.assertFalse(os.path.exists(self.path("x.png")))


if __name__ == "__main__":
    unittest.main()
