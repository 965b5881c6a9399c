#!/usr/bin/python3
"""The units' includes form a ladder: no unit reaches itself again through the units it
includes. A unit is a header and its source, taken together, in its folder; the folders given
are read (default: platform, its folder for each system, and colorchooser: the layers every
room stands on). Prints each unit's rungs, the units it stands on; exits non-zero with the
cycle when there is one.

Usage: include_ladder.py SOURCE_DIR [FOLDER...]"""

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
    root = pathlib.Path(sys.argv[1])
    folders = sys.argv[2:] or ["platform", "platform/linux", "platform/windows", "platform/web",
                               "platform/desktop", "colorchooser"]
    graph = units(root, folders)
    loop = cycle(graph)
    if loop:
        print("a cycle of includes: " + " -> ".join(loop))
        sys.exit(1)
    for unit in sorted(graph):
        print(f"{unit}: {' '.join(sorted(graph[unit])) or '-'}")


if __name__ == "__main__":
    main()
