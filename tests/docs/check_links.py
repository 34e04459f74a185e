#!/usr/bin/env python3
"""Every relative link of every tracked Markdown file resolves.

    check_links.py CHECKOUT

A link's path (Markdown's [text](path), ![alt](path) and [name]: path, and
the href and src of HTML in the text) names a file or folder that git
tracks, from the linking file's folder; its #anchor, or a link that is only
an #anchor, names a heading of the file it points at (as GitHub makes
anchors of headings) or an id or name of its HTML. Links with a scheme
(https:, mailto:) and what stands in code (fenced blocks, `spans`) are not
links of the page. Prints each broken link as FILE:LINE: what is wrong, and
exits with 1 if there is one (77 outside a git checkout).
"""
import re
import subprocess
import sys
from pathlib import PurePosixPath

INLINE = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*<?([^)\s>]*)>?(?:\s+[\"'(][^)]*)?\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
HTML_LINK = re.compile(r"<(?:a|img)\b[^>]*?\b(?:href|src)\s*=\s*[\"']([^\"']*)[\"']", re.I)
HTML_ANCHOR = re.compile(r"<[a-z]+\b[^>]*?\b(?:id|name)\s*=\s*[\"']([^\"']*)[\"']", re.I)
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")
FENCE = re.compile(r"^\s{0,3}(`{3,}|~{3,})")
CODE_SPAN = re.compile(r"(`+)(?:.|\n)*?(?<!`)\1(?!`)")


def prose_lines(text, blank_code=True):
    """The lines of `text` outside fenced code, with code spans blanked
    unless asked not to, as (line number, line)."""
    fence = None
    for number, line in enumerate(text.split("\n"), 1):
        match = FENCE.match(line)
        if fence:
            if match and match.group(1)[0] == fence[0] and len(match.group(1)) >= len(fence):
                fence = None
            continue
        if match:
            fence = match.group(1)
            continue
        yield number, CODE_SPAN.sub(lambda m: " " * len(m.group(0)), line) if blank_code else line


def slug(heading):
    """GitHub's anchor for a heading: its text as shown (no code marks,
    emphasis or link targets), lower case, without punctuation, spaces as
    hyphens."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = re.sub(r"<[^>]+>", "", text).replace("`", "").replace("*", "")
    text = re.sub(r"[^\w\- ]", "", text.strip().lower())
    return text.replace(" ", "-")


def anchors(text):
    """The anchors a page has: its headings' (numbered -1, -2, ... after the
    first of one name) and its HTML ids and names."""
    found, seen = set(), {}
    previous = None
    for _, line in prose_lines(text, blank_code=False):
        heading = None
        atx = re.match(r"^\s{0,3}#{1,6}\s+(.*?)(?:\s+#+)?\s*$", line)
        if atx:
            heading = atx.group(1)
        elif previous and previous.strip() and re.match(r"^\s{0,3}(=+|-+)\s*$", line):
            heading = previous
        if heading is not None:
            base = slug(heading)
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
        found.update(HTML_ANCHOR.findall(line))
        previous = None if atx else line
    return found


def resolve(page, path):
    """`path` from the folder of `page`, made plain; None above the top."""
    parts = []
    for part in (page.parent / path).parts:
        if part == "..":
            if not parts:
                return None
            parts.pop()
        elif part != ".":
            parts.append(part)
    return PurePosixPath(*parts) if parts else PurePosixPath(".")


class Checkout:
    def __init__(self, top):
        listed = subprocess.run(["git", "-C", top, "ls-files", "-z"], capture_output=True)
        if listed.returncode != 0:
            print(f"{top} is not a git checkout: no tracked pages to check")
            sys.exit(77)
        self.tracked = {PurePosixPath(p) for p in listed.stdout.decode().split("\0") if p}
        self.folders = {parent for path in self.tracked for parent in path.parents}
        self.pages = {p: open(PurePosixPath(top) / p, encoding="utf-8").read()
                      for p in sorted(self.tracked) if p.suffix == ".md"}
        self.anchors = {}

    def has_anchor(self, page, anchor):
        if page not in self.anchors:
            self.anchors[page] = anchors(self.pages[page])
        return anchor in self.anchors[page]

    def problem(self, page, target):
        """What is wrong with the link `target` of `page`, or None."""
        path, _, anchor = target.partition("#")
        path = path.split("?")[0]
        if not path:
            return None if self.has_anchor(page, anchor) else f"no heading #{anchor} in {page}"
        if path.startswith("/"):
            return "a path from the root of the site, not from this page"
        resolved = resolve(page, path)
        if resolved is None:
            return "above the top of the checkout"
        if resolved not in self.tracked and resolved not in self.folders:
            return f"no tracked file or folder {resolved}"
        if not anchor or (resolved not in self.pages and resolved.suffix != ".md"
                          and resolved not in self.folders):
            return None
        if resolved not in self.pages:
            return f"an anchor into {resolved}, which has no headings"
        return None if self.has_anchor(resolved, anchor) else f"no heading #{anchor} in {resolved}"


def main():
    checkout = Checkout(sys.argv[1])
    broken = 0
    for page, text in checkout.pages.items():
        for number, line in prose_lines(text):
            targets = INLINE.findall(line) + HTML_LINK.findall(line)
            reference = REFERENCE.match(line)
            if reference:
                targets.append(reference.group(1))
            for target in targets:
                if not target or SCHEME.match(target) or target.startswith("//"):
                    continue
                problem = checkout.problem(page, target)
                if problem:
                    print(f"{page}:{number}: {target}: {problem}")
                    broken += 1
    print(f"{len(checkout.pages)} pages, {broken} broken links")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
