# SPDX-License-Identifier: MIT
"""What a blind user hears: Debian's Orca listens to the Linux program, or to the page in
Chromium or Firefox ESR, while this script plays a user's steps as real X input (xdotool), and
each step's speech is checked against the rows of Heard.tsv for that platform, in order.

A row's phrases are regular expressions over what Orca said in that step, its utterances
joined by " | " (Orca's echo of the keys pressed left out): each phrase of "hear" must match
exactly once (once or more with a leading "+"), no phrase of "not" at all. A step ends once Orca has gone quiet: nothing said
and no event or key handled for QUIET seconds.
usage: OrcaTest.py --work DIR qt BRYWEN FACTS | --work DIR chromium|firefox WEB FACTS"""
import argparse
import os
import re
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "lib"))
sys.path.insert(0, os.path.join(here, "..", "web"))
from checks import Checks, load_facts  # noqa: E402

QUIET = 1.5  # seconds of silence that end a step
LIMIT = 30  # seconds a step may take to go quiet
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?( \{.*\})?$")


class Orca:
    """Orca through OrcaLaunch.py: what it says, step by step, and when it has gone quiet."""

    def __init__(self, work):
        self.speech = os.path.join(work, "speech.txt")
        self.activity = os.path.join(work, "activity")
        self.log = open(os.path.join(work, "orca.log"), "wb")
        command = ["/usr/bin/python3", os.path.join(here, "OrcaLaunch.py"), self.speech, self.activity]
        if os.environ.get("BRYWEN_ORCA_DEBUG"):
            command.append(os.environ["BRYWEN_ORCA_DEBUG"])
        self.process = subprocess.Popen(command, stdout=self.log, stderr=subprocess.STDOUT)
        self.offset = 0
        self.heard = []  # every utterance so far, for the transcript
        end = time.monotonic() + 60
        while "Screen reader on." not in self.said(keep=False):
            assert self.process.poll() is None, f"Orca ended with {self.process.returncode}"
            assert time.monotonic() < end, "Orca did not start"
            time.sleep(0.1)
        self.settle()

    def sizes(self):
        return tuple(os.path.getsize(p) if os.path.exists(p) else 0 for p in (self.speech, self.activity))

    def settle(self):
        """Waits until Orca has gone quiet; True if it did within LIMIT."""
        start = time.monotonic()
        last, since = self.sizes(), time.monotonic()
        while time.monotonic() - since < QUIET:
            if time.monotonic() - start > LIMIT:
                return False
            time.sleep(0.1)
            now = self.sizes()
            if now != last:
                last, since = now, time.monotonic()
        return True

    def said(self, keep=True):
        """What Orca has said since the last call, keys' echo left out."""
        if not os.path.exists(self.speech):
            return ""
        with open(self.speech, encoding="utf-8", errors="replace") as f:
            f.seek(self.offset)
            text = f.read()
        complete = text.rfind("\n") + 1  # a line still being written waits for the next call
        self.offset += len(text[:complete].encode("utf-8", errors="replace"))
        out, last_was_key = [], False
        for line in text[:complete].splitlines():
            match = SPOKEN.match(line)
            if match:
                last_was_key = bool(match.group(2))
                if keep:
                    self.heard.append(("key: " if last_was_key else "") + match.group(1))
                if not last_was_key:
                    out.append(match.group(1))
            elif out and not last_was_key:  # an utterance of several lines
                out[-1] += "\n" + line
        return " | ".join(out)

    def quit(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True).stdout


def click(*where):
    """A left click as a hand makes one: pressed for a tenth of a second, not let go at once."""
    xdotool("mousemove", *where)
    xdotool("mousedown", "1")
    time.sleep(0.1)
    xdotool("mouseup", "1")


def window_named(title, seconds=30):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], capture_output=True,
                               text=True).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.2)
    raise AssertionError(f"no window named {title}")


