#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Drives the page, served from 127.0.0.1, in one engine: Chromium, Firefox ESR or WebKitGTK
(Browsers.py), with real pointer, touch and key input as W3C actions. The layout comes from
the form compiler's facts table and the cases from the shared tables, as in the desktop
tests; the shared input table's web rows are read against the calls the page makes of the
core, on the running program and on the early script. Each check reports on its own, on a
clean page; what an engine cannot do is skipped with the reason.

The checks are in page/, one module per topic (page/__init__.py lists them), each
registered by name in page/registry.py's table, which this walks; page/driver.py drives
the page. PageTest.sh runs this on a display and an accessibility bus of its own.

Usage: PageTest.py --engine chromium --web build/web --facts Unit1.ui.tsv --cases tests/cases
       PageTest.py ... --only "box"     (only the checks whose names hold it)
       PageTest.py ... --screenshots docs    (takes the README's pictures instead, in Chromium)"""
import argparse
import os
import shutil
import sys
import tempfile
import time
import traceback

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "lib"))
from checks import Checks, load_cases  # noqa: E402
from Browsers import ENGINES, Site  # noqa: E402
from page import TOPICS, registry, screenshots  # noqa: E402
from page.driver import Page, load_input, read_facts  # noqa: E402


class Test:
    """The run, as each check is given it: the page in its engine, the page's server and
    another origin's, the form's facts and the case tables."""

    def __init__(self, args):
        self.args = args
        self.engine = args.engine
        self.form, self.controls = read_facts(args.facts)
        self.calculate = load_cases(os.path.join(args.cases, "Calculate.tsv"))
        self.refused = load_cases(os.path.join(args.cases, "Refused.tsv"))
        self.input = load_input(os.path.join(args.cases, "Input.tsv"))
        self.font = -self.form["fontHeight"]
        self.checks = Checks()
        self.site = Site(args.web)
        # Another origin on the same port, which nothing of the page, its worker included, may
        # ask for: it records whatever reaches it.
        self.elsewhere = Site(tempfile.mkdtemp(prefix="brywen-elsewhere-"), host="127.0.0.2", port=self.site.port)
        self.page = Page(self.engine)

    def named(self, prefix):
        return [c for c in self.controls if c["class"] == prefix]

    def control(self, name):
        return next(c for c in self.controls if c["name"] == name)

    def chosen(self, name):
        return not self.args.only or any(part in name for part in self.args.only)

    def run(self):
        """The table's checks in turn, each on a fresh load of the page unless it says
        otherwise, so that one fault fails its check alone."""
        for entry in registry.walk(self, TOPICS):
            if not self.chosen(entry.name):
                continue
            if entry.engines is not None and self.engine not in entry.engines:
                self.checks.skip(entry.name, f"{self.engine}: {entry.why}")
                continue
            try:
                if entry.reopen:
                    self.page.open(self.site.url)
                entry.body(self)
                self.checks.check(entry.name, True)
            except Exception as error:
                self.checks.check(entry.name, False, str(error) or traceback.format_exc(limit=2))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", choices=ENGINES, default="chromium")
    parser.add_argument("--web", required=True)
    parser.add_argument("--facts", required=True)
    parser.add_argument("--cases", required=True)
    parser.add_argument("--axe", default=os.path.join(here, "node_modules", "axe-core", "axe.min.js"))
    parser.add_argument("--screenshots")
    parser.add_argument("--only", action="append", help="runs only the checks whose names hold this")
    args = parser.parse_args()
    started = time.monotonic()
    test = Test(args)
    try:
        if args.screenshots:
            screenshots.take(test, args.screenshots)
            return 0
        test.run()
    finally:
        test.page.quit()
        test.site.stop()
        test.elsewhere.stop()
        shutil.rmtree(test.elsewhere.folder, ignore_errors=True)
    print(f"{args.engine}: {time.monotonic() - started:.0f} s", flush=True)
    status = test.checks.summary()
    return status if test.checks.passed or test.checks.skipped else 1


if __name__ == "__main__":
    sys.exit(main())
