#!/usr/bin/env python3
"""The layers check (scripts/include-layers.py) on small trees of its own: an include from a folder to one
its library does not reach fails it, named; includes down the layers, within a folder and from the
testing folders pass. Its table of layers is held to the links a targets file gives, and may not circle."""
import importlib.util
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "include-layers.py"


def load_script():
    spec = importlib.util.spec_from_file_location("include_layers", SCRIPT)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


LAYERS = load_script().LAYERS


def check(files, targets=None, verbose=False):
    """Runs the check over a tree of these files (path -> the headers it includes), with a targets file
    of these lines when given; (status, output)."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for path, included in files.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text("".join(f'#include "{header}"\n' for header in included))
        command = [sys.executable, str(SCRIPT), str(root)]
        if targets is not None:
            (root / "links.txt").write_text("".join(line + "\n" for line in targets))
            command += ["--targets", str(root / "links.txt")]
        if verbose:
            command.append("--verbose")
        run = subprocess.run(command, capture_output=True, text=True)
        return run.returncode, run.stdout


def links_as_stated(**changed):
    """A targets file's lines: the layers' own links, with the folders named here linking these instead."""
    links = {folder: " ".join(linked) for folder, linked in LAYERS.items()} | changed
    return [f"{folder}: {linked}" for folder, linked in links.items() if linked is not None]


class IncludeLayersTest(unittest.TestCase):
    def test_an_include_up_the_layers_fails_the_check(self):
        cases = [
            ("to a folder that links it", "engine/stories/A.cpp", "export/B.h", "engine", "export"),
            ("to a folder beside it", "engine/A.h", "picture/shapes/B.h", "engine", "picture"),
            ("from the lowest", "platform/A.cpp", "foundation/B.h", "platform", "foundation"),
            ("to the tests", "model/A.cpp", "tests/support/B.h", "model", "tests"),
        ]
        for title, name, header, source, target in cases:
            with self.subTest(title):
                status, output = check({name: [f"{source}/Own.h", header]})
                self.assertEqual(status, 1)
                self.assertEqual(output, f"{name} includes {header}: {source}'s library does not reach {target}\n")

    def test_includes_down_the_layers_pass(self):
        cases = [
            ("a folder it links", {"engine/A.cpp": ["model/B.h", "package/C.h"]}),
            ("a folder reached through another", {"export/A.cpp": ["model/B.h", "platform/C.h", "resources/D.h"]}),
            ("its own folder", {"picture/A.h": ["picture/shapes/B.h"]}),
            ("the testing folders, anything", {"tests/A.cpp": ["app/B.h"], "fuzz/A.cpp": ["export/B.h"],
                                               "bench/A.cpp": ["tests/support/B.h"]}),
            ("headers outside the folders", {"engine/A.cpp": ["zlib.h", "generated/Config.h"]}),
        ]
        for title, files in cases:
            with self.subTest(title):
                self.assertEqual(check(files), (0, "no include climbs\n"))

    def test_the_table_of_includes_counts_each_pair_of_folders(self):
        status, output = check({"engine/A.cpp": ["engine/A.h", "model/B.h", "export/C.h"],
                                "engine/A.h": ["model/B.h"], "tests/T.cpp": ["engine/A.h"]}, verbose=True)
        self.assertEqual(status, 1)
        lines = output.splitlines()
        first = lines.index("include lines from each folder (row) to each folder (column), ! where they climb:")
        columns = lines[first + 1].split()
        rows = {row.split()[0]: dict(zip(columns, row.split()[1:])) for row in lines[first + 2:first + 15]}
        self.assertEqual(list(rows), columns)
        self.assertEqual((rows["engine"]["engine"], rows["engine"]["model"], rows["engine"]["export"]),
                         ("1", "2", "1!"))
        self.assertEqual((rows["tests"]["engine"], rows["model"]["engine"]), ("1", "."))
        self.assertIn("  export: engine picture (reaches platform resources foundation package model picture engine)",
                      lines)

    def test_the_layers_are_held_to_the_targets(self):
        cases = [
            ("a link the layers lack", links_as_stated(engine="model package export"),
             "engine: the layers say model package, its library links export model package"),
            ("a link the layers have", links_as_stated(picture="model"),
             "picture: the layers say model package, its library links model"),
            ("a folder without a library", links_as_stated(app=None),
             "app: the layers say engine export foundation import, its library links (no library)"),
            ("a library without a row", links_as_stated(tools="foundation"),
             "tools: the layers say (no row), its library links foundation"),
        ]
        self.assertEqual(check({}, links_as_stated()), (0, "no include climbs\n"))
        for title, targets, difference in cases:
            with self.subTest(title):
                self.assertEqual(check({}, targets), (1, difference + "\n"))

    def test_layers_that_circle_are_found(self):
        script = load_script()
        reached = script.reaches({"model": ("foundation",), "foundation": ("engine",), "engine": ("model",),
                                  "platform": ()})
        self.assertEqual(script.layer_circles(reached), ["model", "foundation", "engine"])
        self.assertEqual(script.layer_circles(script.reaches(LAYERS)), [])


if __name__ == "__main__":
    unittest.main()
