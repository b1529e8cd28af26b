# SPDX-License-Identifier: MIT
# Drives the running program the way a screen reader sees it, over AT-SPI.
import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

brywen = sys.argv[1]
failures = []
passes = []


def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    (passes if ok else failures).append(what)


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


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "brywen":
            return app
    return None


names_changed = []
pyatspi.Registry.registerEventListener(
    lambda event: names_changed.append(event.source.name), "object:property-change:accessible-name")

program = subprocess.Popen([brywen])
app = wait_for(application)
check("the program is on the accessibility bus", app is not None)
if app is None:
    program.kill()
    sys.exit(1)

window = wait_for(lambda: next((w for w in (app.getChildAtIndex(i) for i in range(app.childCount))
                                if w is not None and w.name == "Брывен"), None))
check("its window is named Брывен", window is not None)
controls = list(descendants(window))
fields = {c.name: c for c in controls if c.getRole() == pyatspi.ROLE_TEXT}
check("fields are named Amount, Cost of one Cry, Cost of one S.Ore",
      set(fields) == {"Amount", "Cost of one Cry", "Cost of one S.Ore"})
buttons = [c for c in controls if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
check("one button, named Calculate", [b.name for b in buttons] == ["Calculate"])
labels = [c for c in controls if c.getRole() == pyatspi.ROLE_LABEL]
check("the result line reads Result", [l.name for l in labels] == ["Result"])

calculate = buttons[0].queryAction()
calculate.doAction(0)
check("pressing Calculate shows the result",
      wait_for(lambda: labels[0].name == "0 Cry, 0 S.Ore") is not None)
check("the new result is announced", wait_for(lambda: "0 Cry, 0 S.Ore" in names_changed) is not None)

fields["Amount"].queryEditableText().setTextContents("34 ")
calculate.doAction(0)


def alert():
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
print(f"{len(passes)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
