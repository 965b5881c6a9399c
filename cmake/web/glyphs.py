#!/usr/bin/python3
"""Prints every character beyond ASCII that the program can show: those in its sources, and
those of Qt's own texts in the given translations (.qm files) for the contexts whose texts it
shows. The font inside the program for the web is cut to these (Latin comes with Qt).

Usage: glyphs.py OUTPUT SOURCE_FILE... -- QM_FILE..."""

import pathlib
import struct
import sys

# Qt's texts the program shows: the buttons of its boxes and of the chooser, the chooser's own
# (it takes Qt's colour dialog's), and the context menus of its edit and number boxes.
QT_CONTEXTS = {"QPlatformTheme", "QMessageBox", "QColorDialog", "QLineEdit", "QAbstractSpinBox"}

QM_MAGIC = bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd")
QM_MESSAGES = 0x69
TAG_END, TAG_TRANSLATION, TAG_OBSOLETE1, TAG_CONTEXT = 1, 3, 5, 7


def qm_translations(path):
    """(context, translation) for every message of a .qm file."""
    data = path.read_bytes()
    if not data.startswith(QM_MAGIC):
        sys.exit(f"{path}: not a Qt translation file")
    at = len(QM_MAGIC)
    while at < len(data):
        tag, length = data[at], struct.unpack(">I", data[at + 1:at + 5])[0]
        at += 5
        if tag == QM_MESSAGES:
            yield from qm_messages(data[at:at + length])
        at += length


def qm_messages(block):
    at, context, translations = 0, None, []
    while at < len(block):
        tag = block[at]
        at += 1
        if tag == TAG_END:
            for text in translations:
                yield context, text
            context, translations = None, []
            continue
        if tag == TAG_OBSOLETE1:
            at += 4
            continue
        length = struct.unpack(">I", block[at:at + 4])[0]
        at += 4
        if length == 0xFFFFFFFF:
            continue
        value = block[at:at + length]
        at += length
        if tag == TAG_TRANSLATION:
            translations.append(value.decode("utf-16-be"))
        elif tag == TAG_CONTEXT:
            context = value.decode("utf-8")


def main():
    output, *rest = sys.argv[1:]
    split = rest.index("--")
    sources, translations = rest[:split], rest[split + 1:]
    shown = set()
    for source in sources:
        shown.update(pathlib.Path(source).read_text(encoding="utf-8"))
    for qm in translations:
        for context, text in qm_translations(pathlib.Path(qm)):
            if context in QT_CONTEXTS:
                shown.update(text)
    glyphs = "".join(sorted(c for c in shown if ord(c) > 0x7F and c.isprintable()))
    pathlib.Path(output).write_text(glyphs + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
