"""lkv-inspect on the demo card and on small hand-made recordings."""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

INSPECT = os.environ["LKV_INSPECT"]
DEMO_CARD_TOOL = os.environ["LKV_DEMO_CARD"]
GPX = "{http://www.topografix.com/GPX/1/1}"
TPX = "{http://www.garmin.com/xmlschemas/TrackPointExtension/v2}"


def run(*args):
    return subprocess.run([INSPECT, *args], capture_output=True, text=True, timeout=120)


def box(kind, payload):
    return struct.pack(">I", len(payload) + 8) + kind + payload


def nmea(body):
    checksum = 0
    for c in body.encode():
        checksum ^= c
    return "$%s*%02X" % (body, checksum)


def camera_file(sentences, samples):
    tag = bytearray(b" " * 56)
    tag[43:53] = b"Corelogic\0"
    gpsr = b"".join(bytes([len(s)]) + s.encode() for s in sentences)
    sens = b"".join(struct.pack("<3f", *s) for s in samples)
    return (box(b"ftyp", b"isom\0\0\2\0isommp41") + box(b"free", bytes(tag))
            + box(b"GPSR", gpsr) + box(b"SENS", sens))


class InspectCard(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="lkv-inspect-")
        cls.card = os.path.join(cls.tmp, "card")
        subprocess.run([DEMO_CARD_TOOL, cls.card], check=True, capture_output=True, timeout=600)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def card_json(self, *options):
        result = run("card", self.card, *options)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def test_rows_follow_the_options(self):
        names = lambda d: [r["name"] for r in d["rows"]]
        plain = self.card_json()
        self.assertEqual(names(plain), sorted(names(plain)))
        self.assertEqual(len(plain["rows"]), 8)
        self.assertNotIn("holiday.mp4", names(plain))
        self.assertNotIn("r260812_090000fn.mp4", names(plain), "no vendor tag")
        events = self.card_json("--mask", "4", "--descending")
        self.assertEqual(names(events), sorted([n for n in names(plain) if "fe" in n], reverse=True))
        self.assertEqual({r["kind"] for r in events["rows"]}, {"Event"})
        grouped = self.card_json("--grouped")
        kinds = [r["kind"] for r in grouped["rows"]]
        self.assertEqual(kinds, sorted(kinds, key=lambda k: k != "Event"))
        self.assertEqual(grouped["rows"][0]["time"], "2026-08-12 08:30")

    def test_entries_come_from_all_three_folders(self):
        entries = self.card_json()["entries"]
        folders = {os.path.basename(os.path.dirname(e["path"])) for e in entries}
        self.assertEqual(folders, {"card", "Event", "Normal"})
        mov = [e for e in entries if e["name"].endswith(".mov")]
        self.assertEqual(len(mov), 1)
        self.assertEqual(mov[0]["containerKind"], 2)
        self.assertEqual(mov[0]["kindFlags"], 0x24)
        first = entries[0]
        self.assertEqual([first[k] for k in ("year", "month", "day", "hour", "minute", "second")],
                         [2026, 8, 12, 8, 30, 0])

    def test_every_side_data_form_reads(self):
        for entry in self.card_json()["entries"]:
            result = run("file", entry["path"])
            self.assertEqual(result.returncode, 0, result.stderr)
            data = json.loads(result.stdout)
            meta = data["metadata"]
            self.assertTrue(meta["ok"])
            self.assertEqual(meta["videoFrameCount"], 300, entry["name"])
            self.assertEqual(len(meta["gps"]), 10, entry["name"])
            self.assertEqual(len(meta["gsensor"]), 100, entry["name"])
            self.assertEqual(data["cameraProbe"], 1)
            valid = [p for p in meta["gps"] if p["status"] == "A" and p["isRmc"] == 1]
            self.assertGreater(len(valid), 5)
            for p in valid:
                self.assertEqual((p["latDegrees"], p["lonDegrees"]), (35, 139))

    def test_gpx_has_the_valid_fixes_with_times(self):
        path = os.path.join(self.card, "R260812_083000fn.mp4")
        fixes = json.loads(run("file", path).stdout)["metadata"]["gps"]
        result = run("gpx", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        points = ET.fromstring(result.stdout).findall(f"{GPX}trk/{GPX}trkseg/{GPX}trkpt")
        valid = [i for i, p in enumerate(fixes) if p["status"] == "A" and p["isRmc"] == 1]
        self.assertEqual(len(points), len(valid))
        self.assertEqual(points[0].find(f"{GPX}time").text, "2026-08-12T08:30:%02d" % valid[0])
        speed = float(points[-1].find(f"{GPX}extensions/{TPX}TrackPointExtension/{TPX}speed").text)
        self.assertAlmostEqual(speed, fixes[valid[-1]]["speedKnots"] * 1852 / 3600, places=3)


class InspectFile(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lkv-inspect-")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def write(self, name, data):
        path = os.path.join(self.tmp, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_signs_and_float_digits(self):
        west = nmea("GPRMC,120000.00,A,0012.0000,S,00026.1120,W,5.0,90.0,250516,,,A")
        path = self.write("R160525_120000fn.mp4", camera_file([west], [(0.1, -2.5, 3.14159274)]))
        result = run("file", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("[0.100000001, -2.5, 3.14159274]", result.stdout)
        point = json.loads(result.stdout)["metadata"]["gps"][0]
        self.assertEqual((point["latDegrees"], point["latMicro"], point["northSouth"]), (0, 200000, "S"))
        self.assertEqual((point["lonDegrees"], point["lonMicro"], point["eastWest"]), (0, 435200, "W"))
        self.assertEqual(point["speedKnots"], 5.0)
        trkpt = ET.fromstring(run("gpx", path).stdout).find(f"{GPX}trk/{GPX}trkseg/{GPX}trkpt")
        self.assertEqual((trkpt.get("lat"), trkpt.get("lon")), ("-0.200000", "-0.435200"))
        self.assertEqual(trkpt.find(f"{GPX}time").text, "2016-05-25T12:00:00")

    def test_probes_by_name(self):
        data = camera_file([], [])
        for name, expected in (("a.MP4", 1), ("a.mov", 1), ("a.bin", None)):
            result = json.loads(run("file", self.write(name, data)).stdout)
            self.assertEqual(result["cameraProbe"], expected, name)
            self.assertFalse(result["layoutProbe"])
        empty = json.loads(run("file", self.write("zero.mp4", b"")).stdout)
        self.assertEqual(empty["metadata"]["gps"], [])

    def test_errors(self):
        missing = run("file", os.path.join(self.tmp, "none.mp4"))
        self.assertEqual((missing.returncode, missing.stdout), (1, ""))
        self.assertEqual(len(missing.stderr.strip().splitlines()), 1)
        text = run("file", self.write("notes.mp4", b"just some text, no boxes"))
        self.assertEqual(text.returncode, 1)
        self.assertFalse(json.loads(text.stdout)["metadata"]["ok"])
        self.assertEqual(run("gpx", os.path.join(self.tmp, "none.mp4")).returncode, 1)
        self.assertEqual(run("gpx", self.write("t.mp4", b"text")).stdout, "", "nothing half-written")
        self.assertEqual(run("card", os.path.join(self.tmp, "nowhere")).returncode, 1)
        for args in ((), ("frobnicate",), ("file",), ("card", self.tmp, "--mask", "3"), ("gpx",)):
            self.assertEqual(run(*args).returncode, 2, args)


if __name__ == "__main__":
    unittest.main(verbosity=2)
