#!/usr/bin/env python3
"""Lists the pairs of source files that include each other's declarations.

usage: scripts/include-circles.py [SOURCE-FOLDER]

A file's unit is its path without the ending: "package/PartState" stands for PartState.h and PartState.cpp.
Unit A reaches unit B when A.h or A.cpp includes B.h. Two units that reach each other are a circle: neither
can be read, tested or moved without the other, so one of them holds what both need, or a third unit does.
Each pair is printed once ("a <-> b"), sorted; the exit status is 1 when there is any, so that CTest runs it
as a check (the test IncludeCircles, label "sources": tests/scripts/CMakeLists.txt). It reads the tree's own
sources, not the build, and takes well under a second.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)
FOLDERS = ("platform", "foundation", "model", "engine", "export", "app", "package", "picture", "import",
           "resources", "fuzz", "bench", "tests")
ENDINGS = (".h", ".cpp")


def unit_of(path, root):
    return path.relative_to(root).with_suffix("").as_posix()


def reached_units(root):
    """unit -> the units whose header it includes (itself left out)."""
    reaches = {}
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in ENDINGS or not path.is_file():
                continue
            unit = unit_of(path, root)
            text = path.read_text(encoding="utf-8", errors="replace")
            targets = reaches.setdefault(unit, set())
            for included in INCLUDE.findall(text):
                if included.endswith(".h") and (root / included).is_file():
                    target = included[: -len(".h")]
                    if target != unit:
                        targets.add(target)
    return reaches


def circles(reaches):
    pairs = set()
    for unit, targets in reaches.items():
        for target in targets:
            if unit in reaches.get(target, ()):
                pairs.add(tuple(sorted((unit, target))))
    return sorted(pairs)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = circles(reached_units(root))
    for first, second in found:
        print(f"{first} <-> {second}")
    if not found:
        print("no include circles")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
