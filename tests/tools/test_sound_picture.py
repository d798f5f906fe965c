"""The sound picture: a spectrogram and an Ogg of a flight's --sound-out,
its loudness measured, and anything that is not rcsim sound refused in one line."""

import os
import subprocess
import unittest
import wave

from tool_runs import DATA, RCSIM, InScratchFolder, run_tool


class SoundPictures(InScratchFolder):
    def test_pictures_a_flight_and_writes_its_ogg(self):
        from PIL import Image
        sound = self.path("flight.wav")
        subprocess.run([RCSIM, "--headless", "--data", DATA, "--replay", os.path.join(DATA, "demo.rpl"), "--frames",
                        "90", "--sound-out", sound, "-0"], capture_output=True, timeout=120)
        picture, ogg = self.path("flight.png"), self.path("flight.ogg")
        result = run_tool("sound_picture.py", sound, "-o", picture, "--ogg", ogg)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, r"flight\.png: 3\.0 s, peak -\d+\.\d dBFS, RMS -\d+\.\d dBFS")
        with Image.open(picture) as image:
            self.assertEqual(image.format, "PNG")
            self.assertGreater(image.width, 800)
            self.assertGreater(len(set(image.convert("RGB").getdata())), 50, "a picture, not a blank")
        with open(ogg, "rb") as f:
            self.assertEqual(f.read(4), b"OggS")

    def test_refuses_what_is_not_rcsim_sound_in_one_line(self):
        surround = self.path("surround.wav")
        with wave.open(surround, "wb") as w:
            w.setnchannels(6)
            w.setsampwidth(2)
            w.setframerate(44100)
            w.writeframes(b"\0\0" * 600)
        empty = self.path("empty.wav")
        with wave.open(empty, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(44100)
        cases = {
            surround: "not rcsim sound (16-bit, 44100 Hz, 6 channels",
            empty: "holds no sound",
            self.write("notes.wav", "not a wave at all"): "not a WAV file",
            self.path("missing.wav"): "No such file",
        }
        for path, words in cases.items():
            result = run_tool("sound_picture.py", path, "-o", self.path("out.png"))
            self.assertRefusedInOneLine(result, os.path.basename(path), words)


if __name__ == "__main__":
    unittest.main()
