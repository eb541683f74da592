# SPDX-License-Identifier: GPL-3.0-or-later
"""lkv-inspect on the demo card and on small hand-made recordings."""

import csv
import io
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
KML = "{http://www.opengis.net/kml/2.2}"
GX = "{http://www.google.com/kml/ext/2.2}"
TPX = "{http://www.garmin.com/xmlschemas/TrackPointExtension/v2}"


def run(*args, env=None):
    return subprocess.run([INSPECT, *args], capture_output=True, text=True, timeout=120, env=env)


def gpsbabel(fmt, path):
    """The points gpsbabel reads from a file, with their UTC dates and times."""
    result = subprocess.run(["gpsbabel", "-t", "-i", fmt, "-f", path, "-o", "unicsv", "-F", "-"],
                            capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError("gpsbabel: " + result.stderr)
    return list(csv.DictReader(io.StringIO(result.stdout)))


def run_bytes(*args):
    """Output as bytes, so that malformed UTF-8 shows instead of being decoded away."""
    return subprocess.run([INSPECT, *args], capture_output=True, timeout=120)


def strict_json(output):
    return json.loads(output.decode("utf-8", errors="strict"))


def box(kind, payload):
    return struct.pack(">I", len(payload) + 8) + kind + payload


def nmea(body):
    checksum = 0
    for c in body.encode():
        checksum ^= c
    return "$%s*%02X" % (body, checksum)


def nmea_bytes(body):
    checksum = 0
    for c in body:
        checksum ^= c
    return b"$" + body + b"*%02X" % checksum


def camera_file(sentences, samples):
    tag = bytearray(b" " * 56)
    tag[43:53] = b"Corelogic\0"
    sentences = [s if isinstance(s, bytes) else s.encode() for s in sentences]
    gpsr = b"".join(bytes([len(s)]) + s for s in sentences)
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
        self.assertEqual(grouped["rows"][0]["time"], "2026-08-12 08:30:50")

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

    def real_fixes(self, path):
        fixes = json.loads(run("file", path).stdout)["metadata"]["gps"]
        real = [i for i, p in enumerate(fixes) if p["status"] == "A" and p["isRmc"] == 1 and p["fillState"] == 0]
        return fixes, real

    def test_gpx_has_the_real_fixes_with_utc_times(self):
        # The demo camera's clock is Tokyo's (UTC+9); its sentences are UTC.
        path = os.path.join(self.card, "R260812_083000fn.mp4")
        fixes, real = self.real_fixes(path)
        self.assertLess(len(real), len([p for p in fixes if p["status"] == "A"]), "warm-up seconds are filled")
        result = run("gpx", path)
        self.assertEqual(result.returncode, 0, result.stderr)
        points = ET.fromstring(result.stdout).findall(f"{GPX}trk/{GPX}trkseg/{GPX}trkpt")
        self.assertEqual(len(points), len(real))
        self.assertEqual([p.find(f"{GPX}time").text for p in points],
                         ["2026-08-11T23:30:%02dZ" % i for i in real])
        speed = float(points[-1].find(f"{GPX}extensions/{TPX}TrackPointExtension/{TPX}speed").text)
        self.assertAlmostEqual(speed, fixes[real[-1]]["speedKnots"] * 1852 / 3600, places=3)

    def test_kml_holds_a_timed_track_per_recording_that_gpsbabel_reads(self):
        paths = [os.path.join(self.card, n) for n in ("R260812_083000fn.mp4", "R260812_083010fn.mp4")]
        result = run("kml", *paths)
        self.assertEqual(result.returncode, 0, result.stderr)
        placemarks = ET.fromstring(result.stdout).findall(f"{KML}Document/{KML}Placemark")
        self.assertEqual([p.find(f"{KML}name").text for p in placemarks], [os.path.basename(p) for p in paths])
        expected = []
        for path, placemark in zip(paths, placemarks):
            fixes, real = self.real_fixes(path)
            track = placemark.find(f"{GX}Track")
            start = int(os.path.basename(path)[12:14])
            self.assertEqual([w.text for w in track.findall(f"{KML}when")],
                             ["2026-08-11T23:30:%02dZ" % (start + i) for i in real])
            coords = [c.text.split() for c in track.findall(f"{GX}coord")]
            for (lon, lat, _), i in zip(coords, real):
                self.assertAlmostEqual(float(lon), fixes[i]["lonDegrees"] + fixes[i]["lonMicro"] / 1e6, places=6)
                self.assertAlmostEqual(float(lat), fixes[i]["latDegrees"] + fixes[i]["latMicro"] / 1e6, places=6)
            expected += [("2026/08/11", "23:30:%02d" % (start + i)) for i in real]
        kml = os.path.join(self.card, "..", "drive.kml")
        with open(kml, "w") as f:
            f.write(result.stdout)
        self.assertEqual([(p["Date"], p["Time"]) for p in gpsbabel("kml", kml)], expected)

    def test_csv_has_a_row_per_sample_in_the_asked_unit(self):
        path = os.path.join(self.card, "R260812_083000fn.mp4")
        data = json.loads(run("file", path).stdout)["metadata"]
        fixes, real = self.real_fixes(path)
        for unit, per_kmh in (("kmh", 1.0), ("mph", 1 / 1.609344)):
            result = run("csv", path, "--unit", unit)
            self.assertEqual(result.returncode, 0, result.stderr)
            rows = list(csv.reader(io.StringIO(result.stdout)))
            self.assertEqual(rows[0], ["time_utc", "latitude", "longitude", "speed_" + unit, "x", "y", "z"])
            self.assertEqual(len(rows) - 1, len(data["gsensor"]))
            per_second = len(data["gsensor"]) // len(fixes)
            for n, row in enumerate(rows[1:]):
                second = n // per_second
                as_float = lambda v: struct.unpack("<f", struct.pack("<f", float(v)))[0]
                self.assertEqual([as_float(v) for v in row[4:]], [as_float(v) for v in data["gsensor"][n]], n)
                self.assertEqual(row[0], "2026-08-11T23:30:%02d%sZ" % (
                    second, "" if n % per_second == 0 else ".%03d" % (1000 * (n % per_second) // per_second)))
                self.assertEqual(row[1] != "", second in real, n)
                figure = data["speed"][second]
                if figure >= 0:
                    self.assertAlmostEqual(float(row[3]), figure * per_kmh, places=2)

    def test_csv_unit_follows_the_locale_without_a_setting(self):
        path = os.path.join(self.card, "R260812_083000fn.mp4")
        for lang, unit in (("en_US.UTF-8", "mph"), ("en_GB.UTF-8", "mph"), ("de_DE.UTF-8", "kmh"),
                           ("ja_JP.UTF-8", "kmh")):
            env = dict(os.environ, LANG=lang, LC_ALL=lang, XDG_CONFIG_HOME=os.path.join(self.tmp, "config"))
            result = run("csv", path, env=env)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(result.stdout.split("\n")[0].split(",")[3], "speed_" + unit, lang)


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
        self.assertEqual(trkpt.find(f"{GPX}time").text, "2016-05-25T12:00:00Z")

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
        self.assertEqual(run("kml", os.path.join(self.tmp, "none.mp4")).returncode, 1)
        self.assertEqual(run("csv", self.write("c.mp4", b"text")).stdout, "", "nothing half-written")
        for args in ((), ("frobnicate",), ("file",), ("card", self.tmp, "--mask", "3"), ("gpx",), ("kml",),
                     ("csv",), ("csv", "a.mp4", "b.mp4"), ("csv", "a.mp4", "--unit", "knots")):
            self.assertEqual(run(*args).returncode, 2, args)


class InspectAddress(unittest.TestCase):
    def test_the_short_form_names_each_place_once_with_its_country(self):
        # The database the build ships beside the program.
        for lat, lon, expected in (("35.6812", "139.7671", "日本 東京都付近"),  # Tokyo Station
                                   ("35.4427", "139.3693", "日本 神奈川県 厚木市付近"),
                                   ("30.0", "150.0", None)):                  # the open Pacific
            result = run("address", lat, lon)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(json.loads(result.stdout)["address"], expected, (lat, lon))


class HostileInput(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="lkv-inspect-")

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def write(self, name, data, folder=None):
        folder = folder or os.fsencode(self.tmp)
        path = os.path.join(folder, os.fsencode(name))
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_named_pipes_are_refused_without_blocking(self):
        # A FIFO nobody writes to: a reader that opens it blocks until the
        # subprocess deadline, which fails the test.
        for name in ("R160525_133000fn.mp4", "R160525_133001fe.mov", "R160525_133002fe_long.mov"):
            os.mkfifo(os.path.join(self.tmp, name))
        fifo = os.path.join(self.tmp, "R160525_133000fn.mp4")
        for args in (("file", fifo), ("gpx", fifo), ("report", fifo, "0", os.path.join(self.tmp, "r.xls"))):
            result = subprocess.run([INSPECT, *args], capture_output=True, text=True, timeout=60)
            self.assertEqual((result.returncode, result.stdout), (1, ""), args)
        card = subprocess.run([INSPECT, "card", self.tmp], capture_output=True, text=True, timeout=60)
        self.assertEqual(card.returncode, 0, card.stderr)
        self.assertEqual(json.loads(card.stdout), {"rows": [], "entries": []})

    def test_positions_off_the_globe_are_no_fix(self):
        good = "GPRMC,120000.00,A,3734.5678,N,12702.0000,E,5.0,90.0,250516,,,A"
        bad = [
            "GPRMC,120001.00,A,9910.0000,N,12702.0000,E,5.0,90.0,250516,,,A",          # latitude 99
            "GPRMC,120002.00,A,3734.5678,N,18130.0000,E,5.0,90.0,250516,,,A",          # longitude 181
            "GPRMC,120003.00,A,99999999999.99999,N,12702.0000,E,5.0,90.0,250516,,,A",  # 32-bit overflow
            "GPRMC,120004.00,A,00-5.0000,N,12702.0000,E,5.0,90.0,250516,,,A",          # '-' among minutes
            "GPRMC,120005.00,A,3775.0000,N,12702.0000,E,5.0,90.0,250516,,,A",          # 75 minutes
            "GPRMC,120006.00,A,3734.5678,N,12799.0000,E,5.0,90.0,250516,,,A",          # 99 minutes east
        ]
        path = self.write("R160525_120000fn.mp4", camera_file([nmea(good)] + [nmea(b) for b in bad], []))
        gps = json.loads(run("file", path).stdout)["metadata"]["gps"]
        self.assertEqual(len(gps), 7, "the record keeps every sentence as it came")
        self.assertEqual((gps[1]["latDegrees"], gps[5]["latMicro"]), (99, 1250000))
        gpx = run("gpx", path)
        self.assertEqual(gpx.returncode, 0, gpx.stderr)
        points = ET.fromstring(gpx.stdout).findall(f"{GPX}trk/{GPX}trkseg/{GPX}trkpt")
        self.assertEqual([(p.get("lat"), p.get("lon")) for p in points], [("37.576130", "127.033333")])
        for second, expected in ((0, True), (1, False), (5, False)):
            report = run("report", path, str(second), os.path.join(self.tmp, "r%d.xls" % second))
            fix = json.loads(report.stdout)["fix"]
            self.assertEqual(fix["valid"], expected, second)
            self.assertEqual(fix["latitude"] is not None, expected, second)

    def test_gpx_numbers_are_numbers(self):
        speeds = ["1e308", "inf", "-inf", "nan", "12.5"]
        sentences = [nmea("GPRMC,1200%02d.00,A,3734.5678,N,12702.0000,E,%s,90.0,250516,,,A" % (i, v))
                     for i, v in enumerate(speeds)]
        result = run_bytes("gpx", self.write("R160525_120000fn.mp4", camera_file(sentences, [])))
        self.assertEqual(result.returncode, 0, result.stderr)
        points = ET.fromstring(result.stdout).findall(f"{GPX}trk/{GPX}trkseg/{GPX}trkpt")
        self.assertEqual(len(points), 5, "a fix without a usable speed is still a fix")
        written = [p.find(f"{GPX}extensions/{TPX}TrackPointExtension/{TPX}speed") for p in points]
        self.assertEqual([w is not None for w in written], [True, False, False, False, True])
        huge = float(written[0].text)
        self.assertAlmostEqual(huge / (1e308 * (1852 / 3600)), 1.0, places=9)
        self.assertEqual(written[4].text, "%.3f" % (12.5 * 1852 / 3600))

    def test_bytes_that_are_not_utf8_or_not_xml(self):
        folder = os.path.join(os.fsencode(self.tmp), b"card\xff\x01")
        os.mkdir(folder)
        name = b"\xe9160525\x02120000fn.mp4"  # Latin-1 and a control character where no date is
        sentence = nmea_bytes(b"GPRMC,120000.00,\xff,3734.5678,\xc3,12702.0000,E,5.0,90.0,250516,,,A")
        path = self.write(name, camera_file([sentence], []), folder)
        card = strict_json(run_bytes("card", folder).stdout)
        self.assertEqual(len(card["entries"]), 1)
        self.assertIn("\ufffd", card["entries"][0]["path"])
        meta = strict_json(run_bytes("file", path).stdout)
        self.assertIn("\ufffd", meta["path"])
        self.assertEqual((meta["metadata"]["gps"][0]["status"], meta["metadata"]["gps"][0]["northSouth"]),
                         ("\ufffd", "\ufffd"))
        gpx = run_bytes("gpx", path)
        self.assertEqual(gpx.returncode, 0, gpx.stderr)
        track = ET.fromstring(gpx.stdout).find(f"{GPX}trk/{GPX}name").text
        self.assertEqual(track, "\ufffd160525\ufffd120000fn.mp4")



class InspectDrive(unittest.TestCase):
    """Events and trips, checked against the side data that `file` reads."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="lkv-drive-")
        cls.card = os.path.join(cls.tmp, "card")
        subprocess.run([DEMO_CARD_TOOL, cls.card], check=True, capture_output=True, timeout=600)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def json_of(self, *args):
        result = run(*args)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def test_an_event_lies_at_the_strongest_departure(self):
        path = os.path.join(self.card, "Event", "R260812_083050fe.mp4")
        samples = self.json_of("file", path)["metadata"]["gsensor"]
        events = self.json_of("events", path)["events"]
        self.assertEqual(len(events), 1, events)
        strongest = max(range(len(samples)), key=lambda i: abs(samples[i][0]))
        self.assertEqual(events[0]["axis"], "x")
        self.assertAlmostEqual(events[0]["peakG"], samples[strongest][0], places=3)
        self.assertAlmostEqual(events[0]["seconds"], strongest * 10.0 / len(samples), places=3)
        quiet = self.json_of("events", os.path.join(self.card, "R260812_083000fn.mp4"))
        self.assertEqual(quiet, {"events": []})
        lower = self.json_of("events", os.path.join(self.card, "R260812_083000fn.mp4"), "--threshold", "0.05")
        self.assertGreater(len(lower["events"]), 0)

    def test_the_demo_card_is_one_trip_in_time_order(self):
        trips = self.json_of("trips", self.card)["trips"]
        self.assertEqual(len(trips), 1, trips)
        trip = trips[0]
        names = [os.path.basename(p) for p in trip["recordings"]]
        self.assertEqual(names, sorted(names, key=lambda n: n[1:14]))
        self.assertEqual(trip["start"], "2026-08-12T08:30:00")
        self.assertAlmostEqual(trip["seconds"], 80, delta=0.5)
        self.assertGreater(trip["distanceMetres"], 100)
        self.assertGreaterEqual(trip["maxSpeedKmh"], trip["movingSpeedKmh"])
        self.assertGreater(trip["movingSpeedKmh"], 0)

    def probe(self, path, entries):
        result = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", entries,
                                 "-of", "default=nw=1", path], capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        return dict(line.split("=", 1) for line in result.stdout.split())

    def test_a_clip_across_two_recordings_opens_as_a_recording(self):
        first = os.path.join(self.card, "R260812_083000fn.mp4")
        second = os.path.join(self.card, "R260812_083010fn.mp4")
        out = os.path.join(self.tmp, "R260812_083006fn.mp4")
        saved = self.json_of("clip", second, first, "--from", "6", "--to", "14", "--out", out)
        self.assertLessEqual(saved["startSeconds"], 6)
        source = self.probe(first, "stream=codec_name,width,height")
        clip = self.probe(out, "stream=codec_name,width,height,duration")
        self.assertEqual({k: clip[k] for k in source}, source)
        self.assertAlmostEqual(float(clip["duration"]), 14 - saved["startSeconds"], delta=0.1)
        # Its map, speed and trace come with it.
        meta = self.json_of("file", out)["metadata"]
        whole = self.json_of("file", first)["metadata"]
        start = int(saved["startSeconds"])
        self.assertEqual(meta["gps"][0], whole["gps"][start])
        self.assertEqual(len(meta["speed"]), 14 - start)
        self.assertIn("r260812_083006fn.mp4", [r["name"] for r in self.json_of("card", self.tmp)["rows"]])
        track = subprocess.run(["gpsbabel", "-i", "gpx", "-f", out[:-4] + ".gpx", "-o", "csv", "-F", "-"],
                               capture_output=True, text=True, timeout=60)
        self.assertEqual(track.returncode, 0, track.stderr)
        self.assertGreater(len(track.stdout.split()), 5)

    def test_errors(self):
        self.assertEqual(run("events").returncode, 2)
        self.assertEqual(run("events", os.path.join(self.card, "R260812_083000fn.mp4"), "--threshold", "-1").returncode, 2)
        self.assertEqual(run("events", os.path.join(self.tmp, "missing.mp4")).returncode, 1)
        self.assertEqual(run("trips", os.path.join(self.tmp, "missing")).returncode, 1)
        recording = os.path.join(self.card, "R260812_083000fn.mp4")
        self.assertEqual(run("clip", recording, "--from", "5", "--to", "2", "--out", "x.mp4").returncode, 2)
        missing_folder = os.path.join(self.tmp, "missing", "clip.mp4")
        self.assertEqual(run("clip", recording, "--from", "1", "--to", "2", "--out", missing_folder).returncode, 1)
        without_length = os.path.join(self.tmp, "R260812_083000fn.mp4")
        with open(without_length, "wb") as f:
            f.write(camera_file([], [(0, 0, 1)]))
        self.assertEqual(run("events", without_length).returncode, 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
