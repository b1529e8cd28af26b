# SPDX-License-Identifier: MIT
"""What every check drives the page with: the Page class (one engine's browser through what
every engine can do: loads, keys, pointer and touch as W3C actions, the box, the clipboard),
the page's test hooks, named here alone, and the readers of the form's facts, the shared
input table and the engines' screenshots."""
import os
import struct
import sys
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lib"))
from checks import load_facts  # noqa: E402
from Browsers import Site, launch  # noqa: E402

# The page's hooks for its tests: the calls it makes of the core, recorded once a test sets
# it to a list; and the early script, which stands in for the program until it comes and is
# null from then on. Checks reach them through Page's helpers (or these names) only.
TRACE = "window.brywen.trace"
EARLY = "window.brywen.early"

KEYS = {"Tab": "\ue004", "Enter": "\ue006", "Escape": "\ue00c", "Delete": "\ue017", "Shift": "\ue008",
        "Control": "\ue009", "Space": " "}
BUTTONS = {"left": 0, "middle": 1, "right": 2}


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
                      f" document.activeElement.id === 'Edit1' && !!{EARLY}")
        except BaseException:
            slow.stop()
            raise
        return slow

    def open(self, url):
        self.load(url)
        # The form takes input before its program arrives; the checks start once it runs.
        self.wait("the form to take input", "return document.activeElement && document.activeElement.id === 'Edit1'"
                  f" && {EARLY} === null")

    def early(self):
        """Whether the early script still stands in for the program."""
        return self.js(f"return !!{EARLY}")

    def wait_program(self):
        self.wait("the program", f"return {EARLY} === null")

    # The page's record of its calls of the core: kept from here on, and what it holds.
    def start_trace(self):
        self.js(f"{TRACE} = []")

    def trace(self):
        return self.js(f"return {TRACE}")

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
