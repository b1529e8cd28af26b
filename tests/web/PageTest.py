#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Drives the page in Debian's headless Chromium, served from 127.0.0.1, with real mouse, touch
# and key events through the DevTools protocol. The layout comes from the form compiler's facts
# table and the cases from the shared tables, as in the desktop tests. Each check reports on
# its own, on a clean page.
# Usage: PageTest.py --web build/web --facts Unit1.ui.tsv --cases tests/cases
#        PageTest.py ... --screenshots docs    (takes the README's pictures instead)
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import time
import traceback

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from checks import Checks, load_cases, load_facts  # noqa: E402
from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def read_facts(path):
    """The form's row, then the controls' rows in the description's order."""
    rows = list(load_facts(path).values())
    # The form's row comes first, and has no index.
    form = next(r for r in rows if r["index"] is None)
    return form, [r for r in rows if r["index"] is not None]


class Site:
    """A static server for one folder on 127.0.0.1, in a thread; stopped and started again
    on the same port to take the network away."""

    def __init__(self, folder, cache="no-cache"):
        self.folder, self.cache, self.port, self.requests = folder, cache, 0, []
        self.start()

    def start(self):
        site = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=site.folder, **kwargs)

            def end_headers(self):
                self.send_header("Cache-Control", site.cache)
                super().end_headers()

            def send_response(self, code, message=None):
                site.requests.append((self.path, code))
                super().send_response(code, message)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()

    @property
    def url(self):
        return f"http://127.0.0.1:{self.port}/"


class Page:
    def __init__(self, args):
        self.profile = tempfile.mkdtemp(prefix="brywen-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for arg in ["--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=800,600",
                    "--no-first-run", "--disable-extensions", "--disable-background-networking",
                    "--disable-component-update", "--disable-sync", "--disable-default-apps",
                    "--lang=en-US", "--user-data-dir=" + self.profile]:
            options.add_argument(arg)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.requests, self.console = [], []

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)

    def cdp(self, method, params=None):
        return self.driver.execute_cdp_cmd(method, params or {})

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, what, script, *args, timeout=10):
        end = time.monotonic() + timeout
        while True:
            value = self.js(script, *args)
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError(f"waited {timeout} s for {what}")
            time.sleep(0.02)

    def open(self, url):
        self.driver.get(url)
        self.wait("the form to take input", "return document.activeElement && document.activeElement.id === 'Edit1'")

    # The requests the test's pages made (not the browser's own, for its start page), and
    # the errors on the console so far.
    def logs(self):
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                params = message["params"]
                if params.get("documentURL", "").startswith("http://127.0.0.1:"):
                    self.requests.append((params["documentURL"], params["request"]["url"]))
        self.console += [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    # Where an element is, in CSS pixels of the viewport.
    def rect(self, id):
        return self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "return {x: r.x, y: r.y, w: r.width, h: r.height};", id)

    def centre(self, id):
        r = self.rect(id)
        return r["x"] + r["w"] / 2, r["y"] + r["h"] / 2

    def mouse(self, kind, x, y, button="left", buttons=0):
        self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button,
                                              "buttons": buttons, "clickCount": 1})

    def click_at(self, x, y, button="left"):
        mask = {"left": 1, "right": 2, "middle": 4}[button]
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, button, mask)
        self.mouse("mouseReleased", x, y, button, 0)

    def click(self, id, button="left"):
        self.click_at(*self.centre(id), button)

    def tap(self, id):
        x, y = self.centre(id)
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def key(self, key, code, vk, modifiers=0, text=None, commands=None):
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk, "modifiers": modifiers}
        if text:
            down["text"] = text
        if commands:
            down["commands"] = commands
        self.cdp("Input.dispatchKeyEvent", down)
        self.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                            "windowsVirtualKeyCode": vk, "modifiers": modifiers})

    def tab(self, back=False):
        self.key("Tab", "Tab", 9, 8 if back else 0)

    def select_all(self):
        self.key("a", "KeyA", 65, 2, commands=["selectAll"])

    # Clicks into the field, selects its text and types over it, as a user would.
    def fill(self, id, text):
        self.click(id)
        self.select_all()
        if text:
            self.cdp("Input.insertText", {"text": text})
        else:
            self.key("Delete", "Delete", 46)
        value = self.value(id)
        assert value == text, f"{id} holds {value!r}, not {text!r}"

    # Waits for the result line to read Line: the page may hand the click on in a task of its own.
    def line(self, line, why=None):
        end = time.monotonic() + 5
        while self.text("Label1") != line:
            assert time.monotonic() < end, why or f"Label1 shows {self.text('Label1')!r}, not {line!r}"
            time.sleep(0.01)

    # Label1 after a frame has passed: what should not change has had its chance to.
    def kept(self):
        self.frame()
        return self.text("Label1")

    def value(self, id):
        return self.js("return document.getElementById(arguments[0]).value", id)

    # What the control shows.
    def text(self, id):
        return self.js("return document.getElementById(arguments[0]).innerText", id)

    # Two frames: pointer moves are handed to the page with the next one.
    def frame(self):
        self.driver.execute_async_script("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")

    def focused(self):
        return self.js("return document.activeElement ? document.activeElement.id : null")

    def selection(self):
        return self.js("const e = document.activeElement; return [e.selectionStart, e.selectionEnd, e.value.length]")

    def box_open(self):
        return self.js("const d = document.querySelector('dialog'); return !!(d && d.open)")

    def wait_box(self):
        self.wait("the error box", "const d = document.querySelector('dialog'); return !!(d && d.open)")
        return self.js("""const d = document.querySelector('dialog');
            const t = document.getElementById(d.getAttribute('aria-describedby'));
            const c = document.getElementById(d.getAttribute('aria-labelledby'));
            const r = d.getBoundingClientRect(), icon = d.querySelector('svg');
            const ir = icon ? icon.getBoundingClientRect() : null;
            return {text: t.textContent, caption: c.textContent, role: d.getAttribute('role'),
                    focused: document.activeElement === d.querySelector('button'),
                    ok: [...d.querySelectorAll('button')].map((b) => b.textContent),
                    icon: ir ? [ir.width, ir.height] : null,
                    rect: [r.left, r.top, r.right, r.bottom],
                    fits: t.scrollWidth <= t.clientWidth,
                    viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight]};""")

    def close_box(self):
        self.click_at(*self.js("const r = document.querySelector('dialog button').getBoundingClientRect();"
                               "return [r.x + r.width / 2, r.y + r.height / 2];"))
        self.wait("the error box to close", "return !document.querySelector('dialog').open")


