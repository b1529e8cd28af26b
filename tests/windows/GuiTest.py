#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""brywen.exe under Wine, used as a person would: real pointer clicks and key presses through
xdotool, and Driver.exe to read what the screen shows (texts, places, focus, the error box) and
to put texts into the fields. Needs the prefix and the display that tests/windows/run.sh sets up.

usage: GuiTest.py WINE_SH BRYWEN_EXE DRIVER_EXE CASES_DIR FACTS MISBOUND_EXE
(FACTS: the form compiler's table of Unit1.ui; MISBOUND_EXE: a build whose form cannot bind)
"""
import ast
import os
import select
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks, load_cases, load_facts  # noqa: E402

WINE, BRYWEN, DRIVER, CASES, FACTS, MISBOUND = sys.argv[1:7]
FORM = load_facts(FACTS)
# The driver names the controls by their index in the description.
LABEL, BUTTON, EDIT1, EDIT2, EDIT3 = (FORM[n]["index"] for n in ("Label1", "SpeedButton1", "Edit1", "Edit2", "Edit3"))
# Left, top, width, height in the client area at 96 dpi.
LAYOUT = {row["index"]: (row["left"], row["top"], row["width"], row["height"]) for row in FORM.values() if row["index"] is not None}
TEXTS = {row["index"]: row["text"] for row in FORM.values() if row["index"] is not None}
FORM_FONT_HEIGHT = FORM["Form1"]["fontHeight"]
WS_THICKFRAME, WS_MINIMIZEBOX, WS_MAXIMIZEBOX = 0x40000, 0x20000, 0x10000
WS_CAPTION, WS_SYSMENU = 0xC00000, 0x80000
SC_MOVE, SC_CLOSE = 0xF010, 0xF060
SC_ABOUTWINE = 0xF141  # Wine's own item, in every window's system menu
PATIENCE = 30.0  # seconds to wait for something that must happen
OBJID_CLIENT, CHILDID_SELF = -4, 0
ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_TEXT, ROLE_SYSTEM_PUSHBUTTON = 0x29, 0x2A, 0x2B

checks = Checks()
check = checks.check
skip = checks.skip  # for what Wine does not implement yet


def escape(text):
    out = []
    for c in text:
        if c == "\\":
            out.append("\\\\")
        elif c == "\t":
            out.append("\\t")
        elif c == "\n":
            out.append("\\n")
        elif c == "\r":
            out.append("\\r")
        elif ord(c) < 0x20 or ord(c) == 0x7F:
            out.append(f"\\x{ord(c):02x}")
        else:
            out.append(c)
    return "".join(out)


def unescape(text):
    out = bytearray()
    data = text.encode()
    i = 0
    while i < len(data):
        b = data[i]
        if b == ord("\\") and i + 1 < len(data):
            n = chr(data[i + 1])
            i += 2
            if n == "x":
                out.append(int(data[i : i + 2], 16))
                i += 2
            else:
                out += {"t": b"\t", "n": b"\n", "r": b"\r"}.get(n, n.encode())
        else:
            out.append(b)
            i += 1
    return out.decode()


def wait_until(condition, timeout=PATIENCE):
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(0.05)


class DriverError(Exception):
    pass


def verbs_used():
    """Each verb this file asks the driver, read off its own source: the first argument of every
    ask or numbers call is a verb named literally, so that all of them are checked at start."""
    tree = ast.parse(open(__file__, encoding="utf-8").read())
    # Driver's own helpers pass on the verb they were given.
    helpers = {id(n) for c in tree.body if isinstance(c, ast.ClassDef) and c.name == "Driver" for n in ast.walk(c)}
    used, unnamed = set(), []
    for node in ast.walk(tree):
        if not (isinstance(node, ast.Call) and isinstance(node.func, ast.Attribute) and node.func.attr in ("ask", "numbers")):
            continue
        verb = node.args[0] if node.args else None
        if isinstance(verb, ast.Constant) and isinstance(verb.value, str):
            used.add(verb.value)
        elif not (id(node) in helpers and isinstance(verb, ast.Name) and verb.id == "verb"):
            unnamed.append(node.lineno)
    return used, unnamed


class Driver:
    """Driver.exe under Wine: one command a line, one answer a line. Its table of verbs, which
    "help" answers, is read first: a verb this file uses that the driver lacks stops the test."""

    def __init__(self):
        self.process = subprocess.Popen(["bash", WINE, DRIVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
        self.buffer = b""
        self.verbs = {"help"}
        rows = [row.split("\t") for row in unescape(self.ask("help")).splitlines()]
        self.verbs = {row[0] for row in rows}
        used, unnamed = verbs_used()
        missing = sorted(used - self.verbs)
        if missing or unnamed:
            self.process.kill()
            self.process.wait()
            problems = [f"verbs the driver's table lacks: {' '.join(missing)}"] if missing else []
            problems += [f"a verb not named literally on line {line}" for line in unnamed]
            raise SystemExit("GuiTest.py: " + "; ".join(problems))
        # Looked up in the same table, a verb it lacks is refused by name, and nothing more said.
        refused = self.exchange("nosuchverb 1", PATIENCE)
        check("the driver refuses a verb not in its table", refused == "error unknown verb nosuchverb (help lists them)", refused)

    def ask(self, verb, *arguments, timeout=2 * PATIENCE + 10):
        """VERB ARGUMENTS..., each argument as str() writes it: the answer after "ok"."""
        if verb not in self.verbs:
            raise SystemExit(f"GuiTest.py: {verb!r} is not in the driver's table")
        command = " ".join([verb, *map(str, arguments)])
        answer = self.exchange(command, timeout)
        if not answer.startswith("ok"):
            raise DriverError(f"{command[:40]!r}: {answer}")
        return answer[3:]

    def exchange(self, command, timeout):
        """One line out, one back, unchecked."""
        self.process.stdin.write(command.encode() + b"\n")
        end = time.monotonic() + timeout
        while b"\n" not in self.buffer:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.process.stdout], [], [], left)[0]:
                raise DriverError(f"no answer to {command[:40]!r}")
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                raise DriverError(f"the driver ended on {command[:40]!r}")
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line.decode()

    def numbers(self, verb, *arguments):
        return [int(v) for v in self.ask(verb, *arguments).split()]

    def text(self, control):
        return unescape(self.ask("text", control))

    def set_text(self, control, text):
        self.ask("settext", control, escape(text))

    def box(self):
        fields = {}
        for field in self.ask("box").split("\t"):
            key, _, value = field.partition("=")
            fields.setdefault(key, []).append(unescape(value))
        return fields

    def center(self, control):
        left, top, right, bottom = self.numbers("rect", control)
        return (left + right) // 2, (top + bottom) // 2

    def quit(self):
        try:
            self.ask("quit", timeout=10)
            self.process.stdin.close()
            self.process.wait(timeout=10)
        except (OSError, DriverError, subprocess.TimeoutExpired):
            self.process.kill()


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def click(x, y, button=1):
    xdotool("mousemove", x, y, "click", button)


def key(*names):
    xdotool("key", *names)


def grab(rect):
    """The pixels of a screen rectangle (left, top, right, bottom), as the X server shows them."""
    left, top, right, bottom = rect
    crop = f"{right - left}x{bottom - top}+{left}+{top}"
    return subprocess.run(["import", "-window", "root", "-crop", crop, "rgb:-"], capture_output=True).stdout


def set_dpi(dpi):
    subprocess.run(
        ["bash", WINE, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f"],
        check=True,
        capture_output=True,
    )


class App:
    """One run of brywen.exe, with its form found by the driver."""

    def __init__(self, driver, program=BRYWEN):
        self.driver = driver
        self.process = subprocess.Popen(["bash", WINE, program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.caption = None

    def find(self):
        _, _, caption = self.driver.ask("find", escape(FORM['Form1']['class'])).partition(" ")
        self.caption = unescape(caption)

    def kill(self):
        self.process.kill()
        self.process.wait()

    def close(self):
        """WM_CLOSE, then the exit code (None if the process did not end)."""
        self.driver.ask("close")
        try:
            return self.process.wait(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            self.kill()
            return None


def shown(text):
    """What the box shows of an inserted text: long ones keep their two ends."""
    return text if len(text) <= 200 else text[:100] + " \u2026 " + text[-100:]


def check_layout(d, scale, where):
    form = FORM["Form1"]
    left, top, _, _ = d.numbers("rect", "form")
    check(f"{where}: window at {form['left']},{form['top']}", (left, top) == (form["left"], form["top"]), f"{left},{top}")
    width, height, x0, y0 = d.numbers("client")
    want = (form["width"] * scale, form["height"] * scale)
    check(f"{where}: client {want[0]} x {want[1]}", (width, height) == want, f"{width} x {height}")
    for control, (left, top, w, h) in LAYOUT.items():
        l, t, r, b = d.numbers("rect", control)
        got = (l - x0, t - y0, r - l, b - t)
        want = tuple(v * scale for v in (left, top, w, h))
        check(f"{where}: control {control} at {want}", all(abs(g - v) <= scale - 1 for g, v in zip(got, want)), f"{got}")


def check_start(d, app, where):
    check(f"{where}: caption", app.caption == FORM["Form1"]["text"], repr(app.caption))
    texts = {c: d.text(c) for c in TEXTS}
    check(f"{where}: start texts", texts == TEXTS, repr(texts))


def check_frame(d):
    style, _ = (int(v, 16) for v in d.ask("style").split())
    check("caption and system menu", style & (WS_CAPTION | WS_SYSMENU) == WS_CAPTION | WS_SYSMENU, f"{style:08x}")
    for name, bit in ("WS_THICKFRAME", WS_THICKFRAME), ("WS_MINIMIZEBOX", WS_MINIMIZEBOX), ("WS_MAXIMIZEBOX", WS_MAXIMIZEBOX):
        check(f"no {name}", not style & bit, f"{style:08x}")
    items = [int(item.split("/")[0], 16) for item in d.ask("sysmenu").split()]
    check("system menu: Move and Close only", sorted(set(items) - {SC_ABOUTWINE}) == [SC_MOVE, SC_CLOSE], " ".join(f"{i:04X}" for i in items))
    # No icon of its own, so none in the dialog frame's title bar; the class's for the taskbar.
    check("class icons 32 x 32 and 16 x 16, none of the window's own", d.numbers("icons") == [0, 0, 0, 0, 32, 32, 16, 16], d.ask("icons"))
    # The TrueType stand-in for the described bitmap font, at the described height.
    want = f"{FORM_FONT_HEIGHT} MS Shell Dlg"
    check("the fields' font", d.ask("font", EDIT1) == want, d.ask("font", EDIT1))
    path = windows_path(BRYWEN)
    sizes = [16, 20, 24, 32, 40, 48, 64, 256]
    check(f"MAINICON holds {sizes}", sorted(d.numbers("resicons", escape(path))) == sizes, d.ask("resicons", escape(path)))


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def test_density_change(d):
    """Dragged to a monitor of twice the density: the size asked for there, then a client area of
    exactly twice the described size after the move, in the place Windows suggests (elsewhere
    than the window was, as on another monitor) whatever the size it suggests."""
    answered, width, height, frame_width, frame_height, left, top = (int(v) for v in d.ask("dpi", 192).split())
    form = FORM["Form1"]
    check("WM_GETDPISCALEDSIZE answered", answered == 1)
    # Asked for: twice the described client area in the system's frame for 192 dpi (which
    # Windows draws there; Wine and Windows 10 1607 keep the old frame, hence the measuring).
    asked = [width - frame_width, height - frame_height]
    check("192 dpi: asks for room for twice the client area", asked == [form["width"] * 2, form["height"] * 2], repr(asked))
    check(f"192 dpi: the frame where suggested, at {left},{top}", d.numbers("rect", "form")[:2] == [left, top], d.ask("rect", "form"))
    client = d.numbers("client")[:2]
    check(f"192 dpi: client {form['width'] * 2} x {form['height'] * 2} after the move", client == [form["width"] * 2, form["height"] * 2], repr(client))
    _, _, x0, y0 = d.numbers("client")
    for control, (cl, ct, cw, ch) in LAYOUT.items():
        l, t, r, b = d.numbers("rect", control)
        check(f"192 dpi: control {control} doubled", (l - x0, t - y0, r - l, b - t) == (cl * 2, ct * 2, cw * 2, ch * 2), f"{(l - x0, t - y0, r - l, b - t)}")
    check("192 dpi: the font doubled", d.ask("font", EDIT1) == f"{FORM_FONT_HEIGHT * 2} MS Shell Dlg", d.ask("font", EDIT1))
    _, _, _, _, _, left, top = (int(v) for v in d.ask("dpi", 96).split())
    check(f"back at 96 dpi: the frame where suggested, at {left},{top}", d.numbers("rect", "form")[:2] == [left, top], d.ask("rect", "form"))
    check("back at 96 dpi: the described client area", d.numbers("client")[:2] == [form["width"], form["height"]], d.ask("client"))


def test_maximized_start(d):
    """Started from a shortcut set to "Maximized": the fixed dialog all the same, at its place.
    Only where a plain window of the driver's own, started the same way, does come up
    maximized: elsewhere the correction would never run, and the check could not fail."""
    d.ask("launchref", 3)
    d.ask("find", "BrywenReference")
    reference = d.ask("zoomed")
    d.ask("close")
    d.ask("exitcode")
    if reference != "1":
        skip("maximized start", "this Wine does not apply a shortcut's \"Maximized\": a plain window started so is not maximized either")
        return
    d.ask("launch", 3, escape(windows_path(BRYWEN)))
    try:
        d.ask("find", escape(FORM['Form1']['class']))
    except DriverError as error:
        check("maximized start: the window comes up", False, str(error))
        return
    form = FORM["Form1"]
    check("maximized start: not maximized", d.ask("zoomed") == "0")
    check("maximized start: the described client area", d.numbers("client")[:2] == [form["width"], form["height"]], d.ask("client"))
    check("maximized start: at its place", d.numbers("rect", "form")[:2] == [form["left"], form["top"]], d.ask("rect", "form"))
    d.ask("close")
    check("maximized start: exit code 0 after WM_CLOSE", d.ask("exitcode") == "0", d.ask("exitcode"))


def focus_on(d, control):
    """A real click into a field, until the field has the focus: also a barrier that shows
    every earlier input has been handled."""
    click(*d.center(control))
    return wait_until(lambda: d.ask("focus") == str(control), 10)


def calculate(d, amount, cry, ore):
    for control, text in (EDIT1, amount), (EDIT2, cry), (EDIT3, ore):
        d.set_text(control, text)
    click(*d.center(BUTTON))


def press_ok(d, box, way):
    """Closes the box with its OK button, one of three ways a user (or the driver) would."""
    if way == 0:
        left, top, right, bottom = (int(v) for v in box["buttonrect"][0].split(","))
        click((left + right) // 2, (top + bottom) // 2)
    elif way == 1:
        key("Return")
    else:
        d.ask("boxok")
    d.ask("boxgone")


def check_box(d, name, message, way=0, whole=True):
    """The error box for one refused click: its words, its button, its place; then OK."""
    box = d.box()
    text = box.get("text", [""])[0]
    check(f"{name}: caption", box["caption"] == ["brywen"], repr(box["caption"]))
    if whole:
        check(f"{name}: text", text == message + ".", repr(text[:300]))
    else:
        # The box may break long runs into lines to fit the screen: the breaks are not letters.
        flat = text.replace("\r", "").replace("\n", "")
        check(f"{name}: text", flat == message + ".", repr(flat[:300]))
    check(f"{name}: one OK button", box.get("button") == ["OK"], repr(box.get("button")))
    check(f"{name}: stop icon", d.ask("boxicon") == "stop", d.ask("boxicon"))
    bl, bt, br, bb = (int(v) for v in box["rect"][0].split(","))
    wl, wt, wr, wb = (int(v) for v in box["work"][0].split(","))
    check(f"{name}: box inside the screen", wl <= bl and wt <= bt and br <= wr and bb <= wb, f"{box['rect']} in {box['work']}")
    press_ok(d, box, way)
    check(f"{name}: one box only", d.ask("boxes") == "0")


def test_tables(d):
    for name, amount, cry, ore, line in load_cases(os.path.join(CASES, "Calculate.tsv")):
        d.set_text(LABEL, "-")  # so that each row shows its own line, even the same as the last
        calculate(d, amount, cry, ore)
        # One batch at a time: a large count may take a while.
        wait_until(lambda: d.text(LABEL) != "-" or d.ask("boxes") != "0", 120)
        detail = repr(d.text(LABEL))
        if d.ask("boxes") != "0":
            detail = "a box: " + repr(d.box().get("text"))
            d.ask("boxok")
        check(f"calculate {name}", d.text(LABEL) == line, detail)
    # A line wider than the label is cut, not made room for.
    check_layout(d, 1, "after the widest line")
    for i, (name, amount, cry, ore, message) in enumerate(load_cases(os.path.join(CASES, "Refused.tsv"))):
        earlier = f"before {name}"
        d.set_text(LABEL, earlier)
        calculate(d, amount, cry, ore)
        check_box(d, f"refused {name}", message, way=i % 3)
        check(f"refused {name}: result line kept", d.text(LABEL) == earlier, repr(d.text(LABEL)))
    calculate(d, "100", "2", "1")
    check("usable after the boxes", wait_until(lambda: d.text(LABEL) == "5 Cry, 75 S.Ore"), d.text(LABEL))


def test_box_owned(d):
    """While a box is up, the form is disabled under it: a click on Calculate then brings no second
    box, neither at once nor once the first is closed."""
    d.set_text(LABEL, "before the box")
    calculate(d, "x", "2", "1")
    d.box()
    check("the box is the form's", d.ask("boxowner") == "form", d.ask("boxowner"))
    check("the form disabled under the box", d.ask("enabled") == "0", d.ask("enabled"))
    # Out of the way of the button, then a real click on it.
    _, top, right, _ = d.numbers("rect", "form")
    d.ask("movebox", right + 20, top)
    click(*d.center(BUTTON))
    time.sleep(1)  # no event to wait for: the click must do nothing
    check("a click on Calculate under the box: still one box", d.ask("boxes") == "1", d.ask("boxes"))
    d.ask("boxok")
    time.sleep(1)
    check("no second box once it is closed", d.ask("boxes") == "0", d.ask("boxes"))
    recover(d)
    check("the form enabled again", d.ask("enabled") == "1", d.ask("enabled"))
    check("the result line kept", d.text(LABEL) == "before the box", repr(d.text(LABEL)))


def test_long_texts(d):
    # Past 200 the box keeps both ends; 40,000 is past the 32,767 of a 16-bit length too.
    pattern = "".join(chr(ord("a") + i % 26) for i in range(40000))
    for name, text in (
        ("200 letters", "Ж" + "x" * 199),
        ("201 letters", "Ж" + "x" * 199 + "y"),
        ("40,000 letters", "Ж" + pattern[1:]),
    ):
        d.set_text(EDIT1, text)
        check(f"{name}: the field holds it all", d.text(EDIT1) == text, f"{len(d.text(EDIT1))} characters")
        d.set_text(EDIT2, "2")
        d.set_text(EDIT3, "1")
        click(*d.center(BUTTON))
        check_box(d, name, f"'{shown(text)}' is not a valid integer value", way=0, whole=False)
    calculate(d, "34", "2", "1")
    check("usable after the long texts", wait_until(lambda: d.text(LABEL) == "2 Cry, 30 S.Ore"), d.text(LABEL))


def test_keyboard(d):
    # The first focus is the window's, which the core hands to the first stop and selects.
    check("focus on Edit1 at start", d.ask("focus") == str(EDIT1), d.ask("focus"))
    check("the first focus selects all of Edit1", d.numbers("selection", EDIT1) == [0, len(d.text(EDIT1))],
          d.ask("selection", EDIT1))
    # A click puts the caret where it lands, here past the end: nothing selected.
    left, top, right, bottom = d.numbers("rect", EDIT2)
    click(right - 4, (top + bottom) // 2)
    wait_until(lambda: d.ask("focus") == str(EDIT2), 10)
    start, end = d.numbers("selection", EDIT2)
    check("a click places the caret", start == end == len(d.text(EDIT2)), f"{start},{end}")
    # Back from another window, the field is as it was left: the caret, nothing selected.
    d.ask("away")
    check("another window takes the focus", d.ask("focus") == "none", d.ask("focus"))
    d.ask("back")
    check("a return to the window gives Edit2 back",
          wait_until(lambda: d.ask("focus") == str(EDIT2), 10), d.ask("focus"))
    check("a return keeps the caret where it was", d.numbers("selection", EDIT2) == [end, end],
          d.ask("selection", EDIT2))
    # Tab walks the fields in order, back to the first, selecting each whole text.
    for control in EDIT3, EDIT1, EDIT2:
        key("Tab")
        moved = wait_until(lambda: d.ask("focus") == str(control), 10)
        check(f"Tab to {control}", moved, d.ask("focus"))
        length = len(d.text(control))
        check(f"Tab selects all of {control}", d.numbers("selection", control) == [0, length])
    # Typing replaces the selection a Tab made.
    key("Tab", "Tab")
    wait_until(lambda: d.ask("focus") == str(EDIT1), 10)
    xdotool("type", "--delay", "50", "34")
    check("typing replaces the selected text", wait_until(lambda: d.text(EDIT1) == "34", 10), repr(d.text(EDIT1)))


def test_nothing_else_calculates(d):
    d.set_text(EDIT1, "34")
    d.set_text(EDIT2, "2")
    d.set_text(EDIT3, "1")
    # Each row its own marker, and a box it brought up closed again: one fault fails its row alone.
    markers = []

    def before(what):
        markers.append(f"untouched by {what}")
        d.set_text(LABEL, markers[-1])

    def unchanged(what):
        check(f"{what}: result line kept", d.text(LABEL) == markers[-1], repr(d.text(LABEL)))
        boxes = d.ask("boxes")
        if not check(f"{what}: no box", boxes == "0", f"{boxes} boxes"):
            recover(d)
        check(f"{what}: window still there", d.ask("alive") == "1")

    before("Enter, Escape and Space")
    focus_on(d, EDIT1)
    for name in "Return", "KP_Enter", "Escape", "space":
        key(name)
    check("keys handled", focus_on(d, EDIT3))
    unchanged("Enter, Escape and Space")
    d.set_text(EDIT1, "34")

    x, y = d.center(BUTTON)
    before("right click on Calculate")
    click(x, y, 3)
    check("right click handled", focus_on(d, EDIT2))
    unchanged("right click on Calculate")

    # Pressed over the button, released away from it: the face shows pressed only while over it.
    face = d.numbers("rect", BUTTON)
    before("release away from Calculate")
    xdotool("mousemove", 5, 5)
    idle = grab(face)
    xdotool("mousemove", x, y, "mousedown", 1)
    check("pressed face while held", wait_until(lambda: grab(face) != idle, 10))
    check("focus stays in the field while held", d.ask("focus") == str(EDIT2), d.ask("focus"))
    xdotool("mousemove", 5, 5)
    check("raised face once away", wait_until(lambda: grab(face) == idle, 10))
    xdotool("mouseup", 1)
    check("release away handled", focus_on(d, EDIT1))
    unchanged("release away from Calculate")

    # A real click still calculates, and leaves the focus where it was.
    click(x, y)
    check("click calculates", wait_until(lambda: d.text(LABEL) == "2 Cry, 30 S.Ore"), d.text(LABEL))
    check("Calculate takes no focus", d.ask("focus") == str(EDIT1), d.ask("focus"))


def label_changes(d, kind="name"):
    """How many name changes ("name") or live region changes ("live") the label raised."""
    return d.ask("events").split().count(f"{LABEL}:{OBJID_CLIENT}:{CHILDID_SELF}:{kind}")


def msaa(d):
    """Role and name of each control's client object, by ID; then what Wine answers for windows
    of the hook's own: "button" and "static" the same way, "annotated" its HRESULT first."""
    records = {}
    for record in d.ask("msaa").split("\t"):
        key, _, rest = record.partition(" ")
        code = None
        if key == "annotated":
            code, _, rest = rest.partition(" ")
        role, _, name = rest.partition(" ")
        records[int(key) if key.isdigit() else key] = (int(role) if role.isdigit() else None, name, code)
    return records


def test_accessibility(d):
    # Screen readers hear of each new result line; a refused click leaves the line, and says nothing.
    d.set_text(LABEL, "-")
    d.ask("watch")
    calculate(d, "34", "2", "1")
    wait_until(lambda: d.text(LABEL) == "2 Cry, 30 S.Ore")
    check("a new result line raises a name change", wait_until(lambda: label_changes(d) >= 1), d.ask("events"))
    check("a new result line raises one live region change", wait_until(lambda: label_changes(d, "live") == 1), d.ask("events"))
    d.ask("watch")
    calculate(d, "x", "2", "1")
    d.box()
    d.ask("boxok")
    # The next line's event comes after any the refused click raised: the program has one thread.
    calculate(d, "100", "2", "1")
    wait_until(lambda: d.text(LABEL) == "5 Cry, 75 S.Ore" and label_changes(d) >= 1)
    check("a refused click raises no name change", label_changes(d) == 1, d.ask("events"))
    check("a refused click raises no live region change", label_changes(d, "live") == 1, d.ask("events"))
    # The label is a polite live region, where this Wine can tell: a static of the driver's own
    # set to Polite must read back so first.
    code, reference, label = d.ask("live", LABEL).split()
    if reference == "1":
        check("the result line is a polite live region", label == "1", label)
    else:
        skip("the result line is a polite live region", f"Wine does not keep UI Automation's LiveSetting (SetHwndProp: {code}, read {reference})")

    acc = msaa(d)
    names = {c: acc[c][1] for c in (LABEL, BUTTON)}
    check("MSAA names: the button's caption, the label's line", names == {LABEL: "5 Cry, 75 S.Ore", BUTTON: TEXTS[BUTTON]}, repr(names))
    roles = [acc[c][0] for c in (EDIT1, EDIT2, EDIT3)]
    check("MSAA: the fields are text", roles == [ROLE_SYSTEM_TEXT] * 3, repr(roles))
    for control, reference, role in (BUTTON, "button", ROLE_SYSTEM_PUSHBUTTON), (LABEL, "static", ROLE_SYSTEM_STATICTEXT):
        name = f"MSAA role of {control}"
        if acc[reference][0] == role:
            check(name, acc[control][0] == role, repr(acc[control]))
        else:
            skip(name, f"Wine gives a plain {reference} role {acc[reference][0]}, not {role}")
    code, annotated = acc["annotated"][2], acc["annotated"][1]
    names = [acc[c][1] for c in (EDIT1, EDIT2, EDIT3)]
    if annotated == "annotated":
        want = [FORM[n]["accessibleName"] for n in ("Edit1", "Edit2", "Edit3")]
        check("MSAA names of the fields", names == want, repr(names))
    else:
        skip("MSAA names of the fields", f"Wine does not implement the annotation (SetHwndPropStr: {code}, name read {annotated!r})")


def run_at(d, dpi):
    set_dpi(dpi)
    where = f"{dpi} dpi"
    app = App(d)
    try:
        app.find()
    except DriverError as error:
        check(f"{where}: the window comes up", False, str(error))
        app.kill()
        return
    sections = [lambda: check_start(d, app, where), lambda: check_layout(d, dpi // 96, where)]
    if dpi == 96:
        sections += [lambda: check_frame(d), lambda: test_first_click(d, where), lambda: test_keyboard(d)]
        sections += [lambda: test_nothing_else_calculates(d), lambda: test_tables(d), lambda: test_box_owned(d)]
        sections += [lambda: test_long_texts(d)]
        sections += [lambda: test_accessibility(d), lambda: test_density_change(d)]
    else:
        sections += [lambda: test_first_click(d, where)]
    for section in sections:
        try:
            section()
        except DriverError as error:
            check(f"{where}: driver", False, str(error))
            recover(d)
    code = app.close()
    check(f"{where}: exit code 0 after WM_CLOSE", code == 0, str(code))


def recover(d):
    """After a failed section: no box left over for the next one."""
    try:
        if d.ask("boxes") != "0":
            d.ask("boxok")
    except DriverError:
        pass


def test_first_click(d, where):
    click(*d.center(BUTTON))
    check(f"{where}: first click shows 0 Cry, 0 S.Ore", wait_until(lambda: d.text(LABEL) == "0 Cry, 0 S.Ore"), d.text(LABEL))


def test_failed_start(d):
    """A form that cannot be made: the box says why, captioned with the program's name, and the
    program ends with a non-zero exit code."""
    app = App(d, MISBOUND)
    name = os.path.splitext(os.path.basename(MISBOUND))[0]
    try:
        d.ask("findbox", escape(name))
    except DriverError as error:
        check("a failed start shows a box", False, str(error))
        app.kill()
        return
    box = d.box()
    check("a failed start: caption", box["caption"] == [name], repr(box["caption"]))
    check("a failed start: text", box.get("text") == ["Form1: no published handler SpeedButton1Clik for the OnClick of SpeedButton1."], repr(box.get("text")))
    check("a failed start: one OK button", box.get("button") == ["OK"], repr(box.get("button")))
    d.ask("boxok")
    try:
        code = app.process.wait(timeout=PATIENCE)
    except subprocess.TimeoutExpired:
        app.kill()
        code = None
    check("a failed start ends with exit code 1", code == 1, str(code))


def main():
    d = Driver()
    try:
        run_at(d, 96)
        run_at(d, 192)
        set_dpi(96)
        test_maximized_start(d)
        test_failed_start(d)
    finally:
        d.quit()
        set_dpi(96)
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
