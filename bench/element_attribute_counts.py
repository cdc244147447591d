#!/usr/bin/env python3
"""How many attributes and namespace declarations one element of a real document holds: every XML part of
every .docx, .xlsx and .xlsm, and every Word 2003 .xml, under the folders given (../shared/corpus beside the
repository unless given), with the element that holds the most of each file, the most first. The program
refuses an element that holds more than 4,096 (package/xml/XmlReadLimits.h); this shows how far below it
real documents stay.

    bench/element_attribute_counts.py [FOLDER...] [--top N]
"""
import argparse
import os
import sys
import zipfile
import xml.parsers.expat

LIMIT = 4096


def xml_texts(folders):
    for folder in folders:
        for where, _, names in os.walk(folder):
            for name in sorted(names):
                path = os.path.join(where, name)
                lower = name.lower()
                if lower.endswith((".docx", ".xlsx", ".xlsm")):
                    try:
                        with zipfile.ZipFile(path) as package:
                            for info in package.infolist():
                                if info.filename.lower().endswith((".xml", ".rels", ".vml")):
                                    yield f"{path}:{info.filename}", package.read(info)
                    except (zipfile.BadZipFile, OSError, RuntimeError, ValueError, NotImplementedError) as error:
                        print(f"not read: {path}: {error}", file=sys.stderr)
                elif lower.endswith(".xml"):
                    with open(path, "rb") as file:
                        yield path, file.read()


def most_attributes(text):
    """The largest count of attributes and namespace declarations on one element, and that element's name."""
    most = [0, ""]
    parser = xml.parsers.expat.ParserCreate()
    parser.ordered_attributes = True

    def start(name, attributes):
        count = len(attributes) // 2
        if count > most[0]:
            most[0], most[1] = count, name

    parser.StartElementHandler = start
    parser.Parse(text, True)
    return most


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("folders", nargs="*", default=[os.path.join(here, "..", "..", "shared", "corpus")])
    arguments.add_argument("--top", type=int, default=15)
    options = arguments.parse_args()
    rows = []
    for where, text in xml_texts(options.folders):
        try:
            count, name = most_attributes(text)
        except xml.parsers.expat.ExpatError:
            continue  # not well-formed: the hostile corpus has such parts on purpose
        rows.append((count, name, where))
    rows.sort(reverse=True)
    print(f"{len(rows)} XML texts read; the limit is {LIMIT} attributes and namespace declarations")
    for count, name, where in rows[: options.top]:
        print(f"{count:6d}  {name:40s}  {where}")
    if rows:
        print(f"most in any element: {rows[0][0]} ({LIMIT / max(rows[0][0], 1):.0f} times below the limit)")


if __name__ == "__main__":
    main()
