#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the picture a saved report holds to a PNG file, read through the
office's own xlsx export (xlrd does not read pictures).
usage: report_picture.py SOFFICE REPORT.xls OUT.png
"""
import os
import subprocess
import sys
import tempfile
import zipfile


def main():
    soffice, report, out = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([soffice, "-env:UserInstallation=file://" + os.path.join(work, "profile"), "--headless",
                        "--convert-to", "xlsx", "--outdir", work, report], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        base = os.path.splitext(os.path.basename(report))[0]
        with zipfile.ZipFile(os.path.join(work, base + ".xlsx")) as book:
            media = [n for n in book.namelist() if n.startswith("xl/media/")]
            if len(media) != 1:
                print("pictures in the report:", len(media), file=sys.stderr)
                return 1
            with open(out, "wb") as target:
                target.write(book.read(media[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
