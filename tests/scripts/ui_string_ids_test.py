#!/usr/bin/env python3
"""The script that makes resources/UIStringIds.h (resources/WriteUIStringIds.cmake), on small tables of its
own: a table of names that holds to the string table becomes constants and the list of them, and one that
names a string the table lacks, names a string twice or gives a name twice stops the build, naming the line.

usage: ui_string_ids_test.py CMAKE"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "resources" / "WriteUIStringIds.cmake"
CMAKE = "cmake"

STRINGS = """# a table of three strings
vostrandimeko-strings 1
10 "Loading:"
 20\t"a; text; with semicolons"
30 "40 \\"quoted\\""
end
"""


def make(names):
    """Runs the script over these names and STRINGS; (status, message, header or None)."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "names.txt").write_text(names)
        (root / "english.txt").write_text(STRINGS)
        header = root / "UIStringIds.h"
        run = subprocess.run([CMAKE, f"-DNAMES={root / 'names.txt'}", f"-DSTRINGS={root / 'english.txt'}",
                              f"-DOUTPUT={header}", "-P", str(SCRIPT)], capture_output=True, text=True)
        return run.returncode, run.stderr, header.read_text() if header.exists() else None


class WriteUIStringIdsTest(unittest.TestCase):
    def test_names_that_hold_become_constants(self):
        status, message, header = make("# names; with a semicolon\n10 kLoadingPhase\n\n  20 kJoined  # why\n30 kQuoted\n")
        self.assertEqual(status, 0, message)
        self.assertIn("namespace uistring {", header)
        for constant in ("kLoadingPhase = 10;", "kJoined = 20;", "kQuoted = 30;"):
            self.assertIn(f"constexpr std::uint16_t {constant}\n", header)
        self.assertIn('    {"kLoadingPhase", kLoadingPhase},\n    {"kJoined", kJoined},\n    {"kQuoted", kQuoted},\n',
                      header)

    def test_faults_stop_the_build_at_their_line(self):
        cases = [
            ("a string the table lacks", "10 kLoadingPhase\n40 kMissing\n", "line 2: english.txt has no string 40"),
            ("a string named twice", "10 kLoadingPhase\n# again\n10 kLoading\n",
             "line 3: 10 is named twice, kLoadingPhase and kLoading"),
            ("a name given twice", "10 kText\n20 kText\n", "line 2: kText names two strings, 10 and 20"),
            ("a name without its k", "10 loadingPhase\n", "line 1: not an id and a name"),
            ("an id past 65535", "65536 kTooFar\n", "line 1: 65536 is past the last string id"),
            ("no name at all", "# nothing\n", "names no string"),
        ]
        for title, names, fault in cases:
            with self.subTest(title):
                status, message, header = make(names)
                self.assertNotEqual(status, 0)
                self.assertIn(fault, " ".join(message.split()))
                self.assertIsNone(header, "no header is left behind")


if __name__ == "__main__":
    if len(sys.argv) > 1:
        CMAKE = sys.argv.pop(1)
    unittest.main()
