#!/usr/bin/python3
"""Makes a program's page and all a browser keeps of it, from the program's script and
WebAssembly and Qt's loader (PROGRAM_DIR/NAME.js, NAME.wasm, qtloader.js):

  OUT/NAME-<digest>/      the loader, the script and the WebAssembly, named by their digest, so
                          that a page only ever loads the files it was made with; older ones go
  OUT/NAME.html           the page (TEMPLATES/page.html.in), which loads them from there
  OUT/NAME.svg, NAME-192.png, NAME-512.png   the program's icon (ICON), drawn at the sizes
                          phones ask for
  OUT/NAME.webmanifest    what installs the page as an app (TEMPLATES/manifest.json.in)
  OUT/NAME.sw.js          the service worker that keeps all of them for a visit without a
                          network (TEMPLATES/service-worker.js.in), in a cache named after the
                          folder; it changes with any of the files, so that a browser takes it
                          anew

Usage: page.py OUT NAME PROGRAM_DIR TEMPLATES ICON [--title TEXT] [--stamp TEXT]
(--title is the app's name, NAME by default; --stamp goes into the digests: the browser test's
stand-in for a new build.)"""

import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

ICON_SIZES = (192, 512)


def digest(parts):
    sha = hashlib.sha256()
    for part in parts:
        sha.update(hashlib.sha256(part).digest())
    return sha.hexdigest()[:16]


def read(path):
    with open(path, "rb") as file:
        return file.read()


def write(path, data):
    with open(path + ".new", "wb") as file:
        file.write(data)
    os.replace(path + ".new", path)


def fill(template, values):
    text = read(template).decode()
    for key, value in values.items():
        text = text.replace(f"@{key}@", value)
    left = re.findall(r"@FIVEGAME_[A-Z_]+@", text)
    if left:
        sys.exit(f"page.py: {template} names {left[0]}, which nothing fills")
    return text.encode()


def place(source, target):
    """The file at target, hard-linked where the file system allows (the WebAssembly is big)."""
    if os.path.exists(target):
        if os.path.samefile(source, target) or read(source) == read(target):
            return
        os.remove(target)
    try:
        os.link(source, target)
    except OSError:
        shutil.copyfile(source, target)


def icons(out, name, icon):
    made = []
    for size in ICON_SIZES:
        png = os.path.join(out, f"{name}-{size}.png")
        if not os.path.exists(png) or os.path.getmtime(png) < os.path.getmtime(icon):
            rsvg = shutil.which("rsvg-convert")
            if not rsvg:
                sys.exit("page.py: rsvg-convert draws the app's icons (Debian: librsvg2-bin; "
                         "scripts/setup --web)")
            subprocess.run([rsvg, "-w", str(size), "-h", str(size), "-o", png + ".new", icon],
                           check=True)
            os.replace(png + ".new", png)
        made.append(png)
    return made


def main():
    arguments = sys.argv[1:]
    options = {"--stamp": "", "--title": None}
    for option in options:
        if option in arguments:
            at = arguments.index(option)
            options[option] = arguments[at + 1]
            del arguments[at:at + 2]
    stamp = options["--stamp"].encode()
    if len(arguments) != 5:
        sys.exit(__doc__)
    out, name, program_dir, templates, icon = arguments
    title = options["--title"] or name
    os.makedirs(out, exist_ok=True)

    program = [os.path.join(program_dir, f) for f in ("qtloader.js", f"{name}.js",
                                                       f"{name}.wasm")]
    program_digest = digest([read(f) for f in program] + [stamp])
    folder = f"{name}-{program_digest}"
    os.makedirs(os.path.join(out, folder), exist_ok=True)
    for source in program:
        place(source, os.path.join(out, folder, os.path.basename(source)))
    for old in os.listdir(out):
        if re.fullmatch(re.escape(name) + r"-[0-9a-f]{16}", old) and old != folder:
            shutil.rmtree(os.path.join(out, old))

    svg = os.path.join(out, f"{name}.svg")
    if os.path.abspath(icon) != os.path.abspath(svg):
        write(svg, read(icon))
    pngs = icons(out, name, icon)

    manifest = fill(os.path.join(templates, "manifest.json.in"), {
        "FIVEGAME_PAGE": name,
        "FIVEGAME_TITLE": json.dumps(title, ensure_ascii=False),
        "FIVEGAME_ICONS": "[\n        " + ",\n        ".join(json.dumps(entry) for entry in [
            *({"src": os.path.basename(png), "sizes": f"{size}x{size}", "type": "image/png"}
              for png, size in zip(pngs, ICON_SIZES)),
            {"src": f"{name}.svg", "sizes": "any", "type": "image/svg+xml"}]) + "\n    ]"})
    write(os.path.join(out, f"{name}.webmanifest"), manifest)

    # From the folder made: the program's own may have been an old folder, gone now.
    download = sum(os.path.getsize(os.path.join(out, folder, os.path.basename(f)))
                   for f in program[1:])
    page = fill(os.path.join(templates, "page.html.in"), {
        "FIVEGAME_PAGE": name,
        "FIVEGAME_FOLDER": folder,
        "FIVEGAME_DOWNLOAD_BYTES": str(download),
    })
    write(os.path.join(out, f"{name}.html"), page)

    stable = [f"{name}.html", f"{name}.webmanifest", f"{name}.svg"] + \
        [os.path.basename(png) for png in pngs]
    worker = fill(os.path.join(templates, "service-worker.js.in"), {
        "FIVEGAME_PAGE": name,
        "FIVEGAME_CACHE": folder,
        "FIVEGAME_REVISION": digest([read(os.path.join(out, f)) for f in stable] + [stamp]),
        "FIVEGAME_STABLE": json.dumps(stable),
        "FIVEGAME_PROGRAM": json.dumps([f"{folder}/{os.path.basename(f)}" for f in program]),
    })
    write(os.path.join(out, f"{name}.sw.js"), worker)


if __name__ == "__main__":
    main()
