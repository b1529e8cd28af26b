# SPDX-License-Identifier: MIT
# Drives the running program the way a screen reader sees it, over AT-SPI.
# usage: AtSpiTest.py BRYWEN FACTS MISBOUND (a build on a description that cannot bind)
import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks, load_facts  # noqa: E402

brywen, facts, misbound = sys.argv[1], load_facts(sys.argv[2]), sys.argv[3]
checks = Checks()
check = checks.check
caption = facts["Form1"]["text"]
names = [row["accessibleName"] for row in facts.values() if row["class"] == "TEdit"]


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(find, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        pump(0.1)
    return None


def descendants(node):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield child
            yield from descendants(child)


def application(name="brywen"):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


# What a screen reader is told of the result line: a notification shown with its text.
shown = []
pyatspi.Registry.registerEventListener(
    lambda event: event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION and
    shown.append(event.source.name), "object:state-changed:showing")

program = subprocess.Popen([brywen])
app = wait_for(application)
check("the program is on the accessibility bus", app is not None)
if app is None:
    program.kill()
    sys.exit(checks.summary())

window = wait_for(lambda: next((w for w in (app.getChildAtIndex(i) for i in range(app.childCount))
                                if w is not None and w.name == caption), None))
check(f"its window is named {caption}", window is not None)
check("its window is a frame", window is not None and window.getRole() == pyatspi.ROLE_FRAME,
      window and window.getRoleName())
controls = list(descendants(window))
fields = {c.name: c for c in controls if c.getRole() == pyatspi.ROLE_TEXT}
check(f"fields are named {', '.join(names)}", sorted(fields) == sorted(names), repr(sorted(fields)))
buttons = [c for c in controls if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
check("one button, named as described", [b.name for b in buttons] == [facts["SpeedButton1"]["text"]])
check("the button says how it is pressed",
      [b.description for b in buttons] == [facts["SpeedButton1"]["accessibleDescription"]],
      repr([b.description for b in buttons]))
labels = [c for c in controls if c.getRole() == pyatspi.ROLE_STATUS_BAR]
check("the result line is a status bar that reads as described",
      [l.name for l in labels] == [facts["Label1"]["text"]], repr([c.getRoleName() for c in controls]))

calculate = buttons[0].queryAction()
calculate.doAction(0)
check("pressing Calculate shows the result",
      wait_for(lambda: labels[0].name == "0 Cry, 0 S.Ore") is not None)
check("the new result is announced", wait_for(lambda: shown == ["0 Cry, 0 S.Ore"]) is not None, repr(shown))
calculate.doAction(0)
check("the same result again is announced again",
      wait_for(lambda: shown == ["0 Cry, 0 S.Ore"] * 2) is not None, repr(shown))

fields[facts["Edit1"]["accessibleName"]].queryEditableText().setTextContents("34 ")
calculate.doAction(0)


def alert(app=app):
    for index in range(app.childCount):
        try:
            child = app.getChildAtIndex(index)
            if child is not None and child.getRole() == pyatspi.ROLE_ALERT:
                return child
        except GLib.GError:
            pass  # a box that closed while it was asked about
    return None


box = wait_for(alert)
check("a bad field brings up an alert", box is not None)
if box is not None:
    texts = [c.name for c in descendants(box)]
    check("the alert reads the message", "'34 ' is not a valid integer value." in texts)
    ok = [c for c in descendants(box) if c.getRole() == pyatspi.ROLE_PUSH_BUTTON and c.name == "OK"]
    check("the alert has an OK button", len(ok) == 1)
    if ok:
        ok[0].queryAction().doAction(0)
        check("OK closes the alert", wait_for(lambda: alert() is None) is not None)
check("the result line kept its text", labels[0].name == "0 Cry, 0 S.Ore")

program.send_signal(signal.SIGTERM)
check("exit code 0", program.wait(timeout=10) == 0)

# A description that cannot be bound: the user reads why in the box, captioned with the
# program's name, and the program ends with a non-zero exit code.
broken = subprocess.Popen([misbound])
broken_app = wait_for(lambda: application(os.path.basename(misbound)))
box = broken_app and wait_for(lambda: alert(broken_app))
check("a failed start brings up an alert", bool(box))
if box:
    check("captioned with the program's name", box.name == os.path.basename(misbound), box.name)
    texts = [c.name for c in descendants(box)]
    check("it says what failed",
          "Form1: no published handler SpeedButton1Clik for the OnClick of SpeedButton1." in texts, repr(texts))
    ok = [c for c in descendants(box) if c.getRole() == pyatspi.ROLE_PUSH_BUTTON and c.name == "OK"]
    if check("it has an OK button", len(ok) == 1):
        ok[0].queryAction().doAction(0)
try:
    status = broken.wait(timeout=10)
except subprocess.TimeoutExpired:
    broken.kill()
    status = broken.wait()
check("a failed start ends with exit code 1", status == 1, status)
sys.exit(checks.summary())
