#!/usr/bin/python3
"""The game's rooms start no event loop of their own: every modal window waits through the
platform layer (TForm::ShowModal, the chooser's Execute, the message and error boxes), whose
loops work in a browser as on a desktop. A QDialog::exec, a QMenu::exec, a QEventLoop or a
processEvents in a room would wait in Qt's own way, which cannot nest on the web (docs/web.md).
Prints each use found, with its place; exits non-zero if there is one.

Usage: no_nested_loops.py SOURCE_DIR FOLDER..."""

import pathlib
import re
import sys

# Code, once comments and string literals are taken out.
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"', re.DOTALL)
LOOP = re.compile(r'\b(?:exec|processEvents)\s*\(|\bQEventLoop\b|\bsendPostedEvents\s*\(')


def uses(path):
    code = COMMENT.sub(lambda m: "" if m.group(0).startswith("/") else '""',
                       path.read_text(encoding="utf-8"))
    for number, line in enumerate(code.splitlines(), 1):
        if LOOP.search(line):
            yield number, line.strip()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1])
    found = 0
    for folder in sys.argv[2:]:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                for number, line in uses(path):
                    print(f"{path.relative_to(root)}:{number}: {line}")
                    found += 1
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
