#!/usr/bin/env python3
"""check_links.py over a small checkout of its own: the links that resolve
pass, each kind of broken one is reported on its line, and what stands in
code is not a link."""
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECKER = Path(__file__).with_name("check_links.py")

GUIDE = """# The guide

## Getting it

## The `--help` text, again!

## Getting it

Back to [the top](#the-guide).
"""

# (line, broken: what the checker says of it, or None when it resolves)
LINES = [
    ("[guide](docs/guide.md)", None),
    ("[a heading](docs/guide.md#getting-it)", None),
    ("[the second of one name](docs/guide.md#getting-it-1)", None),
    ("[code and marks](docs/guide.md#the---help-text-again)", None),
    ("[here](#the-readme)", None),
    ("[a folder](docs/) and [its picture](docs/images/menu.png \"The menu\")", None),
    ("![the menu](docs/images/menu.png)", None),
    ('<img src="docs/images/menu.png" alt="The menu">', None),
    ("[off site](https://example.org/missing.md) [mail](mailto:vok@example.org)", None),
    ("`[in code](missing.md)` is not a link", None),
    ("[ref]: docs/guide.md", None),
    ("[gone](docs/missing.md)", "no tracked file or folder docs/missing.md"),
    ("[not tracked](notes.md)", "no tracked file or folder notes.md"),
    ("[no heading](docs/guide.md#sound)", "no heading #sound in docs/guide.md"),
    ("[no heading here](#sound)", "no heading #sound in README.md"),
    ("[above](../outside.md)", "above the top of the checkout"),
    ("[site root](/README.md)", "a path from the root of the site, not from this page"),
    ("[old]: docs/old.md", "no tracked file or folder docs/old.md"),
]


def git(top, *args):
    subprocess.run(["git", "-C", top, *args], check=True, capture_output=True)


class CheckLinks(unittest.TestCase):
    def test_links_that_resolve_pass_and_each_broken_one_is_named(self):
        with tempfile.TemporaryDirectory() as top:
            root = Path(top)
            (root / "docs" / "images").mkdir(parents=True)
            (root / "docs" / "guide.md").write_text(GUIDE)
            (root / "docs" / "images" / "menu.png").write_bytes(b"\x89PNG")
            readme = ["# The readme", "", "```", "[in a fence](missing.md)", "```"]
            readme += [line for line, _ in LINES]
            (root / "README.md").write_text("\n".join(readme) + "\n")
            git(top, "init", "-q")
            git(top, "add", ".")
            (root / "notes.md").write_text("# Not tracked\n")
            run = subprocess.run([sys.executable, str(CHECKER), top], capture_output=True,
                                 text=True, timeout=60)
            said = run.stdout.splitlines()
            wanted = []
            for i, (line, problem) in enumerate(LINES):
                if problem:
                    target = line.split("](")[-1].rstrip(")") if "](" in line else line.split(": ")[1]
                    wanted.append(f"README.md:{6 + i}: {target}: {problem}")
            self.assertEqual(said[:-1], wanted, run.stdout + run.stderr)
            self.assertEqual(said[-1], f"2 pages, {len(wanted)} broken links")
            self.assertEqual(run.returncode, 1)
            # And with the broken lines gone, it passes.
            good = readme[:5] + [line for line, problem in LINES if not problem]
            (root / "README.md").write_text("\n".join(good) + "\n")
            run = subprocess.run([sys.executable, str(CHECKER), top], capture_output=True,
                                 text=True, timeout=60)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


if __name__ == "__main__":
    unittest.main()
