#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# Drives the page, served from 127.0.0.1, in one engine: Chromium, Firefox ESR or WebKitGTK
# (Browsers.py), with real pointer, touch and key input as W3C actions. The layout comes from
# the form compiler's facts table and the cases from the shared tables, as in the desktop
# tests; the shared input table's web rows are read against the calls the page makes of the
# core (window.brywen.trace), on the running program and on the early script. Each check reports on its own, on a clean page; what an engine cannot do is skipped
# with the reason.
# Usage: PageTest.py --engine chromium --web build/web --facts Unit1.ui.tsv --cases tests/cases
#        PageTest.py ... --screenshots docs    (takes the README's pictures instead, in Chromium)
import argparse
import base64
import hashlib
import os
import re
import shutil
import struct
import sys
import tempfile
import time
import traceback
import zlib

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "lib"))
from checks import Checks, load_cases, load_facts  # noqa: E402
from Browsers import ENGINES, Site, launch  # noqa: E402,F401

# The form's face and the button's text, the same in every engine and under every system
# theme: the shades the desktop program's button face and text have on Windows.
FACE, BUTTON_TEXT = "rgb(240, 240, 240)", "rgb(0, 0, 0)"
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]
KEYS = {"Tab": "\ue004", "Enter": "\ue006", "Escape": "\ue00c", "Delete": "\ue017", "Shift": "\ue008",
        "Control": "\ue009", "Space": " "}
BUTTONS = {"left": 0, "middle": 1, "right": 2}
WEBKIT_FIELD_LIMIT = 524288


def read_facts(path):
    """The form's row, then the controls' rows in the description's order."""
    rows = list(load_facts(path).values())
    # The form's row comes first, and has no index.
    form = next(r for r in rows if r["index"] is None)
    return form, [r for r in rows if r["index"] is not None]


def load_input(path, backend="web"):
    """The shared input table's rows for one back-end: name, native events, the core's calls."""
    rows = []
    with open(path, encoding="utf-8") as table:
        for line in table.read().split("\n"):
            if line and not line.startswith("#"):
                name, backends, native, core = line.split("\t")
                if backend in backends.split():
                    split = lambda cell: [] if cell == "-" else [e.strip() for e in cell.split(",")]  # noqa: E731
                    rows.append((name, split(native), split(core)))
    return rows


def png_pixels(data):
    """The rows of an 8-bit RGB or RGBA PNG (as the engines' screenshots are): [[(r, g, b)]]."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks, head = 8, b"", None
    while at < len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks += body
        at += 12 + n
    width, height, depth, colour, _, _, interlace = head
    assert depth == 8 and colour in (2, 6) and not interlace, head
    size = 3 if colour == 2 else 4
    raw, rows, previous = zlib.decompress(chunks), [], bytearray(width * size)
    stride = width * size + 1
    for y in range(height):
        kind, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for i in range(len(line)):
            a = line[i - size] if i >= size else 0
            b = previous[i]
            c = previous[i - size] if i >= size else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * size:x * size + 3]) for x in range(width)])
        previous = line
    return rows


def contrast(a, b):
    """WCAG's contrast ratio of two sRGB colours."""
    def luminance(rgb):
        c = [v / 255 for v in rgb]
        c = [v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4 for v in c]
        return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class Page:
    """The page in one engine, through what every engine can do."""

    def __init__(self, engine="chromium", **options):
        self.e = launch(engine, **options)
        self.engine = engine
        self.console, self.requests = [], []
        self.at, self.held = (0, 0), 0

    def quit(self):
        self.e.quit()

    def js(self, script, *args):
        return self.e.js(script, *args)

    def js_async(self, script, *args, timeout=10):
        return self.e.js_async(script, *args, timeout=timeout)

    def navigate(self, url):
        self.e.navigate(url)

    def wait(self, what, script, *args, timeout=10):
        end = time.monotonic() + timeout
        while True:
            value = self.js(script, *args)
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError(f"waited {timeout} s for {what}")
            time.sleep(0.02)

    # A new load with no button or key held from the last.
    def load(self, url):
        self.e.release()
        self.held = 0
        self.navigate(url)

    def load_early(self, web):
        """The page from a server of its own that holds its wasm back, loaded until its form,
        still without its program, has the focus in Edit1. Returns the server: release it to
        let the program come, stop it when done."""
        slow = Site(web)
        slow.hold("/brywen.wasm")
        try:
            self.load(slow.url)
            self.wait("the form before its program", "return document.activeElement &&"
                      " document.activeElement.id === 'Edit1' && !!window.brywen.early")
        except BaseException:
            slow.stop()
            raise
        return slow

    def open(self, url):
        self.load(url)
        # The form takes input before its program arrives; the checks start once it runs.
        self.wait("the form to take input", "return document.activeElement && document.activeElement.id === 'Edit1'"
                  " && window.brywen.early === null")

    def logs(self):
        """Collects what reached the console and what the page asked for, where the engine tells."""
        if hasattr(self.e, "requests"):
            self.requests += self.e.requests()
        seen = self.e.console()
        if seen is not None:
            self.console += seen

    # Where an element is, in CSS pixels of the viewport.
    def rect(self, id):
        return self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "return {x: r.x, y: r.y, w: r.width, h: r.height};", id)

    def centre(self, id):
        r = self.rect(id)
        return r["x"] + r["w"] / 2, r["y"] + r["h"] / 2

    def pointer(self, actions, kind="mouse"):
        self.e.perform([{"type": "pointer", "id": kind, "parameters": {"pointerType": kind}, "actions": actions}])

    @staticmethod
    def to(x, y):
        return {"type": "pointerMove", "x": int(x), "y": int(y), "origin": "viewport", "duration": 0}

    # Chromium's driver moves the mouse with no button named, even while one is held, and
    # Chromium then takes a pointer capture away: there the mouse goes through the DevTools
    # protocol, as a real one moves.
    def mouse(self, kind, button="none"):
        mask = {"left": 1, "right": 2, "middle": 4}
        if kind == "mousePressed":
            self.held |= mask[button]
        elif kind == "mouseReleased":
            self.held &= ~mask[button]
        elif self.held:
            button = next(name for name, bit in mask.items() if self.held & bit)
        self.e.cdp("Input.dispatchMouseEvent", {"type": kind, "x": self.at[0], "y": self.at[1], "button": button,
                                                "buttons": self.held, "clickCount": 1})

    def move(self, x, y):
        if self.engine == "chromium":
            self.at = (x, y)
            self.mouse("mouseMoved")
        else:
            self.pointer([self.to(x, y)])

    def down(self, button="left"):
        if self.engine == "chromium":
            self.mouse("mousePressed", button)
        else:
            self.pointer([{"type": "pointerDown", "button": BUTTONS[button]}])

    def up(self, button="left"):
        if self.engine == "chromium":
            self.mouse("mouseReleased", button)
        else:
            self.pointer([{"type": "pointerUp", "button": BUTTONS[button]}])

    def click_at(self, x, y, button="left"):
        if self.engine == "chromium":
            self.move(x, y)
            self.down(button)
            self.up(button)
        elif button != "left" and hasattr(self.e, "xclick"):
            self.e.xclick(x, y, button)
        else:
            self.pointer([self.to(x, y), {"type": "pointerDown", "button": BUTTONS[button]},
                          {"type": "pointerUp", "button": BUTTONS[button]}])

    def click(self, id, button="left"):
        self.click_at(*self.centre(id), button)

    def tap(self, id):
        self.tap_at(*self.centre(id))

    def tap_at(self, x, y):
        self.pointer([self.to(x, y), {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}],
                     "touch")

    def key(self, name, *modifiers):
        value = KEYS.get(name, name)
        held = [KEYS[m] for m in modifiers]
        actions = ([{"type": "keyDown", "value": m} for m in held] + [{"type": "keyDown", "value": value},
                   {"type": "keyUp", "value": value}] + [{"type": "keyUp", "value": m} for m in reversed(held)])
        self.e.perform([{"type": "key", "id": "keyboard", "actions": actions}])

    def type(self, text):
        actions = []
        for c in text:
            actions += [{"type": "keyDown", "value": c}, {"type": "keyUp", "value": c}]
        self.e.perform([{"type": "key", "id": "keyboard", "actions": actions}])

    def tab(self, back=False):
        self.key("Tab", *(["Shift"] if back else []))

    def select_all(self):
        self.key("a", "Control")

    # Clicks into the field, selects its text and types over it, as a user would.
    def fill(self, id, text):
        self.click(id)
        self.select_all()
        if text:
            self.type(text)
        else:
            self.key("Delete")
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

    # What the control shows (WebKit ends a flex box's text with a line break).
    def text(self, id):
        return self.js("return document.getElementById(arguments[0]).innerText.replace(/\\n$/, '')", id)

    # Two frames: pointer moves are handed to the page with the next one.
    def frame(self):
        self.js_async("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")

    def focused(self):
        return self.js("return document.activeElement ? document.activeElement.id : null")

    def selection(self):
        return self.js("const e = document.activeElement; return [e.selectionStart, e.selectionEnd, e.value.length]")

    def box_open(self):
        return self.js("const d = document.querySelector('dialog'); return !!(d && d.open)")

    def wait_box(self):
        self.wait("the error box", "const d = document.querySelector('dialog'); return !!(d && d.open)")
        return self.js("""const d = document.querySelector('dialog');
            const t = document.getElementById('brywen-box-text');
            const c = document.getElementById(d.getAttribute('aria-labelledby'));
            const r = d.getBoundingClientRect(), icon = d.querySelector('svg');
            const ir = icon ? icon.getBoundingClientRect() : null;
            const ok = d.querySelector('button').getBoundingClientRect();
            return {text: t.textContent, caption: c.textContent, role: d.getAttribute('role'),
                    focused: document.activeElement === d.querySelector('button'),
                    ok: [...d.querySelectorAll('button')].map((b) => b.textContent),
                    icon: ir ? [ir.width, ir.height] : null, okSize: [ok.width, ok.height],
                    rect: [r.left, r.top, r.right, r.bottom],
                    fits: t.scrollWidth <= t.clientWidth,
                    viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight]};""")

    def close_box(self):
        self.click_at(*self.js("const r = document.querySelector('dialog button').getBoundingClientRect();"
                               "return [r.x + r.width / 2, r.y + r.height / 2];"))
        self.wait("the error box to close", "return !document.querySelector('dialog').open")

    # The clipboard written from within a real click on the field, which every engine takes
    # as the user's doing; the text made in the page.
    def click_copying(self, id, expression):
        self.js("""window.copied = null;
            addEventListener('mousedown', () => navigator.clipboard.writeText(eval(arguments[0]))
                .then(() => { window.copied = true; }, (e) => { window.copied = String(e); }),
                {capture: true, once: true});""".replace("eval(arguments[0])", expression))
        self.click(id)
        copied = self.wait("the clipboard", "return window.copied")
        assert copied is True, f"the clipboard refused: {copied}"