class Test:
    def __init__(self, args):
        self.args = args
        self.form, self.controls = read_facts(args.facts)
        self.calculate = load_cases(os.path.join(args.cases, "Calculate.tsv"))
        self.refused = load_cases(os.path.join(args.cases, "Refused.tsv"))
        self.font = -self.form["fontHeight"]
        self.checks = Checks()
        self.site = Site(args.web)
        self.page = Page(args)

    def check(self, name, body):
        """Each check on a fresh load of the page, so that one fault fails its check alone."""
        try:
            self.page.open(self.site.url)
            body()
            self.checks.check(name, True)
        except Exception as error:
            self.checks.check(name, False, str(error) or traceback.format_exc(limit=2))

    def named(self, prefix):
        return [c for c in self.controls if c["class"] == prefix]

    def run(self):
        p = self.page
        form = self.form

        def laid_out():
            assert p.driver.title == form["text"], f"title {p.driver.title!r}"
            size = p.js("const f = document.querySelector('main'); return [f.clientWidth, f.clientHeight]")
            assert size == [int(form["width"]), int(form["height"])], f"client area {size}"
            origin = p.js("const r = document.querySelector('main').getBoundingClientRect(); return [r.x, r.y]")
            for c in self.controls:
                r = p.rect(c["name"])
                got = [r["x"] - origin[0], r["y"] - origin[1], r["w"], r["h"]]
                want = [int(c[k]) for k in ("left", "top", "width", "height")]
                assert got == want, f"{c['name']} at {got}, not {want}"
                style = p.js("const s = getComputedStyle(document.getElementById(arguments[0]));"
                             "return s.fontSize;", c["name"])
                assert style == f"{self.font}px", f"{c['name']} font {style}"
            face = p.js("""return [getComputedStyle(document.getElementById('SpeedButton1')).backgroundColor,
                getComputedStyle(document.querySelector('main')).backgroundColor];""")
            assert face[0] == face[1], f"form colour {face[1]}, button face {face[0]}"

        def initial_texts():
            for c in self.controls:
                got = p.value(c["name"]) if c["class"] == "TEdit" else p.text(c["name"])
                assert got == c["text"], f"{c['name']} shows {got!r}, not {c['text']!r}"
            for c in self.named("TEdit"):
                attrs = p.js("""const e = document.getElementById(arguments[0]);
                    return [e.type, e.maxLength, e.inputMode, e.autocomplete, e.spellcheck, e.pattern];""", c["name"])
                assert attrs == ["text", -1, "", "off", False, ""], f"{c['name']}: {attrs}"

        self.check("the page shows the form as described", laid_out)
        self.check("the fields, the button and the line start with the described texts", initial_texts)

        for name, amount, cry, ore, line in self.calculate:
            def calculates(amount=amount, cry=cry, ore=ore, line=line):
                p.fill("Edit1", amount)
                p.fill("Edit2", cry)
                p.fill("Edit3", ore)
                p.click("SpeedButton1")
                p.line(line)
                time.sleep(0.05)
                assert not p.box_open(), "an error box came up"
            self.check(f"calculates: {name}", calculates)

        for name, amount, cry, ore, message in self.refused:
            def refuses(amount=amount, cry=cry, ore=ore, message=message):
                for id, text in (("Edit1", "100"), ("Edit2", "2"), ("Edit3", "1")):
                    p.fill(id, text)
                p.click("SpeedButton1")
                p.line("5 Cry, 75 S.Ore")
                p.fill("Edit1", amount)
                p.fill("Edit2", cry)
                p.fill("Edit3", ore)
                p.click("SpeedButton1")
                box = p.wait_box()
                assert box["text"].replace("\n", "") == message + ".", f"the box says {box['text']!r}"
                assert p.kept() == "5 Cry, 75 S.Ore", f"Label1 changed to {p.text('Label1')!r}"
                p.close_box()
            self.check(f"refuses: {name}", refuses)

        def tab_order():
            stops = sorted((c for c in self.controls if c["tab"] is not None), key=lambda c: c["tab"])
            names = [c["name"] for c in stops]
            start, end, length = p.selection()
            assert p.focused() == names[0] and (start, end) == (0, length), "the first field starts selected"
            for name in names[1:]:
                p.tab()
                assert p.focused() == name, f"Tab went to {p.focused()}, not {name}"
                start, end, length = p.selection()
                assert (start, end) == (0, length), f"{name} entered with {start}..{end} of {length} selected"
            for name in reversed(names[:-1]):
                p.tab(back=True)
                assert p.focused() == name, f"Shift+Tab went to {p.focused()}, not {name}"
                start, end, length = p.selection()
                assert (start, end) == (0, length), f"{name} entered with {start}..{end} of {length} selected"

        def caret_where_clicked():
            r = p.rect("Edit2")
            p.click_at(r["x"] + r["w"] - 4, r["y"] + r["h"] / 2)
            assert p.focused() == "Edit2" and p.selection() == [4, 4, 4], f"caret {p.selection()}"
            p.click_at(r["x"] + 3, r["y"] + r["h"] / 2)
            assert p.selection() == [0, 0, 4], f"caret {p.selection()}"

        def button_takes_no_focus():
            p.click("Edit2")
            p.click("SpeedButton1")
            p.line("0 Cry, 0 S.Ore")
            assert p.focused() == "Edit2", f"the focus went to {p.focused()}"
            p.js("document.getElementById('SpeedButton1').focus()")
            assert p.focused() == "Edit2", "the button took the focus when asked"
            assert p.js("return document.getElementById('SpeedButton1').tabIndex") < 0

        def press_semantics():
            x, y = p.centre("SpeedButton1")
            r = p.rect("SpeedButton1")
            outside = (x, r["y"] + r["h"] + 30)
            face = "return getComputedStyle(document.getElementById('SpeedButton1')).borderTopColor"
            raised = p.js(face)
            p.mouse("mouseMoved", x, y)
            p.mouse("mousePressed", x, y, "left", 1)
            held = p.js(face)
            assert held != raised, "no pressed face while held"
            p.mouse("mouseMoved", *outside, "left", 1)
            p.frame()
            assert p.js(face) == raised, "still pressed once the pointer left"
            p.mouse("mouseReleased", *outside, "left", 0)
            assert p.kept() == "Result", "fired on a release outside"
            p.mouse("mouseMoved", *outside)
            p.mouse("mousePressed", *outside, "left", 1)
            p.mouse("mouseMoved", x, y, "left", 1)
            p.mouse("mouseReleased", x, y, "left", 0)
            assert p.kept() == "Result", "fired on a press that began outside"
            p.mouse("mousePressed", x, y, "left", 1)
            p.mouse("mouseMoved", *outside, "left", 1)
            p.mouse("mouseMoved", x, y, "left", 1)
            p.frame()
            assert p.js(face) == held, "not pressed again on coming back"
            p.mouse("mouseReleased", x, y, "left", 0)
            p.line("0 Cry, 0 S.Ore", "no fire on a release over it")
            assert p.js(face) == raised, "still pressed after the release"

        def other_buttons_do_nothing():
            p.click("Edit3")
            for button in ("right", "middle"):
                p.click("SpeedButton1", button)
            time.sleep(0.05)
            assert p.kept() == "Result", f"Label1 shows {p.text('Label1')!r}"
            assert not p.box_open() and p.focused() == "Edit3"

        def touch_works_it():
            p.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
            try:
                p.click("Edit2")
                p.tap("SpeedButton1")
                p.line("0 Cry, 0 S.Ore", "no line after a tap")
                assert p.focused() == "Edit2", f"the tap moved the focus to {p.focused()}"
            finally:
                p.cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})

        def keys_calculate_nothing():
            for c in self.named("TEdit"):
                p.click(c["name"])
                before = p.value(c["name"])
                p.key("Enter", "Enter", 13, text="\r")
                p.key(" ", "Space", 32, text=" ")
                assert p.value(c["name"]) == before + " ", f"{c['name']} holds {p.value(c['name'])!r}"
            time.sleep(0.05)
            assert p.kept() == "Result" and not p.box_open()

        self.check("Tab walks the fields in order, each entered with its text selected", tab_order)
        self.check("a click puts the caret where it was clicked", caret_where_clicked)
        self.check("the button never takes the focus and is no tab stop", button_takes_no_focus)
        self.check("the button fires on a release over it after a press on it, pressed while held", press_semantics)
        self.check("right and middle clicks do nothing", other_buttons_do_nothing)
        self.check("a touch works the button, and the focus stays", touch_works_it)
        self.check("Enter and Space in the fields calculate nothing", keys_calculate_nothing)

        def long_line_cut_at_both_edges():
            for id, text in (("Edit1", "2147483647"), ("Edit2", "1"), ("Edit3", "0")):
                p.fill(id, text)
            p.click("SpeedButton1")
            p.line("2147483647 Cry, 32212254705 S.Ore")
            label = p.rect("Label1")
            line = p.js("const r = document.querySelector('#Label1 > span').getBoundingClientRect();"
                        "return {x: r.x, w: r.width, h: r.height};")
            assert line["w"] > label["w"], "the line fits: nothing to cut"
            assert abs((line["x"] + line["w"] / 2) - (label["x"] + label["w"] / 2)) < 1, "not centred"
            assert line["h"] <= label["h"] + 1, "wrapped"
            described = next(c for c in self.controls if c["name"] == "Label1")
            assert [label["w"], label["h"]] == [int(described["width"]), int(described["height"])], \
                f"Label1 is {label['w']} x {label['h']}"
            assert p.js("return getComputedStyle(document.getElementById('Label1')).overflowX") == "clip"

        self.check("a long line stays centred, cut at both edges, on one line", long_line_cut_at_both_edges)

        def error_box(close):
            def body():
                p.fill("Edit1", "<b>34</b>")
                p.click("Edit3")  # the focus is to come back here
                p.js("""window.boxAtPointerUp = null;
                    window.addEventListener('pointerup', () => {
                        const d = document.querySelector('dialog'); window.boxAtPointerUp = !!(d && d.open); });""")
                p.click("SpeedButton1")
                box = p.wait_box()
                assert p.js("return window.boxAtPointerUp") is False, "the box opened inside the click's event"
                assert box["caption"] == "brywen", f"caption {box['caption']!r}"
                assert box["role"] == "alertdialog"
                assert box["text"] == "'<b>34</b>' is not a valid integer value.", f"text {box['text']!r}"
                assert box["ok"] == ["OK"] and box["focused"], f"buttons {box['ok']}, OK focused: {box['focused']}"
                assert box["icon"] and min(box["icon"]) >= 16, f"stop icon {box['icon']}"
                assert p.js("return document.querySelector('dialog').matches(':modal')"), "not modal"
                assert p.kept() == "Result"
                close()
                p.wait("the box to close", "return !document.querySelector('dialog').open")
                assert p.focused() == "Edit3", f"the focus went back to {p.focused()}"
                p.fill("Edit1", "0")
                p.click("SpeedButton1")
                p.line("0 Cry, 0 S.Ore", "the form is not usable after the box")
            return body

        self.check("the error box: caption, icon, words, OK; OK closes it", error_box(p.close_box))
        self.check("the error box closes with Escape", error_box(lambda: p.key("Escape", "Escape", 27)))
        self.check("the error box closes with Enter", error_box(lambda: p.key("Enter", "Enter", 13, text="\r")))

        def million_paste():
            huge = "<" + "5" * 999998 + ">"
            p.cdp("Browser.grantPermissions", {"origin": self.site.url.rstrip("/"),
                                                "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
            p.click("Edit2")
            p.driver.set_script_timeout(10)
            p.driver.execute_async_script("navigator.clipboard.writeText(arguments[0]).then(arguments[1])", huge)
            p.select_all()
            p.key("v", "KeyV", 86, 2, commands=["paste"])
            length = p.js("return document.getElementById('Edit2').value.length")
            assert length == len(huge), f"Edit2 took {length} characters"
            p.click("SpeedButton1")
            box = p.wait_box()
            shown = "'<" + "5" * 99 + " … " + "5" * 99 + ">' is not a valid integer value."
            assert box["text"].replace("\n", "") == shown, f"the box says {box['text'][:80]!r}..."
            assert box["fits"], "a line of the box runs past its text's width"
            left, top, right, bottom = box["rect"]
            width, height = box["viewport"]
            assert left >= 0 and top >= 0 and right <= width and bottom <= height, f"box at {box['rect']}"
            assert p.kept() == "Result"
            p.close_box()

        self.check("a pasted million characters open the box at once, shortened, within the viewport", million_paste)

        def accessibility_tree():
            def tree():
                p.cdp("Accessibility.enable")
                nodes = p.cdp("Accessibility.getFullAXTree")["nodes"]
                return [n for n in nodes if not n.get("ignored")]

            def prop(node, name):
                return next((q["value"].get("value") for q in node.get("properties", []) if q["name"] == name), None)

            def role(node):
                return node.get("role", {}).get("value")

            def value(node, key):
                return node.get(key, {}).get("value")

            nodes = tree()
            boxes = {value(n, "name") for n in nodes if role(n) == "textbox"}
            want = {c["accessibleName"] for c in self.named("TEdit")}
            assert want <= boxes, f"text boxes named {boxes}"
            status = [n for n in nodes if prop(n, "live") == "polite"]
            assert status and role(status[0]) == "status", "no polite live region"
            button = next(n for n in nodes if role(n) == "button")
            assert value(button, "name") == "Calculate", f"button named {value(button, 'name')!r}"
            assert "mouse" in (value(button, "description") or "").lower(), "the button is not described as mouse-only"
            assert not prop(button, "focusable"), "the button is focusable"
            p.fill("Edit1", "x")
            p.click("SpeedButton1")
            box = p.wait_box()
            dialogs = [n for n in tree() if role(n) == "alertdialog"]
            assert dialogs, "no alert dialog"
            assert value(dialogs[0], "name") == "brywen", f"dialog named {value(dialogs[0], 'name')!r}"
            described = value(dialogs[0], "description")
            assert described == " ".join(box["text"].split()), f"described as {described!r}"
            assert prop(dialogs[0], "modal"), "the dialog is not modal"
            p.close_box()

        self.check("the accessibility tree names the fields, the live line and the alert", accessibility_tree)

        def phone():
            p.cdp("Emulation.setDeviceMetricsOverride", {"width": 360, "height": 740, "deviceScaleFactor": 2,
                                                         "mobile": True})
            p.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
            try:
                p.open(self.site.url)
                r = p.js("const r = document.querySelector('main').getBoundingClientRect();"
                         "return [r.width, r.height, document.documentElement.scrollWidth,"
                         "document.documentElement.clientWidth];")
                width, height, scroll, viewport = r
                assert 1.5 * int(form["width"]) <= width <= viewport, f"the form is {width} wide on {viewport}"
                ratio = (width / height) / (int(form["width"]) / int(form["height"]))
                assert abs(ratio - 1) < 0.02, f"proportions changed by {ratio}"
                assert scroll <= viewport, f"scrolls sideways: {scroll} > {viewport}"
                p.tap("Edit3")
                assert p.focused() == "Edit3", f"a tap on Edit3 focused {p.focused()}"
                keyboard = p.js("const e = document.getElementById('Edit3'); return [e.inputMode, e.type]")
                assert keyboard == ["", "text"], f"asks for another keyboard: {keyboard}"
                for text in ("$22", "-34", " 7"):
                    p.select_all()
                    p.cdp("Input.insertText", {"text": text})
                    assert p.value("Edit3") == text, f"Edit3 took {p.value('Edit3')!r} of {text!r}"
                p.tap("SpeedButton1")
                p.line("0 Cry, 0 S.Ore", "no line after a tap")
            finally:
                p.cdp("Emulation.clearDeviceMetricsOverride")
                p.cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})

        self.check("on a phone the form fills the width evenly, never scrolls sideways, takes taps", phone)

        def static_page():
            with open(os.path.join(self.args.web, "index.html"), encoding="utf-8") as f:
                html = f.read()
            assert "<script>" not in html and " style=" not in html and " on" not in html.replace(" one", "")
            policy = p.js("return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
            assert "script-src 'self' 'wasm-unsafe-eval'" in policy and "'unsafe-inline'" not in policy, policy
            # What the policy refuses is logged as an error: these are the test's own.
            p.logs()
            p.js("""window.refused = []; window.ran = [];
                document.addEventListener('securitypolicyviolation', (e) => refused.push(e.violatedDirective));
                setTimeout("ran.push('eval')", 0);
                const inline = document.createElement('script'); inline.textContent = "ran.push('inline')";
                document.head.appendChild(inline);
                const style = document.createElement('div'); style.setAttribute('style', 'color: red');
                document.body.appendChild(style); ran.push(style.style.color);""")
            p.frame()
            ran, refused = p.js("return [window.ran, window.refused]")
            assert ran == [""], f"ran despite the policy: {ran}"
            assert len(refused) == 3, f"refused {refused}"
            p.driver.get_log("browser")
            manifest = p.driver.execute_async_script(
                "fetch('manifest.webmanifest').then((r) => r.json()).then(arguments[0])")
            assert manifest["name"] == form["text"] and manifest["short_name"] == "brywen", manifest
            sizes = p.driver.execute_async_script("""const done = arguments[1];
                Promise.all(arguments[0].map((i) => new Promise((ok) => {
                    const img = new Image(); img.onload = () => ok([i.sizes, i.purpose, img.naturalWidth + 'x' + img.naturalHeight]);
                    img.onerror = () => ok([i.sizes, i.purpose, 'none']); img.src = i.src; }))).then(done);""",
                manifest["icons"])
            assert [s[0] == s[2] for s in sizes] == [True] * len(sizes), sizes
            assert {"192x192", "512x512"} <= {s[0] for s in sizes} and "maskable" in {s[1] for s in sizes}, sizes

        self.check("the policy allows only the page's scripts and wasm; the manifest and its icons", static_page)

        def offline():
            p.driver.set_script_timeout(20)
            p.driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
            p.wait("the service worker to control the page", "return !!navigator.serviceWorker.controller")
            manifest = p.cdp("Page.getAppManifest")
            assert not manifest.get("errors"), f"manifest: {manifest['errors']}"
            errors = p.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
            assert not errors, f"not installable: {errors}"
            self.site.stop()
            try:
                p.open(self.site.url)
                p.fill("Edit1", "100")
                p.fill("Edit2", "2")
                p.fill("Edit3", "1")
                p.click("SpeedButton1")
                p.line("5 Cry, 75 S.Ore")
            finally:
                self.site.start()

        self.check("the page is installable, and after one visit works with the network off", offline)

        def new_version():
            folder = tempfile.mkdtemp(prefix="brywen-deploy-")
            other = None
            try:
                shutil.copytree(self.args.web, folder, dirs_exist_ok=True)
                other = Site(folder)
                p.open(other.url)
                p.driver.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
                keys = "caches.keys().then(arguments[arguments.length - 1])"
                before = p.driver.execute_async_script(keys)
                assert len(before) == 1, f"caches {before}"
                # A deploy: another stylesheet, and the worker the build would write for it.
                with open(os.path.join(folder, "brywen.css"), "a", encoding="utf-8") as f:
                    f.write("\n/* next */\n")
                with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
                    worker = f.read()
                version = before[0].rsplit(" ", 1)[1]
                with open(os.path.join(folder, "sw.js"), "w", encoding="utf-8") as f:
                    f.write(worker.replace(version, version + "-next"))
                # The browser looks for a new worker a little after a navigation.
                end = time.monotonic() + 30
                while p.driver.execute_async_script(keys) != [before[0] + "-next"]:
                    assert time.monotonic() < end, f"caches {p.driver.execute_async_script(keys)}"
                    p.open(other.url)
                    time.sleep(3)
                css = p.driver.execute_async_script("fetch('brywen.css').then((r) => r.text()).then(arguments[0])")
                assert "/* next */" in css, "the old stylesheet is still served"
            finally:
                if other:
                    other.stop()
                shutil.rmtree(folder, ignore_errors=True)

        self.check("a new deploy brings a new worker, which drops the old cache", new_version)

        def nothing_stored():
            p.fill("Edit1", "1")
            p.click("SpeedButton1")
            state = p.driver.execute_async_script("""const done = arguments[0];
                indexedDB.databases().then((dbs) => done([document.cookie, localStorage.length,
                    sessionStorage.length, dbs.length]));""")
            assert state == ["", 0, 0, 0], f"cookie, localStorage, sessionStorage, IndexedDB: {state}"
            usage = p.cdp("Storage.getUsageAndQuota", {"origin": self.site.url.rstrip("/")})["usageBreakdown"]
            kept = {u["storageType"] for u in usage if u["usage"] > 0}
            assert kept <= {"service_workers", "cache_storage"}, f"stored: {kept}"
            cookies = p.cdp("Network.getCookies", {"urls": [self.site.url]})["cookies"]
            assert not cookies, cookies

        self.check("nothing is stored besides the worker's cache", nothing_stored)

        def stays_on_its_origin():
            p.logs()
            origin = lambda url: "/".join(url.split("/")[:3])
            away = [url for page, url in p.requests if origin(url) != origin(page)]
            assert len(p.requests) > 10 and not away, f"requests elsewhere: {away[:5]}"
            assert not p.console, f"console errors: {[e['message'][:200] for e in p.console[:5]]}"

        self.check("no request leaves the page's origin, and nothing is refused or fails", stays_on_its_origin)

    def screenshots(self, folder):
        p = self.page

        # The element and a margin around it, within the viewport.
        def shot(name, element):
            clip = p.js("""const r = arguments[0].getBoundingClientRect(), m = 12;
                const x = Math.max(0, r.left - m), y = Math.max(0, r.top - m);
                return {x: x, y: y, width: Math.min(document.documentElement.clientWidth, r.right + m) - x,
                        height: Math.min(innerHeight, r.bottom + m) - y, scale: 1};""", element)
            data = p.cdp("Page.captureScreenshot", {"format": "png", "clip": clip})["data"]
            with open(os.path.join(folder, name), "wb") as f:
                f.write(base64.b64decode(data))
            print(f"{folder}/{name}")

        def calculated():
            p.open(self.site.url)
            for id, text in (("Edit1", "100"), ("Edit2", "2"), ("Edit3", "1")):
                p.fill(id, text)
            p.click("SpeedButton1")
            p.click("Edit1")

        main = "return document.querySelector('main')"
        for ratio, name in ((1, "web.png"), (2, "web@2x.png")):
            p.cdp("Emulation.setDeviceMetricsOverride", {"width": 480, "height": 320, "deviceScaleFactor": ratio,
                                                         "mobile": False})
            calculated()
            shot(name, p.js(main))
        p.cdp("Emulation.setDeviceMetricsOverride", {"width": 480, "height": 320, "deviceScaleFactor": 1,
                                                     "mobile": False})
        p.open(self.site.url)
        p.fill("Edit2", "28 20")
        p.click("SpeedButton1")
        p.wait_box()
        shot("web-error.png", p.js("return document.querySelector('dialog')"))
        p.cdp("Emulation.setDeviceMetricsOverride", {"width": 360, "height": 740, "deviceScaleFactor": 2,
                                                     "mobile": True})
        p.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
        calculated()
        shot("web-phone.png", p.js(main))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--facts", required=True)
    parser.add_argument("--cases", required=True)
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    test = Test(args)
    try:
        if args.screenshots:
            test.screenshots(args.screenshots)
            return 0
        test.run()
    finally:
        test.page.quit()
        test.site.stop()
    return test.checks.summary() if test.checks.passed else 1


if __name__ == "__main__":
    sys.exit(main())
