#!/usr/bin/env python3
"""The include check (scripts/include-circles.py) on small trees of its own: a pair of units that reach
each other fails it, by either file of either unit, and one way alone does not."""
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


class IncludeCirclesTest(unittest.TestCase):
    def test_pairs_fail_the_check(self):
        cases = [
            ("two headers", {"model/A.h": ["model/B.h"], "model/B.h": ["model/A.h"]}),
            ("a source and a header", {"model/A.h": [], "model/A.cpp": ["model/A.h", "model/B.h"],
                                       "model/B.h": ["model/A.h"]}),
            ("two sources", {"model/A.h": [], "model/A.cpp": ["model/B.h"],
                             "model/B.h": [], "model/B.cpp": ["model/A.h"]}),
        ]
        for title, files in cases:
            with self.subTest(title):
                status, output = check(files)
                self.assertEqual(status, 1)
                self.assertEqual(output, "model/A <-> model/B\n")

    def test_every_pair_is_named_once(self):
        status, output = check({"app/A.h": ["app/B.h", "engine/C.h"], "app/B.h": ["app/A.h"],
                                "engine/C.cpp": ["app/A.h"], "engine/C.h": []})
        self.assertEqual(status, 1)
        self.assertEqual(output, "app/A <-> app/B\napp/A <-> engine/C\n")

    def test_no_pair_passes(self):
        cases = [
            ("one way", {"model/A.h": ["model/B.h"], "model/A.cpp": ["model/A.h"], "model/B.h": []}),
            ("a unit's own header", {"model/A.h": [], "model/A.cpp": ["model/A.h"]}),
            ("a header outside the tree", {"model/A.h": ["zlib.h", "model/Gone.h"]}),
        ]
        for title, files in cases:
            with self.subTest(title):
                self.assertEqual(check(files), (0, "no include circles\n"))


if __name__ == "__main__":
    unittest.main()