class Test:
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

    def chosen(self, name):
        return not self.args.only or any(part in name for part in self.args.only)

    def check(self, name, body, reopen=True):
        """Each check on a fresh load of the page, so that one fault fails its check alone."""
        if not self.chosen(name):
            return
        try:
            if reopen:
                self.page.open(self.site.url)
            body()
            self.checks.check(name, True)
        except Exception as error:
            self.checks.check(name, False, str(error) or traceback.format_exc(limit=2))

    def skip(self, name, why):
        if self.chosen(name):
            self.checks.skip(name, f"{self.engine}: {why}")

    def only(self, engines, name, body, why, reopen=True):
        if self.engine in engines:
            self.check(name, body, reopen)
        else:
            self.skip(name, why)

    def named(self, prefix):
        return [c for c in self.controls if c["class"] == prefix]

    def control(self, name):
        return next(c for c in self.controls if c["name"] == name)

    def run(self):
        p = self.page
        form = self.form
        e = p.e
        chromium = ("chromium",)
        no_cdp = "the DevTools protocol is Chromium's"

        def first_visit():
            # Its own origin: nothing cached for it yet, no worker.
            folder = tempfile.mkdtemp(prefix="brywen-visit-")
            shutil.copytree(self.args.web, folder, dirs_exist_ok=True)
            # A document of the origin without the page's script (its icon named: none asked).
            with open(os.path.join(folder, "blank.html"), "w", encoding="utf-8") as f:
                f.write('<!DOCTYPE html><title>blank</title><link rel="icon" href="icon-192.png">\n')
            fresh = Site(folder)
            try:
                # A version before left a copy that is not this build's: the worker, which
                # looks there first, must not take it.
                p.navigate(fresh.url + "blank.html")
                p.js_async("""const done = arguments[0];
                    caches.open('brywen ' + new URL('./', location.href).href + ' 0-before')
                        .then((c) => c.put('brywen.wasm', new Response('not this build'))).then(() => done());""")
                p.open(fresh.url)
                p.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=20)
                p.wait("the service worker to control the page", "return !!navigator.serviceWorker.controller")
                p.frame()
                wasm = [code for path, code in fresh.requests if path.split("?")[0] == "/brywen.wasm"]
                assert wasm.count(200) == 1, f"brywen.wasm sent {wasm.count(200)} times whole ({wasm})"
                assert len(wasm) == 1, f"brywen.wasm asked for {len(wasm)} times: {wasm}"
                kept = p.js_async("""const done = arguments[0];
                    caches.keys().then((names) => Promise.all(names.map((name) => caches.open(name)
                        .then((c) => c.match('brywen.wasm')).then((r) => r ? r.arrayBuffer() : new ArrayBuffer(0))
                        .then((b) => crypto.subtle.digest('SHA-256', b))
                        .then((d) => Array.from(new Uint8Array(d), (x) => x.toString(16).padStart(2, '0')).join('')))))
                        .then(done);""")
                with open(os.path.join(self.args.web, "brywen.wasm"), "rb") as f:
                    build = hashlib.sha256(f.read()).hexdigest()
                assert kept == [build], f"the caches' brywen.wasm: {kept}, the build's {build}"
            finally:
                fresh.stop()
                shutil.rmtree(folder, ignore_errors=True)

        self.check("a first visit fetches the wasm once", first_visit, reopen=False)

        # A copy of the page as built, but for one change to its index.html, in a folder of
        # its own for the caller to remove.
        def edited_page(pattern, replacement, missing):
            folder = tempfile.mkdtemp(prefix="brywen-page-")
            shutil.copytree(self.args.web, folder, dirs_exist_ok=True)
            index = os.path.join(folder, "index.html")
            with open(index, encoding="utf-8") as f:
                html, made = re.subn(pattern, replacement, f.read())
            assert made == 1, missing
            with open(index, "w", encoding="utf-8") as f:
                f.write(html)
            return folder

        # The program adopts the form the page was built with: a page built without one of
        # its elements is refused, with the box, as a form the back-end can't draw.
        def built_without_a_control():
            field = self.named("TEdit")[-1]["name"]
            folder = edited_page(rf'<input id="{field}"[^>]*>\n', "", f"no {field} in the page")
            lacking = Site(folder)
            try:
                p.load(lacking.url)
                box = p.wait_box()
                want = f"{self.form['name']}: the back-end has no peer for {field}."
                assert box["text"] == want, f"the box says {box['text']!r}, not {want!r}"
            finally:
                lacking.stop()
                shutil.rmtree(folder, ignore_errors=True)

        self.check("a page built without a control is refused", built_without_a_control, reopen=False)

        # The form takes input before its program arrives: the first field focused with its
        # text selected, typing, a press on the button with its face down; the click is
        # answered once the program is there, with what was typed.
        def before_the_program():
            slow = p.load_early(self.args.web)
            try:
                assert p.selection() == [0, 1, 1], f"Edit1's selection {p.selection()}"
                p.type("69450")
                assert p.value("Edit1") == "69450", f"Edit1 holds {p.value('Edit1')!r}"
                p.move(*p.centre("SpeedButton1"))
                p.down()
                p.frame()
                down = p.js("return document.getElementById('SpeedButton1').classList.contains('brywen-down')")
                p.up()
                p.frame()
                assert down, "the face is not pressed while the button is held"
                assert p.text("Label1") == self.control("Label1")["text"], "a line before the program"
                assert p.js("return !!window.brywen.early"), "the program came before the wasm"
                slow.release()
                p.line("10 Cry, 150 S.Ore", "the early click was not answered")
                assert p.kept() == "10 Cry, 150 S.Ore"
                assert p.focused() == "Edit1", f"the focus went to {p.focused()!r}"
            finally:
                slow.stop()

        self.check("before its program the form takes typing and a click, answered once it comes",
                   before_the_program, reopen=False)

        # Before its program the window's first entry goes to the form's first tab stop as the
        # page names it, not to the first field in the page: here the last one.
        def first_stop_before_the_program():
            field = self.named("TEdit")[-1]["name"]
            folder = edited_page(r'data-first-stop="[^"]*"', f'data-first-stop="{field}"',
                                 "the page names no first stop")
            slow = Site(folder)
            slow.hold("/brywen.wasm")
            try:
                p.load(slow.url)
                p.wait(f"{field} to have the focus before the program",
                       "return document.activeElement && document.activeElement.id === arguments[0]"
                       " && !!window.brywen.early", field)
                assert p.selection()[:2] == [0, len(p.value(field))], f"{field}'s selection {p.selection()}"
            finally:
                slow.stop()
                shutil.rmtree(folder, ignore_errors=True)

        self.check("before its program the focus goes to the first tab stop the page names",
                   first_stop_before_the_program, reopen=False)

        def laid_out():
            assert p.e.title() == form["text"], f"title {p.e.title()!r}"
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

        def colours():
            got = p.js("""const b = getComputedStyle(document.getElementById('SpeedButton1'));
                return [getComputedStyle(document.querySelector('main')).backgroundColor, b.backgroundColor, b.color];""")
            assert got == [FACE, FACE, BUTTON_TEXT], f"form, button face and text: {got}, not {[FACE, FACE, BUTTON_TEXT]}"

        def initial_texts():
            for c in self.controls:
                got = p.value(c["name"]) if c["class"] == "TEdit" else p.text(c["name"])
                assert got == c["text"], f"{c['name']} shows {got!r}, not {c['text']!r}"
            for c in self.named("TEdit"):
                attrs = p.js("""const e = document.getElementById(arguments[0]);
                    return [e.type, e.maxLength, e.inputMode, e.autocomplete, e.spellcheck, e.pattern];""", c["name"])
                assert attrs == ["text", -1, "", "off", False, ""], f"{c['name']}: {attrs}"

        def described():
            text = p.js("const m = document.querySelector('meta[name=description]'); return m ? m.content : null")
            assert text and len(text.split()) >= 3, f"meta description {text!r}"

        self.check("the page shows the form as described", laid_out)
        self.check("the form and its button have fixed colours, the same in every engine", colours)
        self.check("the fields, the button and the line start with the described texts", initial_texts)
        self.check("the page describes itself in a meta description", described)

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

        stops = [c["name"] for c in sorted((c for c in self.controls if c["tab"] is not None), key=lambda c: c["tab"])]

        def tab_order():
            start, end, length = p.selection()
            assert p.focused() == stops[0] and (start, end) == (0, length), "the first field starts selected"
            for name in stops[1:]:
                p.tab()
                assert p.focused() == name, f"Tab went to {p.focused()}, not {name}"
                start, end, length = p.selection()
                assert (start, end) == (0, length), f"{name} entered with {start}..{end} of {length} selected"
            for name in reversed(stops[:-1]):
                p.tab(back=True)
                assert p.focused() == name, f"Shift+Tab went to {p.focused()}, not {name}"
                start, end, length = p.selection()
                assert (start, end) == (0, length), f"{name} entered with {start}..{end} of {length} selected"

        # Every engine selects a field's whole text when Tab brings the focus to it. Here the
        # test takes Tab's move over (the key still reaches the page) and moves the focus with
        # a plain focus(), which leaves the caret where it was: only the page can select.
        def page_selects_on_tab():
            p.js("""window.plainTab = (e) => {
                    if (e.key !== 'Tab') return;
                    e.preventDefault();
                    const stops = [...document.querySelectorAll('input')].filter((i) => i.tabIndex >= 0)
                        .sort((a, b) => (a.tabIndex || 1e9) - (b.tabIndex || 1e9));
                    const at = stops.indexOf(document.activeElement), next = stops[at + (e.shiftKey ? -1 : 1)];
                    if (next) setTimeout(() => next.focus(), 0);
                };
                addEventListener('keydown', plainTab, true);
                for (const i of document.querySelectorAll('input')) i.setSelectionRange(0, 0);
                const probe = document.createElement('input');
                probe.value = 'probe'; probe.id = 'probe'; document.body.appendChild(probe);
                probe.setSelectionRange(1, 1);""")
            p.js("document.getElementById('probe').focus()")
            plain = p.js("const e = document.activeElement; return [e.id, e.selectionStart, e.selectionEnd]")
            p.js("document.getElementById('probe').remove()")
            p.click(stops[0])
            assert plain == ["probe", 1, 1], f"a plain focus() itself selects here: {plain}"
            for name in stops[1:]:
                p.tab()
                p.wait(f"the focus on {name}", "return document.activeElement.id === arguments[0]", name)
                start, end, length = p.selection()
                assert (start, end) == (0, length), f"{name} entered by Tab with {start}..{end} of {length} selected"
            p.js("removeEventListener('keydown', plainTab, true)")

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
            p.move(x, y)
            p.down()
            held = p.js(face)
            assert held != raised, "no pressed face while held"
            p.move(*outside)
            p.frame()
            assert p.js(face) == raised, "still pressed once the pointer left"
            p.up()
            assert p.kept() == "Result", "fired on a release outside"
            p.move(*outside)
            p.down()
            p.move(x, y)
            p.up()
            assert p.kept() == "Result", "fired on a press that began outside"
            p.down()
            p.move(*outside)
            p.move(x, y)
            p.frame()
            assert p.js(face) == held, "not pressed again on coming back"
            p.up()
            p.line("0 Cry, 0 S.Ore", "no fire on a release over it")
            assert p.js(face) == raised, "still pressed after the release"

        def other_buttons_do_nothing():
            p.click("Edit3")
            for button in ("right", "middle"):
                p.click("SpeedButton1", button)
            time.sleep(0.05)
            assert p.kept() == "Result", f"Label1 shows {p.text('Label1')!r}"
            assert not p.box_open() and p.focused() == "Edit3"
            # And a left click after them still works the button.
            p.click("SpeedButton1")
            p.line("0 Cry, 0 S.Ore", "no line from a left click after the others")

        def touch_works_it():
            p.click("Edit2")
            p.tap("SpeedButton1")
            p.line("0 Cry, 0 S.Ore", "no line after a tap")
            assert p.focused() == "Edit2", f"the tap moved the focus to {p.focused()}"

        def keys_calculate_nothing():
            for c in self.named("TEdit"):
                p.click(c["name"])
                before = p.value(c["name"])
                p.key("Enter")
                p.key("Space")
                assert p.value(c["name"]) == before + " ", f"{c['name']} holds {p.value(c['name'])!r}"
            time.sleep(0.05)
            assert p.kept() == "Result" and not p.box_open()

        # The shared input table's web rows: the native events, made for real, and the calls
        # the page makes of them (read where the page reports to the core), in the table's
        # words; after each event the face the core's calls so far give, and at the end the
        # click they make and the field's selection they leave. Once on the running program,
        # once on the early script with the wasm held back at the server, whose record the
        # program then replays through the core.
        button = self.control("SpeedButton1")
        bounds = [int(button[k]) for k in ("left", "top", "width", "height")]

        def words(call):
            if call[0] == "enter":
                return "enter " + {0: "keyboard", 1: "pointer", 2: "window"}.get(call[1], "unknown")
            if call[0] != "pointer":
                return call[0]
            if call[1] == 3:
                return "cancel"  # whatever it carries: the core reads nothing of it
            kind, which, x, y = call[1], ("left", "middle", "right")[call[2]], call[3], call[4]
            place = "in" if bounds[0] <= x < bounds[0] + bounds[2] and bounds[1] <= y < bounds[1] + bounds[3] else "out"
            return [f"down {which} {place}", f"move {place}", f"up {which} {place}"][kind]

        # The core's rule for the face and the click, over the table's calls.
        def faces(calls):
            pressed, down, clicks, shown = False, False, 0, []
            for call in calls:
                if call == "down left in" and not pressed:
                    pressed = down = True
                elif call.startswith("move ") and pressed:
                    down = call == "move in"
                elif call.startswith("up left") and pressed:
                    clicks += call == "up left in"
                    pressed = down = False
                elif call == "cancel":
                    pressed = down = False
                elif call == "assistive":
                    clicks += 1
                shown.append(down)
            return shown, clicks

        def drive(native, calls, early):
            x, y = p.centre("SpeedButton1")
            r = p.rect("SpeedButton1")
            outside = (x, r["y"] + r["h"] + 30)
            face = "return document.getElementById('SpeedButton1').classList.contains('brywen-down')"
            p.js("window.lastPointer = null; addEventListener('pointerdown', (e) => { window.lastPointer = e.pointerId; }, true);"
                 "for (const i of document.querySelectorAll('input')) i.setSelectionRange(1, 1);")
            shown, clicks = faces(calls)
            field, selection, mark, where = None, None, 0, None

            def go(place):
                nonlocal where
                if where != place:
                    p.move(*place)
                    where = place
            at, mark = 0, len(p.js("return window.brywen.trace"))
            while at < len(native):
                event = native[at].split()
                pair = at + 1 < len(native) and native[at + 1] == f"release {event[1]} in" and event[0] == "press"
                if event[0] == "press" and event[1] != "left" and pair:
                    p.click_at(x, y, event[1])  # the other buttons as one click, as the engines allow
                    at += 2
                    continue
                if event[0] == "press":
                    go((x, y))
                    p.down(event[1])
                elif event[0] == "release":
                    go((x, y) if event[2] == "in" else outside)
                    p.up(event[1])
                elif event[0] == "move":
                    go((x, y) if event[1] == "in" else outside)
                elif event[0] == "capture-lost" and self.engine == "chromium":
                    # The engine tells of it with the pointer's next event.
                    p.js("const b = document.getElementById('SpeedButton1');"
                         "if (b.hasPointerCapture(window.lastPointer)) b.releasePointerCapture(window.lastPointer);")
                    go((x + 1, y))
                elif event[0] == "capture-lost":
                    # Firefox's and WebKit's WebDriver pointers fire no capture events at all, so
                    # the engine's own is stood in for: what the page makes of it is what is checked.
                    p.js("document.getElementById('SpeedButton1').dispatchEvent(new PointerEvent("
                         "'lostpointercapture', {pointerId: window.lastPointer, bubbles: true}))")
                elif event == ["focus", "tab"]:
                    field, selection = "Edit2", "all"
                    p.tab()
                elif event == ["focus", "backtab"]:
                    p.js("document.getElementById('Edit2').focus()")
                    p.js("document.getElementById('Edit1').setSelectionRange(1, 1)")
                    mark = len(p.js("return window.brywen.trace"))
                    field, selection = "Edit1", "all"
                    p.tab(back=True)
                elif event == ["focus", "click"]:
                    e2 = p.rect("Edit2")
                    field, selection = "Edit2", "end"
                    p.click_at(e2["x"] + e2["w"] - 4, e2["y"] + e2["h"] / 2)
                elif event == ["focus", "program"]:
                    field, selection = "Edit2", "all"  # the window's entry, and the field's first
                    p.js("document.getElementById('Edit2').focus()")
                else:
                    raise AssertionError(f"the test makes no {native[at]!r}")
                p.frame()
                if len(native) == len(calls):
                    assert p.js(face) == shown[at], f"after {native[at]!r} the face is {'down' if not shown[at] else 'up'}"
                at += 1
            if field:
                assert p.focused() == field, f"the focus is on {p.focused()!r}, not {field}"
                start, end, length = p.selection()
                want = {"all": (0, length), "end": (length, length)}[selection]
                assert (start, end) == want, f"{field} entered with {start}..{end} of {length} selected, not {want}"
            return clicks, mark

        def made(calls, mark, early):
            got = [words(c) for c in p.js("return window.brywen.trace")[mark:]]
            if early:
                # The window's first entry, which the early script made, comes first (and again
                # where the browser told of it only once its window had the focus).
                assert got[:2] == ["window", "enter unknown"], f"the replay starts {got[:2]}"
                got = got[2:]
                while got[:1] == ["enter unknown"] and calls[:1] != ["enter unknown"]:
                    got = got[1:]
                if any(c.startswith("enter") for c in calls):
                    got = got[-len(calls):]  # after what set the row up
            assert got == calls, f"the core heard {got}, not {calls}"

        for name, native, calls in self.input:
            if "assistive" in native:
                continue  # over AT-SPI, in the screen reader's check

            def on_the_program(native=native, calls=calls):
                p.js("window.brywen.trace = []")
                clicks, mark = drive(native, calls, False)
                made(calls, mark, False)
                if clicks:
                    p.line("0 Cry, 0 S.Ore", "no click")
                else:
                    assert p.kept() == "Result", "a click"

            def on_the_early_script(native=native, calls=calls):
                slow = p.load_early(self.args.web)
                try:
                    p.js("window.brywen.trace = []")
                    clicks, _ = drive(native, calls, True)
                    assert p.js("return !!window.brywen.early"), "the program came before the wasm"
                    slow.release()
                    p.wait("the program", "return window.brywen.early === null")
                    made(calls, 0, True)
                    if clicks:
                        p.line("0 Cry, 0 S.Ore", "no click")
                    else:
                        assert p.kept() == "Result", "a click"
                finally:
                    slow.stop()

            self.check(f"input: {name}", on_the_program)
            self.check(f"input before the program: {name}", on_the_early_script, reopen=False)

        self.check("Tab walks the fields in order, each entered with its text selected", tab_order)
        self.check("the page itself selects the text of a field Tab enters", page_selects_on_tab)
        self.check("a click puts the caret where it was clicked", caret_where_clicked)
        self.check("the button never takes the focus and is no tab stop", button_takes_no_focus)
        self.check("the button fires on a release over it after a press on it, pressed while held", press_semantics)
        self.check("right and middle clicks do nothing", other_buttons_do_nothing)
        self.only(("chromium", "firefox"), "a touch works the button, and the focus stays", touch_works_it,
                  "WebKitWebDriver sends touch actions as a mouse")
        self.check("Enter and Space in the fields calculate nothing", keys_calculate_nothing)

        # A second button pressed and let go while the left is held comes as moves, which the
        # page tells the core as that button's press and release (the core ignores both).
        def second_button_while_held():
            x, y = p.centre("SpeedButton1")
            p.js("window.brywen.trace = []")
            for button in ("right", "middle"):
                mark = len(p.js("return window.brywen.trace"))
                p.move(x, y)
                p.down()
                p.down(button)
                p.up(button)
                p.up()
                p.frame()
                got = [words(c) for c in p.js("return window.brywen.trace")[mark:]]
                want = ["down left in", f"down {button} in", f"up {button} in", "up left in"]
                assert got == want, f"the core heard {got}, not {want}"
            p.line("0 Cry, 0 S.Ore", "no click from the left button's release")

        self.only(("chromium", "firefox"), "a second button pressed while the left is held is told the core as that button's",
                  second_button_while_held, "WebKitWebDriver's second button, let go while the left is held, makes no event")

        # A press begun before the program and still held when it arrives goes on from there:
        # its moves set the face, and its release over the button clicks.
        def press_held_across_the_arrival():
            slow = p.load_early(self.args.web)
            try:
                x, y = p.centre("SpeedButton1")
                r = p.rect("SpeedButton1")
                outside = (x, r["y"] + r["h"] + 30)
                face = "return document.getElementById('SpeedButton1').classList.contains('brywen-down')"
                p.move(x, y)
                p.down()
                p.frame()
                assert p.js(face), "no pressed face while held before the program"
                slow.release()
                p.wait("the program", "return window.brywen.early === null")
                p.frame()
                assert p.js(face), "the face raised as the program came"
                p.move(*outside)
                p.frame()
                assert not p.js(face), "still pressed once the pointer left, after the program came"
                p.move(x, y)
                p.frame()
                assert p.js(face), "not pressed again on coming back"
                p.up()
                p.line("0 Cry, 0 S.Ore", "no click from the release of the press held across the arrival")
                assert not p.js(face), "still pressed after the release"
            finally:
                slow.stop()

        self.check("a press held as the program arrives is the program's", press_held_across_the_arrival,
                   reopen=False)

        def long_line_cut_at_both_edges():
            for id, text in (("Edit1", "2147483647"), ("Edit2", "1"), ("Edit3", "0")):
                p.fill(id, text)
            p.click("SpeedButton1")
            p.line("2147483647 Cry, 32212254705 S.Ore")
            label = p.rect("Label1")
            line = p.js("const t = document.createRange();"
                        "t.selectNodeContents(document.getElementById('Label1'));"
                        "const r = t.getBoundingClientRect(); return {x: r.x, w: r.width, h: r.height};")
            assert line["w"] > label["w"], "the line fits: nothing to cut"
            assert abs((line["x"] + line["w"] / 2) - (label["x"] + label["w"] / 2)) < 1, "not centred"
            assert line["h"] <= label["h"] + 1, "wrapped"
            described = self.control("Label1")
            assert [label["w"], label["h"]] == [int(described["width"]), int(described["height"])], \
                f"Label1 is {label['w']} x {label['h']}"
            assert p.js("return getComputedStyle(document.getElementById('Label1')).overflowX") == "clip"

        self.check("a long line stays centred, cut at both edges, on one line", long_line_cut_at_both_edges)

        # WCAG 1.4.12: the user's own line, letter and word spacing. The line's glyphs stay
        # whole from top to bottom (its "y" has a descender); a long line is still cut at both
        # edges only.
        def text_spacing():
            p.js("""for (const e of document.querySelectorAll('main, main *')) {
                e.style.setProperty('line-height', '1.5', 'important');
                e.style.setProperty('letter-spacing', '0.12em', 'important');
                e.style.setProperty('word-spacing', '0.16em', 'important');
            }""")
            # The line may run past its 13-pixel box; what counts is that no box it is in
            # clips it at the top or the bottom (the label itself included).
            where = """const l = document.getElementById('Label1'), t = document.createRange();
                t.selectNodeContents(l);
                const a = l.getBoundingClientRect(), b = t.getBoundingClientRect(), clips = [];
                for (let e = l; e; e = e.parentElement) {
                    if (getComputedStyle(e).overflowY === 'visible') continue;
                    const r = e.getBoundingClientRect();
                    clips.push([e.id || e.tagName, r.top, r.bottom]);
                }
                return {label: [a.left, a.top, a.right, a.bottom], line: [b.left, b.top, b.right, b.bottom],
                        clips: clips};"""
            for amount, cry, ore, line, cut in (("100", "2", "1", "5 Cry, 75 S.Ore", False),
                                               ("2147483647", "1", "0", "2147483647 Cry, 32212254705 S.Ore", True)):
                for id, text in (("Edit1", amount), ("Edit2", cry), ("Edit3", ore)):
                    p.fill(id, text)
                p.click("SpeedButton1")
                p.line(line)
                got = p.js(where)
                (l0, t0, r0, b0), (l1, t1, r1, b1) = got["label"], got["line"]
                for name, top, bottom in got["clips"]:
                    assert t1 >= top - 0.5 and b1 <= bottom + 0.5, \
                        f"{line!r} at {t1:.1f}..{b1:.1f} clipped by {name} at {top:.1f}..{bottom:.1f}"
                if cut:
                    assert l1 < l0 and r1 > r0, f"{line!r} not cut at both edges: {got}"

        self.check("under the user's text spacing the result line stays whole in height", text_spacing)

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
                # The page gives it back from the dialog's close event, a task after the close.
                p.wait("the focus back in Edit3", "return document.activeElement.id === 'Edit3'", timeout=2)
                p.fill("Edit1", "0")
                p.click("SpeedButton1")
                p.line("0 Cry, 0 S.Ore", "the form is not usable after the box")
            return body

        self.check("the error box: caption, icon, words, OK; OK closes it", error_box(p.close_box))
        self.check("the error box closes with Escape", error_box(lambda: p.key("Escape")))
        self.check("the error box closes with Enter", error_box(lambda: p.key("Enter")))

        # The engines give the focus back themselves when a modal dialog closes: the test takes
        # it away first, in a listener that runs before any of the page's.
        def page_returns_focus():
            p.fill("Edit1", "x")
            p.click("Edit3")
            p.js("""addEventListener('close', () => {
                if (document.activeElement) document.activeElement.blur();
                window.focusTaken = document.activeElement === document.body; }, true);""")
            p.click("SpeedButton1")
            p.wait_box()
            p.close_box()
            p.frame()
            assert p.js("return window.focusTaken"), "the test could not take the focus away"
            assert p.focused() == "Edit3", f"the focus went to {p.focused()!r}, not back to Edit3"

        self.check("the page itself gives the focus back when the box closes", page_returns_focus)

        # The page drops the document's selection while the box is up; the field's own stays.
        def selection_kept_across_box():
            p.fill("Edit1", "12x45")
            p.js("document.getElementById('Edit1').setSelectionRange(2, 3)")
            p.click("SpeedButton1")
            p.wait_box()
            p.close_box()
            p.frame()
            assert p.focused() == "Edit1" and p.selection() == [2, 3, 5], f"Edit1's selection {p.selection()}"

        self.check("a field keeps its selection across the box", selection_kept_across_box)

        def backdrop_keeps_focus():
            p.fill("Edit1", "x")
            p.click("SpeedButton1")
            p.wait_box()
            box = p.js("const r = document.querySelector('dialog').getBoundingClientRect();"
                       "return [r.left, r.top, r.right, r.bottom];")
            for x, y in (p.centre("Edit1"), (4, 4)):
                assert not (box[0] <= x <= box[2] and box[1] <= y <= box[3]), "the point is on the box"
                p.click_at(x, y)
                p.frame()
                assert p.box_open(), "a click on the backdrop closed the box"
                on = p.js("const e = document.activeElement; return e ? e.tagName + ' ' + e.textContent : null")
                assert on == "BUTTON OK", f"after a click on the backdrop the focus is on {on!r}"
            # And on the box's own caption, icon and text, where OK never gives the focus up
            # even for a moment; nor does Shift+Tab leave it on the dialog itself, which the
            # engines but Chromium (which takes it out of the page) would.
            p.js("window.okBlurred = 0; document.querySelector('dialog button')"
                 ".addEventListener('blur', () => { window.okBlurred += 1; });")
            for part in ("#brywen-box-caption", "dialog svg", "#brywen-box-text"):
                p.click_at(*p.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                                 "return [r.x + Math.min(r.width / 2, 20), r.y + r.height / 2];", part))
                p.frame()
                on = p.js("const e = document.activeElement; return e ? e.tagName + ' ' + e.textContent : null")
                assert on == "BUTTON OK", f"after a click on {part} the focus is on {on!r}"
                assert p.js("return window.okBlurred") == 0, f"a click on {part} took the focus from OK for a moment"
            p.tab(back=True)
            p.frame()
            on = p.js("return document.activeElement.tagName")
            assert on != "DIALOG", "Shift+Tab left the focus on the dialog"
            p.close_box()

        self.check("OK keeps the focus after a click on the backdrop or the box's own text", backdrop_keeps_focus)

        # A box that comes while a line is still being announced empties the live regions
        # first: the form behind the box comes back to the accessibility tree as it closes, and
        # a region still holding the line would be announced again (Chromium does).
        def box_silences_the_line():
            regions = "return [...document.querySelectorAll('.brywen-live')].map((r) => r.textContent.trim())"
            for id, value in (("Edit1", "100"), ("Edit2", "2"), ("Edit3", "1")):
                p.fill(id, value)
            p.click("SpeedButton1")
            p.line("5 Cry, 75 S.Ore")
            p.js("document.getElementById('Edit1').value = 'x'")
            held = p.js(regions)
            assert "5 Cry, 75 S.Ore" in held, f"the live regions hold {held} before the box"
            p.click("SpeedButton1")
            p.wait_box()
            held = p.js(regions)
            assert held == ["", ""], f"the live regions hold {held} with the box up"
            p.close_box()

        self.check("a box coming while the line is announced empties the live regions", box_silences_the_line)

        # The document gives up its selection (which was in the field) before the box comes up:
        # what the box's backdrop would otherwise leave the browser placing in the field's
        # text. A field of a typed length keeps the focus until OK takes it, so that a screen
        # reader goes from the field into the box; one of a pasted text gives it up at once,
        # as its caret would cost every frame until the box is up.
        def box_takes_the_field_away():
            for text, early in (("12x45", False), ("x" * 5000, True)):
                p.fill("Edit1", text)
                p.js("""const field = document.getElementById('Edit1');
                    window.blurred = null;
                    field.addEventListener('blur', () => {
                        const d = document.querySelector('dialog');
                        window.blurred = !(d && d.open);
                    }, {once: true});""")
                p.click("SpeedButton1")
                p.wait_box()
                state = p.js("""const s = getSelection(), form = document.querySelector('main');
                    return [window.blurred, s.rangeCount, s.rangeCount ? form.contains(s.getRangeAt(0).startContainer) : false,
                            document.activeElement.tagName];""")
                assert state[0] is early, \
                    f"a field of {len(text)} characters gave up the focus {'after' if early else 'before'} the box was open"
                assert not state[2], f"the document's selection is in the form with the box open ({state[1]} ranges)"
                assert state[3] == "BUTTON", f"the focus is on {state[3]}"
                p.close_box()

        self.check("the document gives up its selection before the box comes up, a pasted field its focus",
                   box_takes_the_field_away)

        def million_paste():
            huge = "<" + "5" * 999998 + ">"
            p.click_copying("Edit2", "'<' + '5'.repeat(999998) + '>'")
            p.select_all()
            p.key("v", "Control")
            length = p.wait("the paste", "const n = document.getElementById('Edit2').value.length; return n > 4 && n")
            # WebKit keeps no more than 524288 characters in a text field, whatever the page does.
            held = huge[:WEBKIT_FIELD_LIMIT] if self.engine == "webkit" else huge
            assert length == len(held), f"Edit2 took {length} characters"
            p.click("SpeedButton1")
            box = p.wait_box()
            shown = "'" + held[:100] + " … " + held[-100:] + "' is not a valid integer value."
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
                e.cdp("Accessibility.enable")
                nodes = e.cdp("Accessibility.getFullAXTree")["nodes"]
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
            assert not [n for n in nodes if role(n) == "status"], "the line is a status, read as its role alone"
            button = next(n for n in nodes if role(n) == "button")
            assert value(button, "name") == self.control("SpeedButton1")["text"], \
                f"button named {value(button, 'name')!r}"
            assert value(button, "description"), "the button has no description"
            assert not prop(button, "focusable"), "the button is focusable"
            p.fill("Edit1", "x")
            p.click("SpeedButton1")
            box = p.wait_box()
            dialogs = [n for n in tree() if role(n) == "alertdialog"]
            assert dialogs, "no alert dialog"
            assert value(dialogs[0], "name") == "brywen", f"dialog named {value(dialogs[0], 'name')!r}"
            # The message is OK's description, read with the focus on OK however it came there.
            oks = [n for n in tree() if role(n) == "button" and value(n, "name") == "OK"]
            described = oks and value(oks[0], "description")
            assert described == " ".join(box["text"].split()), f"OK described as {described!r}"
            assert prop(dialogs[0], "modal"), "the dialog is not modal"
            p.close_box()

        self.only(chromium, "the accessibility tree names the fields, the live line and the alert",
                  accessibility_tree, no_cdp)

        # axe-core, from the pinned npm package, at start, after a calculation and with the box open.
        def axe():
            with open(self.args.axe, encoding="utf-8") as f:
                source = f.read()

            def violations(when):
                p.js(source + "\n;window.axe = axe;")
                found = p.js_async("""axe.run(document, {runOnly: {type: 'tag', values: arguments[0]},
                        resultTypes: ['violations']})
                    .then((r) => arguments[1](r.violations.map((v) => v.id + ' (' + v.nodes.map((n) => n.target.join(' ')).join(', ') + ')')),
                          (e) => arguments[1](['axe failed: ' + e]));""", AXE_TAGS, timeout=60)
                return [f"{when}: {v}" for v in found]

            found = violations("at start")
            p.fill("Edit1", "100")
            p.click("SpeedButton1")
            p.line("0 Cry, 0 S.Ore")
            found += violations("after a calculation")
            p.fill("Edit1", "x")
            p.click("SpeedButton1")
            p.wait_box()
            found += violations("with the box open")
            assert not found, "; ".join(found)

        self.check("axe-core finds nothing against WCAG 2.2 A and AA and its best practice", axe)

        # Forced colours, as Windows' high-contrast themes give them: the field with the focus
        # shows a ring and the held button a pressed face, in pixels, not only in styles.
        # Chromium emulates them for the running page; Firefox forces them for a profile of its own.
        def forced_colours():
            if self.engine == "chromium":
                q = p
                e.cdp("Emulation.setEmulatedMedia", {"features": [{"name": "forced-colors", "value": "active"}]})
            else:
                q = Page(self.engine, prefs={"browser.display.document_color_use": 2})
            try:
                if q is not p:
                    q.open(self.site.url)
                assert q.js("return matchMedia('(forced-colors: active)').matches"), "no forced colours"

                def band(id, outside, inside):
                    r = q.rect(id)
                    clip = {"x": r["x"] - outside, "y": r["y"] - outside, "width": r["w"] + 2 * outside,
                            "height": r["h"] + 2 * outside}
                    pixels = png_pixels(q.e.screenshot(clip))
                    depth = outside + inside
                    return [px for y, row in enumerate(pixels) for x, px in enumerate(row)
                            if min(x, y, len(row) - 1 - x, len(pixels) - 1 - y) < depth]

                # The pixels that change clearly, in an area at least that of a ring 2 px thick
                # around the control, 4 (w + h) (WCAG's focus appearance asks 3:1; the
                # engines' own forced colours are not all that far apart: Firefox's Highlight
                # is 2.9:1 on its Canvas).
                def differ(a, b):
                    return sum(1 for x, y in zip(a, b) if contrast(x, y) >= 2)

                faults = []
                q.click("Edit3")
                q.frame()
                plain = band("Edit2", 3, 2)
                q.click("Edit2")
                q.frame()
                ring = band("Edit2", 3, 2)
                r = q.rect("Edit2")
                if differ(plain, ring) < 4 * (r["w"] + r["h"]):
                    faults.append(f"the focused field's edge differs from an unfocused one's in {differ(plain, ring)} pixels")
                # The pressed face: at least half of the button's pixels change clearly.
                r = q.rect("SpeedButton1")
                whole = max(r["w"], r["h"])
                raised = band("SpeedButton1", 0, whole)
                q.move(*q.centre("SpeedButton1"))
                q.down()
                q.frame()
                pressed = band("SpeedButton1", 0, whole)
                q.up()
                if differ(raised, pressed) < len(raised) // 2:
                    faults.append(f"the held button's face differs from the raised one's in {differ(raised, pressed)}"
                                  f" of {len(raised)} pixels")
                assert not faults, "; ".join(faults)
            finally:
                if q is p:
                    e.cdp("Emulation.setEmulatedMedia", {"features": []})
                else:
                    q.quit()

        self.only(("chromium", "firefox"), "under forced colours the focus ring and the pressed face show",
                  forced_colours, "WebKitGTK has no forced colours")

        # Browser zoom at a fine pointer: the device pixels per CSS pixel grow and the viewport
        # shrinks in CSS pixels. The form grows with the zoom, never to fill the window.
        def zoom():
            width, height = 1200, 900
            try:
                for z in (1, 1.25, 1.5, 2, 2.5, 3, 4, 5):
                    e.viewport(int(width / z), int(height / z), z)
                    p.open(self.site.url)
                    got = p.js("const r = document.querySelector('main').getBoundingClientRect();"
                               "return [r.width * devicePixelRatio, r.height * devicePixelRatio, devicePixelRatio,"
                               " !matchMedia('(pointer: coarse)').matches];")
                    assert abs(got[2] - z) < 0.01 and got[3], f"at {z * 100:.0f} %: ratio {got[2]}, coarse pointer {not got[3]}"
                    want = [int(form["width"]) * z, int(form["height"]) * z]
                    assert abs(got[0] - want[0]) <= z and abs(got[1] - want[1]) <= z, \
                        f"at {z * 100:.0f} % the form is {got[0]:.0f} x {got[1]:.0f} device pixels, not {want[0]:.0f} x {want[1]:.0f}"
            finally:
                e.reset_viewport()

        self.only(("chromium", "firefox"), "at browser zooms from 100 % to 500 % the form scales evenly", zoom,
                  "WebKitWebDriver cannot set the zoom or the viewport", reopen=False)

        # On a phone: Chromium's emulation of one, or a Firefox of its own told that its pointer
        # is coarse and its screen a touch screen, at a phone's viewport.
        def as_phone(width, height, body):
            if self.engine == "chromium":
                e.viewport(width, height, 2, mobile=True)
                e.touch(True)
                try:
                    body(p)
                finally:
                    e.reset_viewport()
                    e.touch(False)
                return
            touch = Page("firefox", prefs={"ui.primaryPointerCapabilities": 1, "ui.allPointerCapabilities": 1,
                                           "dom.w3c_touch_events.enabled": 1})
            try:
                touch.e.viewport(width, height, 2)
                body(touch)
            finally:
                touch.quit()

        def phone():
            p.fill("Edit1", "x")
            p.click("SpeedButton1")
            desktop = p.wait_box()
            as_phone(360, 740, lambda page: on_phone(page, desktop))

        def on_phone(p, desktop):
            e = p.e
            # Scaled before its program comes, from the first frame: not laid out again when
            # it does. Chromium's emulation resizes the window at that frame, which a phone
            # doesn't: that resize is kept from the page.
            probe = ("const resize = (event) => event.stopImmediatePropagation();"
                     " addEventListener('resize', resize, true);"
                     " document.addEventListener('DOMContentLoaded', () => requestAnimationFrame(() => {"
                     " window.firstFrame = [document.querySelector('main').getBoundingClientRect().width,"
                     " !!window.brywen.early]; removeEventListener('resize', resize, true); }));")
            slow = Site(self.args.web)
            slow.hold("/brywen.wasm")
            if p.engine == "chromium":
                first = e.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": probe})["identifier"]
            else:
                e.preload(probe)  # a browser of the check's own
            try:
                p.load(slow.url)
                early = p.wait("the first frame", "return window.firstFrame")
            finally:
                if p.engine == "chromium":
                    e.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": first})
                slow.release()
                slow.stop()
            assert early[1], "the program came before the wasm"
            p.open(self.site.url)
            r = p.js("const r = document.querySelector('main').getBoundingClientRect();"
                     "return [r.width, r.height, document.documentElement.scrollWidth,"
                     "document.documentElement.clientWidth, matchMedia('(pointer: coarse)').matches];")
            width, height, scroll, viewport, coarse = r
            assert coarse, "no coarse pointer"
            assert early[0] == width, f"the form is {early[0]} wide before its program, {width} after"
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
                p.type(text)
                assert p.value("Edit3") == text, f"Edit3 took {p.value('Edit3')!r} of {text!r}"
            p.tap("SpeedButton1")
            p.line("0 Cry, 0 S.Ore", "no line after a tap")
            # The box grows with the form.
            p.tap("Edit1")
            p.select_all()
            p.type("x")
            p.tap("SpeedButton1")
            box = p.wait_box()
            scale = width / int(form["width"])
            for what, a, b in (("icon", desktop["icon"][0], box["icon"][0]),
                               ("OK", desktop["okSize"][1], box["okSize"][1])):
                assert abs(b / a / scale - 1) < 0.1, f"the box's {what} grew {b / a:.2f} times, the form {scale:.2f} times"
            left, top, right, bottom = box["rect"]
            assert left >= 0 and top >= 0 and right <= viewport and bottom <= box["viewport"][1], f"box at {box['rect']}"
            # Its text takes the box's width: a short message in one or two lines, the longest
            # in a box within the viewport; OK is where a tap at it lands, and closes the box,
            # with the text scrolled back to its start too.
            drawn = ("document.querySelectorAll('dialog, dialog *').forEach((e) => { e.scrollTop = 0; });"
                     " const t = document.getElementById('brywen-box-text'), range = document.createRange();"
                     " range.selectNodeContents(t); const d = document.querySelector('dialog').getBoundingClientRect();"
                     " const rects = [...range.getClientRects()].filter((r) => r.width > 0);"
                     " const ok = document.querySelector('dialog button'), o = ok.getBoundingClientRect();"
                     " const x = o.x + o.width / 2, y = o.y + o.height / 2;"
                     " return {lines: new Set(rects.map((r) => Math.round(r.top))).size,"
                     " inside: rects.every((r) => r.left >= d.left && r.right <= d.right),"
                     " ok: [x, y], reach: document.elementFromPoint(x, y) === ok};")
            cases = [([("Edit1", "34 ")], 2), ([("Edit1", "100"), ("Edit2", "0"), ("Edit3", "0")], 4),
                     ([("Edit2", "W" * 120)], None)]
            for fields, most in cases:
                at = p.js(drawn)["ok"]
                p.tap_at(*at)
                p.wait("the box to close at a tap on OK", "return !document.querySelector('dialog').open")
                for id, text in fields:
                    p.tap(id)
                    p.select_all()
                    p.type(text)
                p.tap("SpeedButton1")
                box = p.wait_box()
                got = p.js(drawn)
                left, top, right, bottom = box["rect"]
                assert most is None or got["lines"] <= most, f"{box['text']!r} takes {got['lines']} lines"
                assert box["fits"] and got["inside"], f"{box['text'][:40]!r}...: a line runs past the box"
                assert left >= 0 and top >= 0 and right <= viewport and bottom <= box["viewport"][1], \
                    f"{box['text'][:40]!r}...: box at {box['rect']}"
                assert got["reach"], f"{box['text'][:40]!r}...: OK at {got['ok']} is not what a tap there lands on"
            p.tap_at(*got["ok"])
            p.wait("the box to close at a tap on OK", "return !document.querySelector('dialog').open")

        self.only(("chromium", "firefox"), "on a phone the form fills the width evenly, never scrolls sideways,"
                  " takes taps, and the box is scaled with it, its text the box's width, OK in reach", phone,
                  "WebKitWebDriver can set neither a coarse pointer nor the viewport")

        # A phone held sideways, where the form fills the short height: the box still shows
        # its caption, its message (the whole of a short one) and OK, and a pasted long text
        # scrolls within it, its last line in view once scrolled to, OK still in reach.
        def sideways():
            for width, height in ((740, 360), (640, 360)):
                as_phone(width, height, lambda page: on_its_side(page, f"{width} x {height}"))

        def on_its_side(p, size):
            # What is seen, not what is laid out: a line inside the viewport may still be
            # clipped by the part of the box that scrolls.
            seen = ("const d = document.querySelector('dialog');"
                    " const t = document.getElementById('brywen-box-text');"
                    " const c = document.getElementById(d.getAttribute('aria-labelledby')).getBoundingClientRect();"
                    " let port = t.parentElement;"
                    " while (port !== d && !/auto|scroll/.test(getComputedStyle(port).overflowY))"
                    "  port = port.parentElement;"
                    " d.scrollTop = 0; port.scrollTop = arguments[0] ? port.scrollHeight : 0;"
                    " const w = document.documentElement.clientWidth, h = document.documentElement.clientHeight;"
                    " const clip = port.getBoundingClientRect();"
                    " const top = Math.max(clip.top, 0), bottom = Math.min(clip.bottom, h);"
                    " const left = Math.max(clip.left, 0), right = Math.min(clip.right, w);"
                    " const range = document.createRange(); range.selectNodeContents(t);"
                    " const lines = [...range.getClientRects()].filter((r) => r.width > 0)"
                    "  .sort((a, b) => a.top - b.top);"
                    " const shows = (r) => r.top >= top - 1 && r.bottom <= bottom + 1"
                    "  && r.left >= left - 1 && r.right <= right + 1"
                    "  && t.contains(document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));"
                    " const ok = d.querySelector('button'), o = ok.getBoundingClientRect();"
                    " const x = o.x + o.width / 2, y = o.y + o.height / 2;"
                    " return {first: shows(lines[0]), last: shows(lines[lines.length - 1]), all: lines.every(shows),"
                    " line: [lines[0].top, lines[0].bottom], clip: [top, bottom], lines: lines.length,"
                    " seen: lines.filter(shows).length,"
                    " scrolls: port.scrollHeight > port.clientHeight + 1, caption: c.top >= 0 && c.bottom <= h,"
                    " ok: [x, y], okInside: o.left >= 0 && o.top >= 0 && o.right <= w && o.bottom <= h,"
                    " reach: document.elementFromPoint(x, y) === ok};")
            p.open(self.site.url)
            p.tap("Edit1")
            p.select_all()
            p.type("x")
            p.tap("SpeedButton1")
            box = p.wait_box()
            got = p.js(seen, False)
            assert got["caption"], f"{size}: the caption is outside the viewport"
            assert got["first"], f"{size}: the message's first line at {got['line']} is not seen in {got['clip']}"
            assert box["fits"] and got["all"] and not got["scrolls"], \
                f"{size}: {box['text']!r} does not show whole in {got['clip']}"
            assert got["okInside"] and got["reach"], f"{size}: OK at {got['ok']} is out of reach"
            p.tap_at(*got["ok"])
            p.wait("the box to close at a tap on OK", "return !document.querySelector('dialog').open")
            p.click_copying("Edit2", "'<' + '5'.repeat(5000) + '>'")
            p.select_all()
            p.key("v", "Control")
            p.wait("the paste", "return document.getElementById('Edit2').value.length === 5002")
            p.tap("SpeedButton1")
            box = p.wait_box()
            got = p.js(seen, False)
            assert box["fits"] and got["scrolls"], \
                f"{size}: the long text ({got['lines']} lines) runs past the box or does not scroll"
            assert got["caption"] and got["first"], f"{size}: the long text's first line at {got['line']} is not seen"
            # Three lines at a time, with the icon beside the text: above it, it leaves two.
            assert got["seen"] >= 3, f"{size}: {got['seen']} of the long text's lines seen at once in {got['clip']}"
            assert got["okInside"] and got["reach"], f"{size}: OK at {got['ok']} is out of reach beside the long text"
            got = p.js(seen, True)
            assert got["last"], f"{size}: the long text's last line is not seen once scrolled to"
            assert got["okInside"] and got["reach"], \
                f"{size}: OK at {got['ok']} is out of reach once the text is scrolled"
            p.tap_at(*got["ok"])
            p.wait("the box to close at a tap on OK", "return !document.querySelector('dialog').open")

        self.only(("chromium", "firefox"), "on a phone held sideways the box shows its caption, its message and OK,"
                  " a long text scrolling between them", sideways,
                  "WebKitWebDriver can set neither a coarse pointer nor the viewport")

        def static_page():
            with open(os.path.join(self.args.web, "index.html"), encoding="utf-8") as f:
                html = f.read()
            policy = p.js("return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
            assert "script-src 'self' 'wasm-unsafe-eval' 'sha256-" in policy and "'unsafe-inline'" not in policy, policy
            # The inline sheet and script, each allowed by its own hash, and no other: the
            # policy is written with the page, so a stale hash would refuse them.
            inline = re.findall(r"<(style|script)>(.*?)</\1>", html, re.S)
            assert sorted(kind for kind, _ in inline) == ["script", "style"], [kind for kind, _ in inline]
            for kind, text in inline:
                digest = base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()
                assert f"'sha256-{digest}'" in policy.split(f"{kind}-src")[1].split(";")[0], f"{kind}'s hash"
            markup = re.sub(r"<(style|script)>.*?</\1>", "", html, flags=re.S)
            assert " style=" not in markup and " on" not in markup.replace(" one", ""), "inline style or handler"
            sheets = p.js("return [...document.styleSheets].map((s) => s.cssRules.length > 0)")
            assert sheets == [True], f"the inline sheet was refused: {sheets}"
            # What the policy refuses may reach the console: these are the test's own.
            p.logs()
            p.js("""window.refused = []; window.ran = [];
                document.addEventListener('securitypolicyviolation', (e) => refused.push(e.violatedDirective));
                setTimeout("ran.push('eval')", 0);
                const inline = document.createElement('script'); inline.textContent = "ran.push('inline')";
                document.head.appendChild(inline);
                const style = document.createElement('div'); style.setAttribute('style', 'color: red');
                document.body.appendChild(style); ran.push(style.style.color);""")
            p.frame()
            p.wait("the policy's reports", "return window.refused.length >= 3", timeout=5)
            ran, refused = p.js("return [window.ran, window.refused]")
            assert ran == [""], f"ran despite the policy: {ran}"
            assert len(refused) == 3, f"refused {refused}"
            p.frame()
            p.e.console()
            manifest = p.js_async("fetch('manifest.webmanifest').then((r) => r.json()).then(arguments[0])")
            assert manifest["name"] == form["text"] and manifest["short_name"] == "brywen", manifest
            sizes = p.js_async("""const done = arguments[1];
                Promise.all(arguments[0].map((i) => new Promise((ok) => {
                    const img = new Image(); img.onload = () => ok([i.sizes, i.purpose, img.naturalWidth + 'x' + img.naturalHeight]);
                    img.onerror = () => ok([i.sizes, i.purpose, 'none']); img.src = i.src; }))).then(done);""",
                               manifest["icons"])
            assert [s[0] == s[2] for s in sizes] == [True] * len(sizes), sizes
            assert {"192x192", "512x512"} <= {s[0] for s in sizes} and "maskable" in {s[1] for s in sizes}, sizes

        self.check("the policy allows only the page's scripts and wasm; the manifest and its icons", static_page)

        def installable():
            p.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=20)
            p.wait("the service worker to control the page", "return !!navigator.serviceWorker.controller")
            manifest = e.cdp("Page.getAppManifest")
            assert not manifest.get("errors"), f"manifest: {manifest['errors']}"
            errors = e.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
            assert not errors, f"not installable: {errors}"

        self.only(chromium, "the page is installable", installable, no_cdp)

        # Offline: every connection the browser holds is closed, and the server, still on its
        # port, answers nothing and counts what reaches it: all must come from the worker.
        def offline():
            p.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=20)
            p.wait("the service worker to control the page", "return !!navigator.serviceWorker.controller")
            self.site.go_offline()
            try:
                p.open(self.site.url)
                p.fill("Edit1", "100")
                p.fill("Edit2", "2")
                p.fill("Edit3", "1")
                p.click("SpeedButton1")
                p.line("5 Cry, 75 S.Ore")
                # The browser's own look for a new worker goes to the network by design.
                asked = [path for path in self.site.refused if path.split("?")[0] != "/sw.js"]
                assert not asked, f"offline, these reached the server: {asked}"
            finally:
                self.site.go_online()

        self.check("after one visit the page works with the network off, all from the worker's cache", offline)

        def new_version():
            folder = tempfile.mkdtemp(prefix="brywen-deploy-")
            other = None
            try:
                shutil.copytree(self.args.web, folder, dirs_exist_ok=True)
                other = Site(folder)
                p.open(other.url)
                p.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=20)
                keys = "caches.keys().then(arguments[arguments.length - 1])"
                before = p.js_async(keys)
                assert len(before) == 1, f"caches {before}"
                # A deploy: another script, and the worker the build would write for it.
                js = os.path.join(folder, "brywen.js")
                with open(js, "rb") as f:
                    old_sum = hashlib.sha256(f.read()).hexdigest()
                with open(js, "a", encoding="utf-8") as f:
                    f.write("\n/* next */\n")
                with open(js, "rb") as f:
                    new_sum = hashlib.sha256(f.read()).hexdigest()
                with open(os.path.join(folder, "sw.js"), encoding="utf-8") as f:
                    worker = f.read()
                version = before[0].rsplit(" ", 1)[1]
                assert worker.count(old_sum) == 1, "the worker names no digest of the script"
                with open(os.path.join(folder, "sw.js"), "w", encoding="utf-8") as f:
                    f.write(worker.replace(version, version + "-next").replace(old_sum, new_sum))
                # The browser looks for a new worker a little after a navigation.
                end = time.monotonic() + 30
                while p.js_async(keys) != [before[0] + "-next"]:
                    assert time.monotonic() < end, f"caches {p.js_async(keys)}"
                    p.open(other.url)
                    time.sleep(3)
                script = p.js_async("fetch('brywen.js').then((r) => r.text()).then(arguments[0])")
                assert "/* next */" in script, "the old script is still served"
            finally:
                if other:
                    other.stop()
                shutil.rmtree(folder, ignore_errors=True)

        self.check("a new deploy brings a new worker, which drops the old cache", new_version, reopen=False)

        def nothing_stored():
            p.fill("Edit1", "1")
            p.click("SpeedButton1")
            p.line("0 Cry, 0 S.Ore")
            p.fill("Edit1", "x")
            p.click("SpeedButton1")
            p.wait_box()
            state = p.js_async("""const done = arguments[0];
                indexedDB.databases().then((dbs) => done([document.cookie, localStorage.length,
                    sessionStorage.length, dbs.length]));""")
            assert state == ["", 0, 0, 0], f"cookie, localStorage, sessionStorage, IndexedDB: {state}"
            if self.engine == "chromium":
                usage = e.cdp("Storage.getUsageAndQuota", {"origin": self.site.url.rstrip("/")})["usageBreakdown"]
                kept = {u["storageType"] for u in usage if u["usage"] > 0}
                assert kept <= {"service_workers", "cache_storage"}, f"stored: {kept}"
                cookies = e.cdp("Network.getCookies", {"urls": [self.site.url]})["cookies"]
                assert not cookies, cookies

        self.check("nothing is stored besides the worker's cache, a box opened or not", nothing_stored)

        # A hand-over the worker never took (a load while one worker replaced another leaves
        # one, which no worker is left to drop): the page drops it once a worker serves it.
        def hand_over_dropped():
            p.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=20)
            name = p.js("return 'brywen ' + new URL('./', location.href).href + ' page'")
            p.js_async("""const done = arguments[1];
                caches.open(arguments[0]).then((c) => c.put('brywen.wasm', new Response('left over'))).then(() => done());""",
                       name)
            p.open(self.site.url)
            end = time.monotonic() + 10
            while name in p.js_async("caches.keys().then(arguments[0])"):
                assert time.monotonic() < end, f"the hand-over {name!r} is still there"
                time.sleep(0.1)

        self.check("a hand-over no worker took is dropped by the page", hand_over_dropped)

        def stays_on_its_origin():
            p.logs()
            origin = lambda url: "/".join(url.split("/")[:3])  # noqa: E731
            if hasattr(e, "requests"):
                asked = p.requests
            else:
                # What this document loaded, as the page itself can tell.
                asked = [(self.site.url, u) for u in p.js(
                    "return [location.href, ...performance.getEntriesByType('resource').map((r) => r.name)]")]
            away = [url for page, url in asked if page and origin(url) != origin(page)]
            files = {url.split("/")[-1] for _, url in asked}
            assert {"brywen.js", "brywen.wasm"} <= files, f"the program's files not among {sorted(files)}"
            assert not away, f"requests elsewhere: {away[:5]} of {len(asked)}"
            # The worker's too, which no engine lists with the page's: another origin that
            # records what reaches it, after a load the worker served and a calculation.
            p.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=20)
            p.open(self.site.url)
            p.wait("the service worker to control the page", "return !!navigator.serviceWorker.controller")
            p.fill("Edit1", "100")
            p.click("SpeedButton1")
            p.line("0 Cry, 0 S.Ore")
            p.frame()
            assert not self.elsewhere.requests, f"reached {self.elsewhere.url}: {self.elsewhere.requests[:5]}"

        self.check("no request leaves the page's origin", stays_on_its_origin)

        # A file the worker does not keep is asked of the page's own origin, and of no other.
        def worker_misses_a_file():
            p.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=20)
            p.open(self.site.url)
            p.wait("the service worker to control the page", "return !!navigator.serviceWorker.controller")
            # A file of the page's folder that the worker does not keep (nor the worker itself).
            with open(os.path.join(self.args.web, "sw.js"), encoding="utf-8") as f:
                kept = set(re.findall(r"'([^']+)':", re.search(r"const files = \{(.*?)\};", f.read(), re.S).group(1)))
            missed = sorted(name for name in os.listdir(self.args.web) if name not in kept | {"sw.js"}
                            and os.path.isfile(os.path.join(self.args.web, name)))
            assert missed, f"the worker keeps every file of {self.args.web}"
            before = len(self.elsewhere.requests)
            status = p.js_async("fetch(arguments[0] + '?' + Date.now()).then((r) => arguments[1](r.status),"
                                " (e) => arguments[1](String(e)))", missed[0])
            assert status == 200, f"{missed[0]}: the page got {status!r}"
            asked = [path for path, _ in self.site.requests if path.startswith("/" + missed[0] + "?")]
            assert asked, f"the page's server was not asked for {missed[0]}"
            assert len(self.elsewhere.requests) == before, f"reached {self.elsewhere.url}: {self.elsewhere.requests[before:]}"

        self.check("a file the worker does not keep is asked of the page's origin", worker_misses_a_file)

        self.screen_reader()

        def quiet_console():
            p.logs()
            assert not p.console, f"{len(p.console)} console messages: {[m[:200] for _, m in p.console[:5]]}"

        # WebKitGTK's: a first visit in a browser of its own, until its worker has kept the
        # page's files.
        def quiet_console_of_a_visit():
            visit = Site(self.args.web)
            try:
                def settle():
                    end = time.monotonic() + 20
                    while not any(path == "/sw.js" for path, _ in visit.requests):
                        assert time.monotonic() < end, f"no worker registered; asked {visit.requests}"
                        time.sleep(0.1)
                    time.sleep(1.5)
                lines = e.console_of_load(visit.url, settle)
            finally:
                visit.stop()
            assert not lines, f"{len(lines)} console messages: {[m[:200] for m in lines[:5]]}"

        if hasattr(e, "console_of_load"):
            self.check("nothing reaches the console", quiet_console_of_a_visit, reopen=False)
        else:
            self.check("nothing reaches the console", quiet_console)

    # What a screen reader reads and does over AT-SPI, in an instance of the engine that
    # exposes its accessibility, on this session's display and accessibility bus: the form's
    # names, its live line and the box as an alert; the button's press through its action.
    def screen_reader(self):
        named = "a screen reader reads the fields' names, the button's description, the live line and the box"
        pressed = "a screen reader presses the button through its accessible action"
        chosen = [name for name in (named, pressed) if self.chosen(name)]
        if not chosen:
            return
        if not os.environ.get("DISPLAY") or not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
            for name in chosen:
                self.skip(name, "no X display and accessibility bus (run through PageTest.sh)")
            return
        import pyatspi
        from gi.repository import GLib

        button = self.control("SpeedButton1")

        # The accessibles under the page's document (its caption is the document's name).
        def document():
            queue = [a for a in pyatspi.Registry.getDesktop(0) if a is not None]
            seen = 0
            while queue and seen < 5000:
                node = queue.pop(0)
                seen += 1
                try:
                    if node.getRole() == pyatspi.ROLE_DOCUMENT_WEB and node.name == self.form["text"]:
                        return node
                    queue += [node.getChildAtIndex(i) for i in range(min(node.childCount, 200))]
                    queue = [n for n in queue if n is not None]
                except GLib.GError:
                    pass
            return None

        def under(node):
            out, queue = [], [node]
            while queue:
                n = queue.pop(0)
                out.append(n)
                queue += [c for c in (n.getChildAtIndex(i) for i in range(min(n.childCount, 200))) if c is not None]
            return out

        def attributes(node):
            return dict(a.split(":", 1) for a in node.getAttributes() if ":" in a)

        def text(node):
            try:
                own = node.queryText().getText(0, -1).replace("\ufffc", "")
            except NotImplementedError:
                own = ""
            return own or "".join(text(node.getChildAtIndex(i)) for i in range(node.childCount))

        def pump(seconds):
            # The bus's events come through GLib's loop, run here while the test waits.
            end, context = time.monotonic() + seconds, GLib.MainContext.default()
            while time.monotonic() < end:
                while context.pending():
                    context.iteration(False)
                time.sleep(0.02)

        def wait_for(what, find, timeout=20):
            end = time.monotonic() + timeout
            while True:
                try:
                    found = find()
                except GLib.GError:
                    found = None
                if found:
                    return found
                assert time.monotonic() < end, f"no {what} on the accessibility bus"
                pump(0.25)

        def find_button():
            root = document()
            return root and next((n for n in under(root) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                                  and n.name == button["text"]), None)

        def read_names(page):
            fields = sorted(self.named("TEdit"), key=lambda c: (int(c["top"]), int(c["left"])))
            want = [c["accessibleName"] for c in fields]
            entries = lambda: [n.name for n in under(document()) if n.getRole() == pyatspi.ROLE_ENTRY]
            try:
                wait_for("fields of the form's names", lambda: entries() == want, timeout=10)
            except AssertionError:
                raise AssertionError(f"the entries are {entries()}, not {want}")
            wait_for(f"push button {button['text']!r}", find_button)
            described = lambda: find_button().description == button["accessibleDescription"]
            try:
                wait_for("button's description", described, timeout=10)
            except AssertionError:
                raise AssertionError(f"the button is described as {find_button().description!r}")
            for id, value in (("Edit1", "100"), ("Edit2", "2"), ("Edit3", "1")):
                page.fill(id, value)
            # What the page tells a screen reader of the line: an insertion of its text (or of a
            # child that holds it) into a polite live region, heard as a screen reader hears it.
            told = []

            def heard(event):
                try:
                    if isinstance(event.any_data, str):
                        told.append((event.any_data.strip(), event.source))
                    else:  # WebKitGTK adds the region itself once it holds the text
                        told.append((text(event.any_data).strip(), event.any_data))
                except GLib.GError:
                    pass

            def live(source):
                # Firefox, again, fills in the attributes once asked.
                try:
                    found = attributes(source)
                except GLib.GError:
                    return None
                return found.get("container-live", found.get("live"))

            insertions = ("object:text-changed:insert", "object:children-changed:add")
            pyatspi.Registry.registerEventListener(heard, *insertions)
            try:
                page.click("SpeedButton1")
                page.line("5 Cry, 75 S.Ore")
                polite = lambda: [t for t, source in told if t == "5 Cry, 75 S.Ore" and live(source) == "polite"]
                # WebKitGTK tells of the new line only as the label's, not as a live region's
                # (its bus carries no politeness for the page's live regions): what Orca hears
                # in the other two engines, tests/orca checks.
                if self.engine != "webkit":
                    try:
                        wait_for("polite live region told the line", polite, timeout=10)
                    except AssertionError:
                        raise AssertionError(f"the insertions told are {[(t, live(source)) for t, source in told]}")
            finally:
                pyatspi.Registry.deregisterEventListener(heard, *insertions)
            # The line itself is text where it stands, as browse mode reads on from the button: no
            # status bar, whose text Orca's browse mode leaves unread.
            as_text = lambda: [n for n in under(document()) if text(n) == "5 Cry, 75 S.Ore"]
            wait_for("line as text", as_text)
            assert not [n for n in under(document()) if n.getRole() == pyatspi.ROLE_STATUS_BAR], "a status bar"
            page.fill("Edit1", "x")
            page.click("SpeedButton1")
            box = page.wait_box()
            alert = wait_for("box", lambda: next((n for n in under(document())
                                                  if attributes(n).get("xml-roles") == "alertdialog"), None))
            ok = next((n for n in under(alert) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)
            assert (alert.name, ok and ok.description) == (box["caption"], box["text"]), \
                f"the box reads {alert.name!r}, OK {ok and ok.description!r}"
            assert not [n for n in under(document()) if n.getRole() == pyatspi.ROLE_ENTRY], \
                "the form behind the box is still there to read"
            page.close_box()

        def press(page):
            calculator = wait_for(f"push button {button['text']!r}", find_button)
            # Firefox fills in an accessible's actions once a client first asks for them: a
            # screen reader asks again as it moves, so the test does too, for a while.
            end, names = time.monotonic() + 5, []
            while not names and time.monotonic() < end:
                action = calculator.queryAction()
                names = [action.getName(i) for i in range(action.nActions)]
                if not names:
                    time.sleep(0.25)
            assert names, "the button offers no action"
            action.doAction(0)
            page.line("0 Cry, 0 S.Ore", f"no new line after its action {names[0]!r}")
            assert page.focused() == "Edit1", f"the press moved the focus to {page.focused()!r}"

        page = None
        try:
            if self.engine == "webkit":
                # It has no headless mode: the test's own page is on the bus already, and a
                # second one would show a second form of the same name.
                page = self.page
            else:
                page = Page(self.engine, headless=False, accessible=True)
            for name, body in ((named, read_names), (pressed, press)):
                if name not in chosen:
                    continue
                try:
                    page.open(self.site.url)
                    body(page)
                    self.checks.check(name, True)
                except Exception as error:
                    self.checks.check(name, False, str(error) or traceback.format_exc(limit=2))
        finally:
            if page and page is not self.page:
                page.quit()

    def screenshots(self, folder):
        p = self.page
        e = p.e

        # The element and a margin around it, within the viewport.
        def shot(name, selector):
            clip = p.js("""const r = document.querySelector(arguments[0]).getBoundingClientRect(), m = 12;
                const x = Math.max(0, r.left - m), y = Math.max(0, r.top - m);
                return {x: x, y: y, width: Math.min(document.documentElement.clientWidth, r.right + m) - x,
                        height: Math.min(innerHeight, r.bottom + m) - y};""", selector)
            with open(os.path.join(folder, name), "wb") as f:
                f.write(e.screenshot(clip))
            print(f"{folder}/{name}")

        def calculated():
            p.open(self.site.url)
            for id, text in (("Edit1", "100"), ("Edit2", "2"), ("Edit3", "1")):
                p.fill(id, text)
            p.click("SpeedButton1")
            p.click("Edit1")

        for ratio, name in ((1, "web.png"), (2, "web@2x.png")):
            e.viewport(480, 320, ratio)
            calculated()
            shot(name, "main")
        e.viewport(480, 320, 1)
        p.open(self.site.url)
        p.fill("Edit2", "28 20")
        p.click("SpeedButton1")
        p.wait_box()
        shot("web-error.png", "dialog")
        e.viewport(360, 740, 2, mobile=True)
        e.touch(True)
        calculated()
        shot("web-phone.png", "main")


def main():
    parser = argparse.ArgumentParser()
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
            test.screenshots(args.screenshots)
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
