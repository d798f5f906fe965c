"""The program as a user meets it once installed: cmake --install into a
scratch prefix, the whole prefix then moved to another folder (an unpacked
tarball, a relocated tree), and everything run from a folder that holds no
data files."""

import gzip
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

BUILD = os.environ["RCSIM_BUILD_DIR"]
SOURCE = os.environ["RCSIM_SOURCE_DIR"]
VERSION = os.environ["RCSIM_VERSION"]


def fnv1a64(path):
    """The hash the golden check approves outputs by."""
    value = 14695981039346656037
    with open(path, "rb") as f:
        for byte in f.read():
            value = ((value ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % value


def approved(flight, name):
    with open(os.path.join(SOURCE, "tests", "golden", "approved_hashes.txt")) as f:
        for line in f:
            words = line.split()
            if words[:2] == [flight, name]:
                return words[2]
    raise AssertionError("no approved hash for %s %s" % (flight, name))


class InstalledProgram(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="rcsim-install-")
        installed = os.path.join(cls.scratch, "installed")
        subprocess.run([os.environ["CMAKE_COMMAND"], "--install", BUILD, "--prefix", installed], check=True,
                       stdout=subprocess.DEVNULL)
        cls.prefix = os.path.join(cls.scratch, "moved", "elsewhere")
        os.makedirs(os.path.dirname(cls.prefix))
        os.rename(installed, cls.prefix)
        cls.away = os.path.join(cls.scratch, "away")
        os.mkdir(cls.away)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def run_installed(self, command, *arguments):
        return subprocess.run([os.path.join(self.prefix, "bin", command), *arguments], cwd=self.away,
                              capture_output=True, text=True, env=dict(os.environ, XDG_CONFIG_HOME=self.away))

    def installed(self, *path):
        return os.path.join(self.prefix, *path)

    def test_the_demo_flies_from_the_installed_data_as_approved(self):
        telemetry, sound = os.path.join(self.away, "telemetry.csv"), os.path.join(self.away, "sound.wav")
        run = self.run_installed("rcsim", "--headless", "-0", "--replay", self.installed("share/rcsim/data/demo.rpl"),
                                 "--frames", "2000", "--telemetry", telemetry, "--sound-out", sound)
        self.assertEqual(run.returncode, 1, run.stdout)  # every flight ends with status 1
        self.assertEqual(fnv1a64(telemetry), approved("demo-TRAINER", "telemetry.csv"))
        self.assertEqual(fnv1a64(sound), approved("demo-TRAINER", "sound.wav"))

    def test_version(self):
        for switch in ("--version", "-V"):
            run = self.run_installed("rcsim", switch)
            self.assertEqual(run.returncode, 0, run.stdout)
            self.assertTrue(run.stdout.startswith("rcsim %s" % VERSION), run.stdout)

    def test_a_tool_command_runs_from_the_moved_prefix(self):
        run = self.run_installed("rcsim-check-model", "--quiet", self.installed("share/rcsim/data/TRAINER.POL"))
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        run = self.run_installed("rcsim-obj2pol", "--help")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("usage: rcsim-obj2pol", run.stdout)

    def test_the_desktop_entry_and_the_software_centre_entry_are_valid(self):
        for validator, path in (("desktop-file-validate", "share/applications/rcsim.desktop"),
                                ("appstreamcli", "share/metainfo/rcsim.metainfo.xml")):
            with self.subTest(validator=validator):
                if not shutil.which(validator):
                    self.skipTest("%s is not installed (./build.sh test installs it)" % validator)
                arguments = ["validate", "--no-net"] if validator == "appstreamcli" else []
                run = subprocess.run([validator, *arguments, self.installed(path)], capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_the_icons_and_the_manual_page(self):
        for size in (48, 128, 256):
            with open(self.installed("share/icons/hicolor/%dx%d/apps/rcsim.png" % (size, size)), "rb") as f:
                header = f.read(24)
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual(struct.unpack(">II", header[16:24]), (size, size))
        with gzip.open(self.installed("share/man/man6/rcsim.6.gz"), "rt") as f:
            page = f.read()
        for heading in ("SYNOPSIS", "KEYS", "FILES", "EXIT STATUS"):
            self.assertIn(".SH " + ('"%s"' % heading if " " in heading else heading), page)


if __name__ == "__main__":
    unittest.main()
