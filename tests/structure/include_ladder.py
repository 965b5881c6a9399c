#!/usr/bin/python3
"""The units' includes form a ladder: no unit reaches itself again through the units it
includes. A unit is a header and its source, taken together, in its folder; the folders given
are read, and every folder below one of them that holds a header or a source must be given
too, so that none is left out. Prints each unit's rungs, the units it stands on; exits
non-zero with the cycle when there is one, or with the folders left out.

Usage: include_ladder.py SOURCE_DIR FOLDER..."""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def units(root, folders):
    """Every unit as folder/Name, with the units its files include."""
    found = {}
    for folder in folders:
        for path in sorted((root / folder).glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            unit = f"{folder}/{path.stem}"
            found.setdefault(unit, set())
            for name in INCLUDE.findall(path.read_text(encoding="utf-8")):
                target = pathlib.Path(name)
                # Included by its path from the root, or from beside the file.
                parent = str(target.parent) if str(target.parent) != "." else folder
                included = f"{parent}/{target.stem}"
                if included != unit:
                    found[unit].add(included)
    return {unit: {u for u in uses if u in found} for unit, uses in found.items()}


def left_out(root, folders):
    """The folders below those given that hold a header or a source but are not given."""
    given = {pathlib.PurePosixPath(folder) for folder in folders}
    found = set()
    for folder in given:
        for path in (root / folder).rglob("*"):
            if path.suffix in (".h", ".cpp"):
                found.add(pathlib.PurePosixPath(path.parent.relative_to(root).as_posix()))
    return sorted(str(folder) for folder in found - given)


def cycle(graph):
    """A cycle of units, or None."""
    state = {}

    def visit(unit, path):
        state[unit] = "open"
        for used in sorted(graph[unit]):
            if state.get(used) == "open":
                return path[path.index(used):] + [used]
            if used not in state:
                found = visit(used, path + [used])
                if found:
                    return found
        state[unit] = "done"
        return None

    for unit in sorted(graph):
        if unit not in state:
            found = visit(unit, [unit])
            if found:
                return found
    return None


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1])
    folders = sys.argv[2:]
    missing = left_out(root, folders)
    if missing:
        print("folders left out of the ladder: " + " ".join(missing))
        sys.exit(1)
    graph = units(root, folders)
    loop = cycle(graph)
    if loop:
        print("a cycle of includes: " + " -> ".join(loop))
        sys.exit(1)
    for unit in sorted(graph):
        print(f"{unit}: {' '.join(sorted(graph[unit])) or '-'}")


if __name__ == "__main__":
    main()
