#!/usr/bin/env python3
"""Lists the circles of units that include each other's declarations, of any length.

usage: scripts/include-circles.py [SOURCE-FOLDER]

A file's unit is its path without the ending: "package/PartState" stands for PartState.h and PartState.cpp.
Unit A reaches unit B when A.h or A.cpp includes B.h. Units that reach each other, directly or through
others (A reaches B, B reaches C, C reaches A), are a circle: none of them can be read, tested or moved
without the rest, so what one of them needs from another belongs lower, in one of them or a unit of its
own. The circles are the strongly connected groups of the units' graph; each is printed with its units,
in the order a walk from the first meets them, and the include lines that close it:

    circle of 3 units: model/A, model/B, model/C
      model/A.h includes model/B.h
      model/B.cpp includes model/C.h
      model/C.h includes model/A.h

The exit status is 1 when there is any circle, so that CTest runs it as a check (the test IncludeCircles,
label "sources": tests/scripts/CMakeLists.txt). It reads the tree's own sources, not the build, and takes
well under a second. scripts/include-layers.py checks the includes between the folders.
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "lib"))
from source_includes import included_headers, source_files  # noqa: E402


def unit_of(name):
    return name.rsplit(".", 1)[0]


def reached_units(root):
    """unit -> {reached unit -> [(file, included header)]}, a unit's own header left out."""
    reaches = {}
    for path, name in source_files(root):
        unit = unit_of(name)
        targets = reaches.setdefault(unit, {})
        for header in included_headers(path):
            if header.endswith(".h") and (root / header).is_file() and unit_of(header) != unit:
                targets.setdefault(unit_of(header), []).append((name, header))
    return reaches


def strongly_connected(graph):
    """The strongly connected groups of graph (node -> its targets), by Tarjan's walk kept on a list of
    its own rather than the call stack, so that a long chain of units cannot exhaust Python's."""
    order, lowest, stack, on_stack, groups = {}, {}, [], set(), []

    def enter(node):
        order[node] = lowest[node] = len(order)
        stack.append(node)
        on_stack.add(node)
        return node, iter(sorted(graph.get(node, ())))

    for start in sorted(graph):
        if start in order:
            continue
        walk = [enter(start)]
        while walk:
            node, targets = walk[-1]
            target = next((t for t in targets if t not in order or t in on_stack), None)
            if target is not None:
                if target in order:
                    lowest[node] = min(lowest[node], order[target])
                else:
                    walk.append(enter(target))
                continue
            walk.pop()
            if walk:
                parent = walk[-1][0]
                lowest[parent] = min(lowest[parent], lowest[node])
            if lowest[node] == order[node]:
                group = []
                while not group or group[-1] != node:
                    group.append(stack.pop())
                    on_stack.discard(group[-1])
                groups.append(group)
    return groups


def walk_order(group, reaches):
    """The group's units as a walk from its first one meets them, following the includes in name order:
    a plain ring comes out in its own order."""
    members = set(group)
    met = [min(group)]
    for unit in met:
        met.extend(target for target in sorted(reaches[unit]) if target in members and target not in met)
    return met


def circles(reaches):
    """Each circle as (its units in walk order, the include lines between them), the first unit's name
    ordering the circles."""
    found = []
    for group in strongly_connected(reaches):
        if len(group) < 2:
            continue
        units = walk_order(group, reaches)
        lines = [line for unit in units for target in units if target in reaches[unit]
                 for line in sorted(reaches[unit][target])]
        found.append((units, lines))
    return sorted(found)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = circles(reached_units(root))
    for units, lines in found:
        print(f"circle of {len(units)} units: {', '.join(units)}")
        for name, header in lines:
            print(f"  {name} includes {header}")
    if not found:
        print("no include circles")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
