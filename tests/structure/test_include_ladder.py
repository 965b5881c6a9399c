#!/usr/bin/python3
"""include_ladder.py itself, on small trees of its own: it passes a ladder whose every folder
it was given, and fails, naming what is wrong, on a folder left out and on a cycle."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

LADDER = pathlib.Path(__file__).with_name("include_ladder.py")

# A unit a file, by its path, with the units it includes.
LADDER_TREE = {
    "layer/Base.h": [],
    "layer/Top.h": ["layer/Base.h"],
    "layer/linux/Top.cpp": ["layer/Top.h"],
}
CYCLE_TREE = {
    "layer/A.h": ["layer/B.h"],
    "layer/B.h": ["layer/A.h"],
}


def run(tree, folders):
    with tempfile.TemporaryDirectory() as root:
        for name, includes in tree.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("".join(f'#include "{i}"\n' for i in includes), encoding="utf-8")
        done = subprocess.run(
            [sys.executable, LADDER, root, *folders], capture_output=True, text=True, check=False
        )
        return done.returncode, done.stdout + done.stderr


class IncludeLadder(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (what, tree, folders given, exit status, what the output holds)
            ("every folder given", LADDER_TREE, ["layer", "layer/linux"], 0,
             "layer/linux/Top: layer/Top"),
            ("a folder left out", LADDER_TREE, ["layer"], 1,
             "folders left out of the ladder: layer/linux"),
            ("a cycle", CYCLE_TREE, ["layer"], 1,
             "a cycle of includes: layer/A -> layer/B -> layer/A"),
        ]
        for what, tree, folders, status, output in cases:
            with self.subTest(what):
                got_status, got_output = run(tree, folders)
                self.assertEqual(got_status, status, got_output)
                self.assertIn(output, got_output)


if __name__ == "__main__":
    unittest.main()
