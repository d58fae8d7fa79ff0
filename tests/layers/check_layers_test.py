#!/usr/bin/env python3
"""scripts/check_layers.py on small trees: each case adds one line to one file
of an otherwise clean tree and says whether the check must refuse it."""
import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check_layers.py")

CLEAN = {
    "base/errors.h": "#pragma once\n#include <string>\n",
    "lib/csv.h": '#pragma once\n#include "base/errors.h"\n',
    "platform/files.h": '#pragma once\n#include <SDL.h>\n#include "lib/csv.h"\n',
    "game/util/tick.h": '#pragma once\n#include "platform/files.h"\n',
    "game/script/script.h": '#pragma once\n#include "game/util/tick.h"\n',
}

#        file                   added line                            refused
CASES = [
    ("lib/csv.h",            '#include "game/util/tick.h"',           True),
    ("lib/csv.h",            "#include <game/util/tick.h>",           True),
    ("lib/csv.h",            '  #include "platform/files.h"',         True),
    ("base/errors.h",        "#  include <lib/csv.h>",                True),
    ("platform/files.h",     '#include "../game/util/tick.h"',        True),
    ("game/util/tick.h",     "#include <SDL.h>",                      True),
    ("game/util/tick.h",     "    #include <SDL_image.h>",            True),
    ("game/util/tick.h",     "#include <game/script/script.h>",       True),  # the two modules loop
    ("lib/csv.h",            "#include <vector>",                     False),
    ("lib/csv.h",            "  #include <fmt/format.h>",             False),
    ("game/script/script.h", "#include <platform/files.h>",           False),
]


def run(extra):
    with tempfile.TemporaryDirectory() as root:
        for path, text in CLEAN.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text + (extra[1] + "\n" if extra and extra[0] == path else ""))
        return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


def main():
    failed = 0
    clean = run(None)
    if clean.returncode != 0:
        print("clean tree refused:\n" + clean.stdout)
        failed += 1
    for path, line, refused in CASES:
        got = run((path, line))
        if (got.returncode != 0) != refused:
            print(f"{path}: {line!r}: want {'refused' if refused else 'accepted'}, got:\n{got.stdout}")
            failed += 1
    print("check_layers cases ok" if not failed else f"{failed} case(s) wrong")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
