#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads written reports back for the tests, with readers independent of the
writer: xlrd for the cells, and the office's own xlsx export for the picture
anchor. Prints one line per fact:
  CELL <file> <cell> <kind> <utf-8 text as hex>
  PICTURE <file> <col> <row> <colOff> <rowOff> <cx> <cy> <pixel width> <pixel height>
  PAGES <file> <count> <width pt> <height pt>   (the first file, printed to PDF)
"""
import re
import os
import struct
import subprocess
import sys
import tempfile
import zipfile
import xml.etree.ElementTree as ET

import xlrd

CELLS = ["AQ2", "AU2", "AX2", "H12", "W12", "H14"]
KINDS = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number",
         xlrd.XL_CELL_DATE: "date", xlrd.XL_CELL_BOOLEAN: "bool", xlrd.XL_CELL_ERROR: "error",
         xlrd.XL_CELL_BLANK: "blank"}
XDR = "{http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing}"
A = "{http://schemas.openxmlformats.org/drawingml/2006/main}"


def cell_index(name):
    letters = "".join(c for c in name if c.isalpha())
    col = 0
    for c in letters:
        col = col * 26 + ord(c) - 64
    return int(name[len(letters):]) - 1, col - 1


def picture_size(data):
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", data[16:24])
    if data[:2] == b"BM":
        w, h = struct.unpack("<ii", data[18:26])
        return w, abs(h)
    return 0, 0


def cells(path):
    sheet = xlrd.open_workbook(path, formatting_info=True).sheet_by_index(0)
    for name in CELLS:
        row, col = cell_index(name)
        cell = sheet.cell(row, col) if row < sheet.nrows and col < sheet.ncols else None
        kind = KINDS.get(cell.ctype, "?") if cell else "empty"
        text = cell.value if cell and cell.ctype == xlrd.XL_CELL_TEXT else ""
        print("CELL", os.path.basename(path), name, kind, text.encode("utf-8").hex() or "-")


def pictures(paths, soffice):
    with tempfile.TemporaryDirectory() as work:
        profile = "file://" + os.path.join(work, "profile")
        subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to", "xlsx",
                        "--outdir", work] + paths, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)
        for path in paths:
            base = os.path.splitext(os.path.basename(path))[0]
            with zipfile.ZipFile(os.path.join(work, base + ".xlsx")) as book:
                names = book.namelist()
                for drawing in (n for n in names if n.startswith("xl/drawings/drawing") and n.endswith(".xml")):
                    root = ET.fromstring(book.read(drawing))
                    rels_name = drawing.replace("drawings/", "drawings/_rels/") + ".rels"
                    rels = ET.fromstring(book.read(rels_name)) if rels_name in names else None
                    for anchor in root:
                        start = anchor.find(XDR + "from")
                        ext = anchor.find(".//" + A + "ext")
                        blip = anchor.find(".//" + A + "blip")
                        if start is None or ext is None or blip is None:
                            continue
                        target = ""
                        rid = blip.get("{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed")
                        for rel in (rels if rels is not None else []):
                            if rel.get("Id") == rid:
                                target = rel.get("Target")
                        media = os.path.normpath(os.path.join("xl/drawings", target))
                        w, h = picture_size(book.read(media)) if media in names else (0, 0)
                        values = [start.find(XDR + k).text for k in ("col", "row", "colOff", "rowOff")]
                        print("PICTURE", os.path.basename(path), *values, ext.get("cx"), ext.get("cy"), w, h)
        subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
                        "--outdir", work, paths[0]], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)
        base = os.path.splitext(os.path.basename(paths[0]))[0]
        with open(os.path.join(work, base + ".pdf"), "rb") as pdf:
            data = pdf.read()
        pages = len(re.findall(rb"/Type\s*/Page[^s]", data))
        box = re.search(rb"/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)", data)
        size = (round(float(box.group(1))), round(float(box.group(2)))) if box else (0, 0)
        print("PAGES", os.path.basename(paths[0]), pages, *size)


def main():
    soffice, paths = sys.argv[1], sys.argv[2:]
    for path in paths:
        cells(path)
    pictures(paths, soffice)


if __name__ == "__main__":
    main()
