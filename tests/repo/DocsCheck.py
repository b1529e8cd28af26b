#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that what the README and docs/ name is there: every repository path and script,
every relative link, and every build output once its build folder is given as built; that
the README opens with a sentence, not a command; and that docs/design.md names every name
the form's unit declares. Prints each fault and closes with "N passed, N failed"."""
import argparse
import glob
import os
import re
import sys

# A path begins with one of the repository's own top-level names; what precedes it may not
# be part of a word or of a longer path (a URL's path, C:\Program Files\brywen).
TOP = r"(?:\.ci|app|bench|build|cmake|docs|form|scripts|tests|tools|vcl)/[\w.@*+/-]*"
ROOT_FILES = r"(?:README\.md|NEWS\.md|LICENSE|CMakeLists\.txt|CMakePresets\.json|\.clang-format)\b"
PATH = re.compile(rf"(?<![\w./\\-])(?:{TOP}|{ROOT_FILES})")
LINK = re.compile(r"\]\(([^)\s]+)\)")
PLACEHOLDER = re.compile(r"\b[A-Z][A-Z0-9_]{2,}\b")


def version(root):
    text = open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
    return re.search(r"project\(\w+ VERSION ([0-9.]+)", text).group(1)


def exists(root, path, release):
    if os.path.exists(os.path.join(root, path)):
        return True
    # brywen_VERSION-1_amd64.deb, build/NAME: a placeholder stands for what the build names.
    pattern = path.replace("VERSION", release)
    pattern = PLACEHOLDER.sub("*", pattern)
    return pattern != path and bool(glob.glob(os.path.join(root, pattern)))


def opening(text):
    """The README's first paragraph after its title, and its line number."""
    lines = text.splitlines()
    number = 1 if lines and lines[0].startswith("# ") else 0
    while number < len(lines) and not lines[number].strip():
        number += 1
    return (lines[number] if number < len(lines) else ""), number + 1


def unit_names(root):
    """What form/Unit1.h declares: the form's class, its methods, the unit-level variables."""
    path = os.path.join(root, "form", "Unit1.h")
    if not os.path.exists(path):
        return []
    text = open(path, encoding="utf-8").read()
    return (re.findall(r"^class (\w+)", text, re.M) + re.findall(r"^\s+(?:static\s+)?\w+\s+(\w+)\(", text, re.M) +
            re.findall(r"^extern [\w:]+\*?\s+(\w+);", text, re.M))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--built", nargs="*", default=[], metavar="build/NAME",
                        help="build folders whose outputs must be there (others are not checked)")
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    release = version(root)
    built = {b.rstrip("/") for b in args.built}
    docs = ["README.md"] + sorted(
        os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "docs", "**", "*.md"), recursive=True))
    passed, failed, unchecked = 0, 0, set()
    for doc in docs:
        text = open(os.path.join(root, doc), encoding="utf-8").read()
        named = {}  # (path, line) to what names it: a link's target is a path too
        for line_number, line in enumerate(text.splitlines(), 1):
            for match in LINK.finditer(line):
                target = match.group(1).split("#")[0]
                if not target or re.match(r"[a-z]+:", target):
                    continue
                path = os.path.normpath(os.path.join(os.path.dirname(doc), target))
                named[(path, line_number)] = "link"
            for match in PATH.finditer(line):
                path = match.group(0).rstrip(".,;:")
                named.setdefault((path, line_number), "path")
        for (path, line_number), kind in sorted(named.items()):
            if path.startswith("build/"):
                folder = "/".join(path.split("/")[:2])
                if folder not in built:
                    unchecked.add(folder)
                    continue
            if exists(root, path, release):
                passed += 1
            else:
                failed += 1
                print(f"FAIL: {doc}:{line_number}: {kind} {path} is not there")
    # What the program is, before the commands: a newcomer reads the first screen only.
    first, line_number = opening(open(os.path.join(root, "README.md"), encoding="utf-8").read())
    if re.match(r"[A-Za-z]", first) and not first.startswith(("bash ", "sudo ")):
        passed += 1
    else:
        failed += 1
        print(f"FAIL: README.md:{line_number}: opens with {first[:40]!r}, not with what the program is")
    # Where the reader first meets the unit's names, design.md says what they are.
    design = os.path.join(root, "docs", "design.md")
    design_text = open(design, encoding="utf-8").read() if os.path.exists(design) else ""
    for name in unit_names(root):
        if f"`{name}`" in design_text:
            passed += 1
        else:
            failed += 1
            print(f"FAIL: docs/design.md: `{name}` of form/Unit1.h is not named")
    if unchecked:
        print("not built in this run, so not checked:", " ".join(sorted(unchecked)))
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
