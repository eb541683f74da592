# SPDX-License-Identifier: GPL-3.0-or-later
"""The layer check against a small tree: an include of a higher folder is
reported with its file and line, includes down or across a layer are not."""
import pathlib
import subprocess
import sys
import tempfile

check = sys.argv[1]
cases = [
    # (file, its text, the faults expected in it)
    ("platform/messages/Sink.cpp", '#include "player/MessageSink.h"\n#include "platform/A.h"\n', [1]),
    ("skin/common/Colour.h", '#include <vector>\n#include "skin/controls/Button.h"\n', [2]),
    ("skin/controls/Button.h", '#include "skin/common/Colour.h"\n#include "media/Card.h"\n', []),
    ("map/Frame.h", '#include "panels/docking/Dock.h"\n#include "resources/app/R.h"\n', []),
    ("panels/Panel.cpp", '  #  include "app/view/View.h"\n', [1]),
    ("resources/painter/Pictures.cpp", '#include "Pictures.h"\n#include "skin/store/Names.h"\n', []),
    ("app/view/View.cpp", '#include "tools/card/Card.h"\n#include "player/Player.h"\n', []),
]
failed = False
with tempfile.TemporaryDirectory() as root:
    for name, text, _ in cases:
        path = pathlib.Path(root) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    run = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
    expected = sorted(f"{name}:{line}" for name, _, lines in cases for line in lines)
    found = sorted(line.split(": ")[0] for line in run.stdout.splitlines())
    if found != expected:
        print("expected", expected, "found", found, run.stdout)
        failed = True
    if run.returncode != 1:
        print("exit status", run.returncode, "with faults")
        failed = True
    for name, _, lines in cases:
        if lines:
            (pathlib.Path(root) / name).unlink()
    clean = subprocess.run([sys.executable, check, root], capture_output=True, text=True)
    if clean.returncode != 0 or clean.stdout:
        print("a tree without faults:", clean.returncode, clean.stdout)
        failed = True
sys.exit(1 if failed else 0)
