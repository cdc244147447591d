#!/usr/bin/env python3
"""Lists the includes that climb the layers: a file of one folder's library including a header of a folder
that library does not depend on.

usage: scripts/include-layers.py [SOURCE-FOLDER] [--targets FILE] [--verbose]

Each of the program's folders is one library, and a library may use what it links, directly or through
the libraries those link: LAYERS below says which folders each folder's library links, as its
CMakeLists.txt does. A file under engine/ may include model/ (engine links model) and foundation/
(model links foundation), never export/ (export links engine, not the other way): such an include is a
climb, named with its file and header. The layers themselves must not circle. tests/, fuzz/ and bench/
are no layer: they include whatever their programs link.

--targets FILE holds the table to the build: FILE lists, a line each, a folder and the folders its
library links ("engine: model package"), as tests/scripts/CMakeLists.txt writes them from the targets;
any folder where the two differ is named. --verbose prints the layers and the table of includes from
folder to folder. The exit status is 1 on any climb, circle or difference, so that CTest runs it as a
check (the test IncludeLayers, label "sources": tests/scripts/CMakeLists.txt). It reads the sources, not
the build, and takes well under a second. scripts/include-circles.py checks the includes between units.
"""
import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
from source_includes import (LIBRARY_FOLDERS, TESTING_FOLDERS, included_headers, source_files,  # noqa: E402
                             top_folder)

# Each folder's library and the folders' libraries it links, lowest first.
LAYERS = {
    "platform": (),
    "resources": (),
    "foundation": ("platform", "resources"),
    "package": ("foundation",),
    "model": ("foundation", "package"),
    "picture": ("model", "package"),
    "engine": ("model", "package"),
    "export": ("engine", "picture"),
    "import": ("engine", "package", "picture"),
    "app": ("engine", "foundation", "export", "import"),
}


def reaches(layers):
    """folder -> every folder its library reaches through the libraries it links (itself not counted,
    unless the layers circle back to it)."""
    reached = {}
    for folder in layers:
        found, waiting = set(), list(layers[folder])
        while waiting:
            linked = waiting.pop()
            if linked not in found:
                found.add(linked)
                waiting.extend(layers.get(linked, ()))
        reached[folder] = found
    return reached


def folder_includes(root):
    """(file, header, its folder, the header's folder) for every include of a header in a source folder."""
    folders = set(LIBRARY_FOLDERS + TESTING_FOLDERS)
    for path, name in source_files(root):
        for header in included_headers(path):
            if top_folder(header) in folders:
                yield name, header, top_folder(name), top_folder(header)


def climbs(includes, reached):
    """The includes from a library's folder to a folder it neither is nor reaches."""
    return [(name, header, source, target) for name, header, source, target in includes
            if source in reached and target != source and target not in reached[source]]


def layer_circles(reached):
    return [folder for folder in reached if folder in reached[folder]]


def read_targets(path):
    """The folders each folder's library links, from a file of lines "folder: linked linked"."""
    linked = {}
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        folder, colon, names = line.partition(":")
        if colon:
            linked[folder.strip()] = set(names.split())
    return linked


def differences(layers, targets):
    """Lines naming each folder whose links the table and the targets tell differently."""
    told = []
    for folder in sorted(set(layers) | set(targets)):
        stated = " ".join(sorted(layers[folder])) if folder in layers else "(no row)"
        linked = " ".join(sorted(targets[folder])) if folder in targets else "(no library)"
        if stated != linked:
            told.append(f"{folder}: the layers say {stated or '(nothing)'}, its library links {linked or '(nothing)'}")
    return told


def print_layers(layers, reached):
    print("layers (a folder's library, what it links, and all it reaches):")
    for folder, linked in layers.items():
        reach = " ".join(lower for lower in layers if lower in reached[folder])
        print(f"  {folder}: {' '.join(linked) or '-'} (reaches {reach or 'nothing'})")


def include_table(includes, climbed):
    """The rows of the folder-to-folder table: include lines from the row's folder to the column's, "!"
    after a count that holds a climb, "." for none."""
    folders = list(LIBRARY_FOLDERS + TESTING_FOLDERS)
    counts = {}
    for _, _, source, target in includes:
        counts[source, target] = counts.get((source, target), 0) + 1
    marked = {(source, target) for _, _, source, target in climbed}
    rows = [[""] + folders]
    for source in folders:
        cells = [str(counts[source, target]) + ("!" if (source, target) in marked else "")
                 if (source, target) in counts else "." for target in folders]
        rows.append([source] + cells)
    return rows


def print_include_table(rows):
    print("include lines from each folder (row) to each folder (column), ! where they climb:")
    widths = [max(len(row[column]) for row in rows) for column in range(len(rows[0]))]
    for row in rows:
        print("  " + row[0].ljust(widths[0]) + "".join(" " + cell.rjust(width)
                                                        for cell, width in zip(row[1:], widths[1:])))


def main():
    arguments = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    arguments.add_argument("root", nargs="?", type=pathlib.Path,
                           default=pathlib.Path(__file__).resolve().parent.parent)
    arguments.add_argument("--targets", help="the folders each library links, as the build says")
    arguments.add_argument("--verbose", action="store_true", help="print the layers and the include table")
    options = arguments.parse_args()

    reached = reaches(LAYERS)
    includes = list(folder_includes(options.root))
    climbed = climbs(includes, reached)
    if options.verbose:
        print_layers(LAYERS, reached)
        print_include_table(include_table(includes, climbed))
    faults = [f"the layers circle back to {folder}" for folder in layer_circles(reached)]
    if options.targets:
        faults += differences(LAYERS, read_targets(options.targets))
    faults += [f"{name} includes {header}: {source}'s library does not reach {target}" for name, header, source, target in climbed]
    for fault in faults:
        print(fault)
    if not faults:
        print("no include climbs")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
