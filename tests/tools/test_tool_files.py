"""What every tool does with its files: an output that names an input, or
another output, or that exists is refused unless --force; an output is
whole or absent; an input that is not a regular file, or too large, is
refused; a missing Python module is named with its Debian package; and
whatever goes wrong ends in one line."""

import glob
import os
import shutil
import sys
import unittest

from tool_runs import DATA, TOOLS, InScratchFolder, run_tool

from test_obj_import import CUBE, CUBE_MTL

import pol_file


class ToolFiles(InScratchFolder):
    def setUp(self):
        super().setUp()
        self.obj = self.write("cube.obj", CUBE)
        self.write("cube.mtl", CUBE_MTL)
        self.pol = self.path("TRAINER.POL")
        shutil.copy(os.path.join(DATA, "TRAINER.POL"), self.pol)
        self.csv = self.write("flight.csv", "frame,aileron,elevator,rudder,throttle,speed,resetRequest,positionX,"
                              "positionY,positionZ\n0,0,0,0,0,0,0,500,0,-450\n1,0,0,0,0,1,0,501,0,-450\n")

    def test_outputs_that_would_destroy_a_file_are_refused(self):
        cases = [  # tool, arguments, what the line names
            ("obj2pol.py", [self.obj, "-o", self.obj], "is the input"),
            ("obj2pol.py", [self.obj, "-o", self.path("cube.mtl")], None),  # not an input of the model...
            ("pol2obj.py", [self.pol, "-o", self.pol], "is the input"),
            ("pol2obj.py", [self.pol, "-o", self.path("t2.mtl")], "is also written as"),
            ("plot_flight.py", [self.csv, "-o", self.csv], "is the input"),
            ("obj2pol.py", [self.obj, "-o", self.pol], "exists: give --force"),
            ("pol2obj.py", [self.pol, "-o", self.obj], "exists: give --force"),
            ("plot_flight.py", [self.csv, "-o", self.pol], "exists: give --force"),
        ]
        for tool, arguments, words in cases:
            with self.subTest(tool=tool, arguments=arguments):
                before = {p: open(p, "rb").read() for p in glob.glob(self.path("*")) if os.path.isfile(p)}
                result = run_tool(tool, *arguments)
                after = {p: open(p, "rb").read() for p in glob.glob(self.path("*")) if os.path.isfile(p)}
                if words is None:  # ...but it exists
                    words = "exists: give --force"
                self.assertRefusedInOneLine(result, words)
                self.assertEqual(before, after, "nothing written, nothing replaced")

    def test_force_replaces_an_output_and_leaves_no_draft(self):
        out = self.write("CUBE.POL", "old\n")
        result = run_tool("obj2pol.py", self.obj, "-o", out, "--force")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(pol_file.read_pol(out).faces), 6)
        result = run_tool("pol2obj.py", out, "-o", self.path("again.obj"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(os.listdir(self.folder)),
                         sorted(["CUBE.POL", "TRAINER.POL", "again.mtl", "again.obj", "cube.mtl", "cube.obj",
                                 "flight.csv"]))

    def test_a_write_that_fails_leaves_no_output_and_no_draft(self):
        import resource
        import subprocess

        def small_files():  # as on a disk that fills after 2,000 bytes
            resource.setrlimit(resource.RLIMIT_FSIZE, (2000, 2000))

        result = subprocess.run([sys.executable, os.path.join(TOOLS, "pol2obj.py"), self.pol, "-o",
                                 self.path("trainer.obj")], capture_output=True, text=True, timeout=60,
                                preexec_fn=small_files)
        self.assertRefusedInOneLine(result, "trainer.obj: cannot write: File too large")
        self.assertEqual(sorted(os.listdir(self.folder)), ["TRAINER.POL", "cube.mtl", "cube.obj", "flight.csv"])

    def test_inputs_that_are_not_files_on_disk_or_too_large_are_refused(self):
        os.mkfifo(self.path("pipe"))
        big = self.path("big.obj")
        with open(big, "wb") as f:
            f.truncate(300 * 1024 * 1024)  # sparse: large, but no disk
        cases = [
            ("obj2pol.py", ["/dev/zero", "-o", self.path("Z.POL")], "not a regular file"),
            ("obj2pol.py", [big, "-o", self.path("B.POL")], "more than the"),
            ("check_model.py", ["/dev/zero"], "not a regular file"),
            ("check_model.py", [self.path("pipe")], "not a regular file"),
            ("pol2obj.py", ["/dev/zero", "-o", self.path("z.obj")], "not a regular file"),
            ("plot_flight.py", ["/dev/zero", "-o", self.path("z.png")], "not a regular file"),
            ("obj2pol.py", [self.obj, "-o", self.path("P.POL"), "--palette", "/dev/zero"], "not a regular file"),
        ]
        for tool, arguments, words in cases:
            with self.subTest(tool=tool, arguments=arguments):
                self.assertRefusedInOneLine(run_tool(tool, *arguments), words)

    def test_a_material_library_outside_the_models_folder_is_not_read(self):
        secret = self.write("secret.mtl", "newmtl Red\nKd 0.0 0.0 0.8\nthe text of some other file\n")
        os.makedirs(self.path("model"))
        obj = self.write("model/cube.obj", CUBE.replace("mtllib cube.mtl", "mtllib ../secret.mtl"))
        result = run_tool("obj2pol.py", obj, "-o", self.path("OUT.POL"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("outside the model's folder", result.stderr)
        self.assertNotIn("some other file", result.stderr)
        blue = {f.colour for f in pol_file.read_pol(self.path("OUT.POL")).faces}
        result = run_tool("obj2pol.py", obj, "-o", self.path("OUT.POL"), "--force", "--materials", self.folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotEqual({f.colour for f in pol_file.read_pol(self.path("OUT.POL")).faces}, blue,
                            "read from the folder named")
        self.assertTrue(os.path.exists(secret))

    def test_a_missing_module_is_named_with_its_debian_package(self):
        # A Python module that cannot be imported, as on a machine without the package.
        fake = self.path("without")
        for module in ("PIL", "matplotlib"):
            os.makedirs(os.path.join(fake, module))
            with open(os.path.join(fake, module, "__init__.py"), "w") as f:
                f.write("raise ImportError('not installed', name=%r)\n" % module)
        os.makedirs(self.path("frames"))
        shutil.copy(os.path.join(DATA, "sky.bmp"), self.path("frames/frame-000000.png"))
        cases = [("contact_sheet.py", [self.path("frames"), "-o", self.path("s.png")], "apt-get install python3-pil"),
                 ("plot_flight.py", [self.csv, "-o", self.path("p.png")], "apt-get install python3-matplotlib")]
        import subprocess
        for tool, arguments, words in cases:
            with self.subTest(tool):
                result = subprocess.run([sys.executable, os.path.join(TOOLS, tool)] + arguments, capture_output=True,
                                        text=True, timeout=60, env=dict(os.environ, PYTHONPATH=fake))
                self.assertRefusedInOneLine(result, words)


if __name__ == "__main__":
    unittest.main()
