"""Flight-log plots: a picture for the demo's telemetry, crashes counted,
and anything that is not rcsim telemetry refused in one line."""

import os
import subprocess
import unittest

from tool_runs import DATA, RCSIM, InScratchFolder, run_tool


class FlightPlots(InScratchFolder):
    def demo_telemetry(self):
        telemetry = self.path("demo.csv")
        subprocess.run([RCSIM, "--headless", "--fps", "0", "--data", DATA, "--replay", os.path.join(DATA, "demo.rpl"),
                        "--telemetry", telemetry, "-0"], capture_output=True, timeout=120)
        with open(telemetry) as f:
            return f.read().splitlines()

    def test_plots_the_demo_and_marks_a_crash(self):
        from PIL import Image
        rows = self.demo_telemetry()
        self.assertGreater(len(rows), 600)
        picture = self.path("flight.png")
        result = run_tool("plot_flight.py", self.write("demo.csv", "\n".join(rows) + "\n"), "-o", picture)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("0 crashes, 0 resets", result.stdout)
        with Image.open(picture) as image:
            self.assertEqual(image.format, "PNG")
            self.assertGreater(image.width, 600)
            self.assertGreater(len(set(image.convert("RGB").getdata())), 50, "a picture, not a blank")

        header = rows[0].split(",")
        crash_row = rows[300].split(",")
        crash_row[header.index("resetRequest")] = "1"
        rows[300] = ",".join(crash_row)
        result = run_tool("plot_flight.py", self.write("crash.csv", "\n".join(rows)), "-o", self.path("crash.png"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("1 crashes", result.stdout)

    def test_refuses_what_is_not_rcsim_telemetry_in_one_line(self):
        telemetry_header = ("frame,aileron,elevator,rudder,throttle,speed,angleOfAttack,rollAngle,autoLevel,"
                            "resetRequest,positionX,positionY,positionZ")
        cases = {
            "prices.csv": ("date,open,close\n2024-01-02,10.5,11\n", ":1: not rcsim telemetry"),
            "empty.csv": ("", ":1: empty"),
            "header_only.csv": (telemetry_header + "\n", ":2: no frames"),
            "short_row.csv": (telemetry_header + "\n0,0,0,0,0,0,0,0,0,0,500,0,-450\n1,2\n", ":3: 2 values"),
            "word.csv": (telemetry_header + "\n0,0,0,0,0,0,0,0,0,0,500,high,-450\n", ':2: positionY "high"'),
        }
        for name, (text, words) in cases.items():
            with self.subTest(name):
                path = self.write(name, text)
                self.assertRefusedInOneLine(run_tool("plot_flight.py", path, "-o", self.path("x.png")), path + words)
                self.assertFalse(os.path.exists(self.path("x.png")))


if __name__ == "__main__":
    unittest.main()
