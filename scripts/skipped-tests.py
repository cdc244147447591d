#!/usr/bin/env python3
"""Prints the tests that skipped themselves in the last ctest run of a build, each with its reason.

usage: scripts/skipped-tests.py BUILD-FOLDER

The reasons come from the test programs themselves: each prints a "skipped: ..." line for every test it
skipped (tests/support/TestMain.cpp, the window test script, the number-format oracle), whether CTest
reported the whole entry skipped or some of its tests passed. CTest keeps every entry's output in
Testing/Temporary/LastTest.log.
"""
import pathlib
import re
import sys

ENTRY_START = re.compile(r"^\d+/\d+ Testing: (.*)$")
SKIP_LINE = re.compile(r"^skipped: (.*)$")


def skips_in_log(log_text):
    """(entry, reason line) for every skip line, in the entry whose output holds it."""
    entry = None
    for line in log_text.splitlines():
        start = ENTRY_START.match(line)
        if start:
            entry = start.group(1)
            continue
        skip = SKIP_LINE.match(line)
        if skip and entry is not None:
            yield entry, skip.group(1)


def described(entry, reason):
    """A GoogleTest program names the test ("Suite.Test: reason"); another program gives the reason only."""
    if reason.startswith(entry + ".") or reason.startswith(entry + ":"):
        return reason
    return f"{entry}: {reason}"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = pathlib.Path(sys.argv[1])
    log = build / "Testing" / "Temporary" / "LastTest.log"
    if not log.is_file():
        print(f"skipped-tests: no test log in {build}", file=sys.stderr)
        return 1
    lines = sorted({described(entry, reason)
                    for entry, reason in skips_in_log(log.read_text(encoding="utf-8", errors="replace"))})
    if not lines:
        print(f"No test skipped in {build.name}.")
        return 0
    print(f"Skipped in {build.name} ({len(lines)}), with the reasons:")
    for line in lines:
        print(f"  {line}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