class Program:
    """The Linux program, its button clicked where the form puts it."""

    def __init__(self, brywen, facts, work):
        # What Qt says to the bus's key listener goes to a log, printed if a check fails.
        self.log = os.path.join(work, "brywen.log")
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen([brywen], stdout=log, stderr=subprocess.STDOUT)
        self.window = window_named(facts["Form1"]["text"])
        button = facts["SpeedButton1"]
        self.button = (button["left"] + button["width"] // 2, button["top"] + button["height"] // 2)

    def click(self):
        click("--window", self.window, str(self.button[0]), str(self.button[1]))

    def quit(self):
        if self.process.poll() is None:
            self.process.terminate()
        return self.process.wait(timeout=10)


class Page:
    """The page in a browser of Browsers.py, on this display with its accessibility on; the
    button clicked as real X input at its place on the screen."""

    def __init__(self, engine, web, facts):
        from Browsers import Site, launch
        self.site = Site(web)
        self.browser = launch(engine, headless=False, accessible=True, size=(800, 600))
        self.browser.navigate(self.site.url + "index.html")
        self.name = facts["SpeedButton1"]["name"]
        self.window = window_named(facts["Form1"]["text"])
        xdotool("windowactivate", "--sync", self.window)
        # Where the viewport is on the screen: the pointer put in the window, read by the page.
        self.browser.js("window.brywenOrcaPointer = null; addEventListener('mousemove', (e) => {"
                        " window.brywenOrcaPointer = [e.screenX - e.clientX, e.screenY - e.clientY]; }, true);")
        geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", self.window).split())
        xdotool("mousemove", str(int(geometry["X"]) + int(geometry["WIDTH"]) // 2),
                str(int(geometry["Y"]) + int(geometry["HEIGHT"]) // 2))
        end = time.monotonic() + 10
        while not self.browser.js("return window.brywenOrcaPointer"):
            assert time.monotonic() < end, "the X pointer does not reach the page"
            time.sleep(0.05)
        self.offset = self.browser.js("return window.brywenOrcaPointer")

    def click(self):
        left, top, width, height = self.browser.js(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height];", self.name)
        click(str(round(self.offset[0] + left + width / 2)), str(round(self.offset[1] + top + height / 2)))

    def quit(self):
        try:
            self.browser.quit()
        finally:
            self.site.stop()
        return 0


def rows(platform):
    with open(os.path.join(here, "Heard.tsv"), encoding="utf-8") as table:
        lines = [line for line in table.read().split("\n") if line and not line.startswith("#")]
    columns = lines[0].split("\t")
    for line in lines[1:]:
        cells = line.split("\t")
        assert len(cells) == len(columns), f"Heard.tsv: {cells[1]} has {len(cells)} columns"
        row = dict(zip(columns, cells))
        if platform in row["where"].split(",") or row["where"] == "all":
            yield row


def play(do, target):
    verb, _, what = do.partition(" ")
    if verb == "start":
        return
    if verb == "click":
        target.click()
    elif verb == "key":
        for key in what.split():
            xdotool("key", key)
    elif verb == "type":
        xdotool("type", "--delay", "60", what)
    else:
        raise AssertionError(f"Heard.tsv: no verb {verb}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("platform", choices=("qt", "chromium", "firefox"))
    parser.add_argument("program")
    parser.add_argument("facts")
    args = parser.parse_args()
    facts = load_facts(args.facts)
    checks = Checks()
    table = list(rows(args.platform))
    orca = Orca(args.work)
    target = None
    try:
        target = (Program(args.program, facts, args.work) if args.platform == "qt"
                  else Page(args.platform, args.program, facts))
        for row in table:
            orca.heard.append(f"-- {row['step']} ({row['do']})")
            play(row["do"], target)
            quiet = orca.settle()
            said = orca.said()
            name = f"{args.platform}: {row['step']}"
            checks.check(f"{name}: Orca goes quiet", quiet)
            for phrase in filter(None, row["hear"].split("|")):
                some = phrase.startswith("+")  # once or more: what Orca repeats of its own accord
                phrase = phrase.lstrip("+")
                count = len(re.findall(phrase, said))
                checks.check(f"{name}: hears /{phrase}/ {'at least ' if some else ''}once",
                             count >= 1 if some else count == 1, f"{count} times in: {said}")
            for phrase in filter(None, row["not"].split("|")):
                checks.check(f"{name}: does not hear /{phrase}/", not re.search(phrase, said), f"in: {said}")
    finally:
        status = target.quit() if target else None
        orca.quit()
    if args.platform == "qt":
        checks.check("the program ends with exit code 0", status == 0, status)
    print(f"Orca's transcript ({args.platform}):")
    for line in orca.heard:
        print("    " + line)
    if checks.failed and isinstance(target, Program):
        with open(target.log, encoding="utf-8", errors="replace") as log:
            print("The program's output:\n" + log.read())
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
