#!/usr/bin/env python3
"""The include check (scripts/include-circles.py) on small trees of its own: units that reach each other,
as a pair or around a longer circle, by either file of each unit, fail it, named once with the include
lines that close the circle; one way alone does not."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "include-circles.py"


def check(files):
    """Runs the check over a tree of these files (path -> the headers it includes); (status, output)."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for path, included in files.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text("".join(f'#include "{header}"\n' for header in included))
        run = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
        return run.returncode, run.stdout


def told(*circles):
    """The check's output for these circles, each (its units, its include lines as "file header")."""
    lines = []
    for units, includes in circles:
        lines.append(f"circle of {len(units)} units: {', '.join(units)}")
        lines += ["  {} includes {}".format(*include.split()) for include in includes]
    return "".join(line + "\n" for line in lines)


class IncludeCirclesTest(unittest.TestCase):
    def test_pairs_fail_the_check(self):
        cases = [
            ("two headers", {"model/A.h": ["model/B.h"], "model/B.h": ["model/A.h"]},
             ["model/A.h model/B.h", "model/B.h model/A.h"]),
            ("a source and a header", {"model/A.h": [], "model/A.cpp": ["model/A.h", "model/B.h"],
                                       "model/B.h": ["model/A.h"]},
             ["model/A.cpp model/B.h", "model/B.h model/A.h"]),
            ("two sources", {"model/A.h": [], "model/A.cpp": ["model/B.h"],
                             "model/B.h": [], "model/B.cpp": ["model/A.h"]},
             ["model/A.cpp model/B.h", "model/B.cpp model/A.h"]),
        ]
        for title, files, includes in cases:
            with self.subTest(title):
                self.assertEqual(check(files), (1, told((["model/A", "model/B"], includes))))

    def test_a_circle_of_three_units_fails_the_check(self):
        # C.cpp closes it: no two of the three include each other. The units come in the ring's order.
        status, output = check({"app/A.cpp": ["app/C.h"], "app/A.h": [],
                                "app/C.h": ["engine/B.h"],
                                "engine/B.h": [], "engine/B.cpp": ["engine/B.h", "app/A.h"]})
        self.assertEqual(status, 1)
        self.assertEqual(output, told((["app/A", "app/C", "engine/B"],
                                       ["app/A.cpp app/C.h", "app/C.h engine/B.h", "engine/B.cpp app/A.h"])))

    def test_each_circle_is_named_once_with_its_units_alone(self):
        # A and B share C: one circle of three. D and E are a circle of their own; F reaches into both
        # circles and G is reached from them, and neither is part of one.
        status, output = check({"app/A.h": ["app/B.h", "engine/C.h"], "app/B.h": ["app/A.h", "model/G.h"],
                                "engine/C.cpp": ["app/A.h"], "engine/C.h": [],
                                "model/D.h": ["model/E.h"], "model/E.h": ["model/D.h", "model/G.h"],
                                "model/F.h": ["model/D.h", "app/A.h"], "model/G.h": []})
        self.assertEqual(status, 1)
        self.assertEqual(output, told((["app/A", "app/B", "engine/C"],
                                       ["app/A.h app/B.h", "app/A.h engine/C.h", "app/B.h app/A.h",
                                        "engine/C.cpp app/A.h"]),
                                      (["model/D", "model/E"], ["model/D.h model/E.h", "model/E.h model/D.h"])))

    def test_a_long_circle_is_found_whole(self):
        # Longer than Python's own stack would allow a walk by calls.
        length = 1500
        files = {f"model/U{at:04}.h": [f"model/U{(at + 1) % length:04}.h"] for at in range(length)}
        status, output = check(files)
        self.assertEqual(status, 1)
        lines = output.splitlines()
        self.assertEqual(lines[0], f"circle of {length} units: " + ", ".join(f"model/U{at:04}" for at in range(length)))
        self.assertEqual(len(lines), 1 + length)
        self.assertEqual(lines[-1], "  model/U1499.h includes model/U0000.h")

    def test_no_circle_passes(self):
        cases = [
            ("one way", {"model/A.h": ["model/B.h"], "model/A.cpp": ["model/A.h"], "model/B.h": []}),
            ("a unit's own header", {"model/A.h": [], "model/A.cpp": ["model/A.h"]}),
            ("a header outside the tree", {"model/A.h": ["zlib.h", "model/Gone.h"]}),
            ("two ways to one unit", {"model/A.h": ["model/B.h", "model/C.h"], "model/B.h": ["model/C.h"],
                                      "model/C.h": []}),
        ]
        for title, files in cases:
            with self.subTest(title):
                self.assertEqual(check(files), (0, "no include circles\n"))


if __name__ == "__main__":
    unittest.main()
