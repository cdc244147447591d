#!/usr/bin/env python3
"""How tightly the parts of real packages are packed: every member of every .docx, .xlsx and .xlsm under the
folders given (../shared/corpus beside the repository unless given), with its unpacked and packed sizes, and
the largest ratios first. A part is refused when its entry claims more than 1032 times its packed size (the
most deflate packs, package/PartSizeLimits.h); this shows how near real parts come to it.

    bench/package_part_ratios.py [FOLDER...] [--top N]
"""
import argparse
import os
import sys
import zipfile

LIMIT = 1032


def members(folders):
    for folder in folders:
        for where, _, names in os.walk(folder):
            for name in sorted(names):
                if not name.lower().endswith((".docx", ".xlsx", ".xlsm")):
                    continue
                path = os.path.join(where, name)
                try:
                    with zipfile.ZipFile(path) as package:
                        for info in package.infolist():
                            yield path, info
                except zipfile.BadZipFile:
                    print(f"not a zip package: {path}", file=sys.stderr)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser()
    parser.add_argument("folders", nargs="*", default=[os.path.join(root, "..", "shared", "corpus")])
    parser.add_argument("--top", type=int, default=10)
    arguments = parser.parse_args()
    rows = [(info.file_size / max(info.compress_size, 1), info.file_size, info.compress_size, path, info.filename)
            for path, info in members(arguments.folders)]
    rows.sort(reverse=True)
    packages = len({row[3] for row in rows})
    print(f"{len(rows)} parts in {packages} packages; the limit is {LIMIT} to 1")
    print(f"{'ratio':>8} {'unpacked':>10} {'packed':>8}  part")
    for ratio, unpacked, packed, path, name in rows[: arguments.top]:
        print(f"{ratio:8.1f} {unpacked:10d} {packed:8d}  {os.path.relpath(path)}:{name}")
    over = sum(1 for row in rows if row[0] > 1000)
    print(f"largest ratio {rows[0][0]:.1f} to 1; parts past 1000 to 1: {over}" if rows else "no parts found")


if __name__ == "__main__":
    main()
