#!/usr/bin/python3
"""Every relative link in the README and in docs/ points at something: a file or folder of the
repository, and, where the link names a heading (file.md#heading), a heading of that file.
Links to web addresses are not followed. Exits non-zero with each broken link.

Usage: doc_links.py SOURCE_DIR"""

import pathlib
import re
import sys

# [text](target) and ![alt](target), the target up to a space or the closing parenthesis.
LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
CODE = re.compile(r"```.*?```|`[^`\n]*`", re.DOTALL)
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$", re.MULTILINE)


def slug(heading):
    """The anchor a heading gets, as GitHub makes it."""
    text = re.sub(r"[`*_]", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    text = CODE.sub("", path.read_text(encoding="utf-8"))
    found, seen = set(), {}
    for heading in HEADING.findall(text):
        base = slug(heading)
        count = seen.get(base, 0)
        seen[base] = count + 1
        found.add(base if count == 0 else f"{base}-{count}")
    return found


def broken(root, page):
    text = CODE.sub("", page.read_text(encoding="utf-8"))
    for target in LINK.findall(text):
        if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.IGNORECASE):
            continue  # a web address, mail address and the like
        name, _, anchor = target.partition("#")
        path = (page.parent / name).resolve() if name else page
        if root not in path.parents and path != root:
            yield target, "outside the repository"
        elif not path.exists():
            yield target, "no such file"
        elif anchor and path.suffix == ".md" and anchor not in anchors(path):
            yield target, "no such heading"


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    pages = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    failures = [(page, target, why) for page in pages for target, why in broken(root, page)]
    for page, target, why in failures:
        print(f"{page.relative_to(root)}: {target}: {why}")
    if failures:
        sys.exit(1)
    print(f"{len(pages)} pages, every relative link points at something")


if __name__ == "__main__":
    main()
