#!/usr/bin/env python3
"""Checks that CTest runs every test the test files declare.

usage: scripts/check-test-registration.py BUILD-FOLDER

Every TEST, TEST_F, TEST_P and TYPED_TEST of a .cpp or .h under tests/ must be a CTest test of the built
tree (`ctest -N`): the test itself (Suite.Test, Prefix/Suite.Test/Name, Suite.Test<Type>) or its whole suite,
registered as one test named after the suite (the oracle suites). A file that no test program compiles,
or a suite that no entry runs, is listed with its file and the check fails. It needs the built tree, as
CTest learns most tests from the built programs: scripts/test.sh runs it between the build and ctest. (Not
as a CTest test: listing the tests rewrites ctest's log, Testing/Temporary/LastTest.log, under the run.)
"""
import json
import pathlib
import re
import subprocess
import sys

# A declaration starts its line; the suite and the test name may stand on the lines after it.
DECLARATION = re.compile(r"^[ \t]*(?:TYPED_TEST|TEST_F|TEST_P|TEST)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)", re.MULTILINE)


def suite_and_test(name):
    """The (suite, test) pairs a registered name may stand for. Before the first dot stand the suite and
    a parameterised test's instantiation (Prefix/Suite) or a typed test's index (Suite/0); after it the
    test, then a parameter's name or value (Test/Wide) or a type (Test<int>)."""
    head, dot, tail = name.partition(".")
    if not dot:
        return []
    test = re.split(r"[/<]", tail, maxsplit=1)[0]
    return [(part, test) for part in head.split("/")]


def declared_tests(tests_folder):
    """(file, suite, test) for every declaration, files in a stable order."""
    for path in sorted(tests_folder.rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in DECLARATION.finditer(text):
            yield path, match.group(1), match.group(2)


def registered_names(build_folder):
    listing = subprocess.run(["ctest", "--test-dir", str(build_folder), "--show-only=json-v1"],
                             check=True, capture_output=True, text=True)
    return [test["name"] for test in json.loads(listing.stdout).get("tests", [])]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = pathlib.Path(__file__).resolve().parent.parent
    names = registered_names(pathlib.Path(sys.argv[1]))
    whole_suites = set(names)
    single_tests = {pair for name in names for pair in suite_and_test(name)}

    missing = [(path, suite, test) for path, suite, test in declared_tests(root / "tests")
               if suite not in whole_suites and (suite, test) not in single_tests]
    for path, suite, test in missing:
        print(f"not registered with CTest: {suite}.{test} ({path.relative_to(root)})")
    if missing:
        print(f"check-test-registration: {len(missing)} declared tests are never run by ctest", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
