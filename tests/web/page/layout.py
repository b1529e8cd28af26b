# SPDX-License-Identifier: MIT
"""The page's layout and look: the form as the facts describe it, its fixed colours and first
texts, the result line (a long one, the user's text spacing), browser zoom, and a phone held
upright and sideways (Chromium's emulation of one, or a Firefox told its pointer is coarse)."""
from .driver import EARLY, Page, Site
from .registry import check

# The form's face and the button's text, the same in every engine and under every system
# theme: the shades the desktop program's button face and text have on Windows.
FACE, BUTTON_TEXT = "rgb(240, 240, 240)", "rgb(0, 0, 0)"


@check("the page shows the form as described")
def laid_out(t):
    p = t.page
    form = t.form
    assert p.e.title() == form["text"], f"title {p.e.title()!r}"
    size = p.js("const f = document.querySelector('main'); return [f.clientWidth, f.clientHeight]")
    assert size == [int(form["width"]), int(form["height"])], f"client area {size}"
    origin = p.js("const r = document.querySelector('main').getBoundingClientRect(); return [r.x, r.y]")
    for c in t.controls:
        r = p.rect(c["name"])
        got = [r["x"] - origin[0], r["y"] - origin[1], r["w"], r["h"]]
        want = [int(c[k]) for k in ("left", "top", "width", "height")]
        assert got == want, f"{c['name']} at {got}, not {want}"
        style = p.js("const s = getComputedStyle(document.getElementById(arguments[0]));"
                     "return s.fontSize;", c["name"])
        assert style == f"{t.font}px", f"{c['name']} font {style}"


@check("the form and its button have fixed colours, the same in every engine")
def colours(t):
    p = t.page
    got = p.js("""const b = getComputedStyle(document.getElementById('SpeedButton1'));
        return [getComputedStyle(document.querySelector('main')).backgroundColor, b.backgroundColor, b.color];""")
    assert got == [FACE, FACE, BUTTON_TEXT], f"form, button face and text: {got}, not {[FACE, FACE, BUTTON_TEXT]}"


@check("the fields, the button and the line start with the described texts")
def initial_texts(t):
    p = t.page
    for c in t.controls:
        got = p.value(c["name"]) if c["class"] == "TEdit" else p.text(c["name"])
        assert got == c["text"], f"{c['name']} shows {got!r}, not {c['text']!r}"
    for c in t.named("TEdit"):
        attrs = p.js("""const e = document.getElementById(arguments[0]);
            return [e.type, e.maxLength, e.inputMode, e.autocomplete, e.spellcheck, e.pattern];""", c["name"])
        assert attrs == ["text", -1, "", "off", False, ""], f"{c['name']}: {attrs}"


@check("the page describes itself in a meta description")
def described(t):
    p = t.page
    text = p.js("const m = document.querySelector('meta[name=description]'); return m ? m.content : null")
    assert text and len(text.split()) >= 3, f"meta description {text!r}"


@check("a long line stays centred, cut at both edges, on one line")
def long_line_cut_at_both_edges(t):
    p = t.page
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
    described = t.control("Label1")
    assert [label["w"], label["h"]] == [int(described["width"]), int(described["height"])], \
        f"Label1 is {label['w']} x {label['h']}"
    assert p.js("return getComputedStyle(document.getElementById('Label1')).overflowX") == "clip"


# WCAG 1.4.12: the user's own line, letter and word spacing. The line's glyphs stay
# whole from top to bottom (its "y" has a descender); a long line is still cut at both
# edges only.
@check("under the user's text spacing the result line stays whole in height")
def text_spacing(t):
    p = t.page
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


# Browser zoom at a fine pointer: the device pixels per CSS pixel grow and the viewport
# shrinks in CSS pixels. The form grows with the zoom, never to fill the window.
@check("at browser zooms from 100 % to 500 % the form scales evenly", engines=("chromium", "firefox"),
       why="WebKitWebDriver cannot set the zoom or the viewport", reopen=False)
def zoom(t):
    p, e = t.page, t.page.e
    form = t.form
    width, height = 1200, 900
    try:
        for z in (1, 1.25, 1.5, 2, 2.5, 3, 4, 5):
            e.viewport(int(width / z), int(height / z), z)
            p.open(t.site.url)
            got = p.js("const r = document.querySelector('main').getBoundingClientRect();"
                       "return [r.width * devicePixelRatio, r.height * devicePixelRatio, devicePixelRatio,"
                       " !matchMedia('(pointer: coarse)').matches];")
            assert abs(got[2] - z) < 0.01 and got[3], f"at {z * 100:.0f} %: ratio {got[2]}, coarse pointer {not got[3]}"
            want = [int(form["width"]) * z, int(form["height"]) * z]
            assert abs(got[0] - want[0]) <= z and abs(got[1] - want[1]) <= z, \
                f"at {z * 100:.0f} % the form is {got[0]:.0f} x {got[1]:.0f} device pixels, not {want[0]:.0f} x {want[1]:.0f}"
    finally:
        e.reset_viewport()


# On a phone: Chromium's emulation of one, or a Firefox of its own told that its pointer
# is coarse and its screen a touch screen, at a phone's viewport.
def as_phone(t, width, height, body):
    p, e = t.page, t.page.e
    if t.engine == "chromium":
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


@check("on a phone the form fills the width evenly, never scrolls sideways,"
       " takes taps, and the box is scaled with it, its text the box's width, OK in reach",
       engines=("chromium", "firefox"), why="WebKitWebDriver can set neither a coarse pointer nor the viewport")
def phone(t):
    p = t.page
    p.fill("Edit1", "x")
    p.click("SpeedButton1")
    desktop = p.wait_box()
    as_phone(t, 360, 740, lambda page: on_phone(t, page, desktop))


def on_phone(t, p, desktop):
    form = t.form
    e = p.e
    # Scaled before its program comes, from the first frame: not laid out again when
    # it does. Chromium's emulation resizes the window at that frame, which a phone
    # doesn't: that resize is kept from the page.
    probe = ("const resize = (event) => event.stopImmediatePropagation();"
             " addEventListener('resize', resize, true);"
             " document.addEventListener('DOMContentLoaded', () => requestAnimationFrame(() => {"
             " window.firstFrame = [document.querySelector('main').getBoundingClientRect().width,"
             f" !!{EARLY}]; removeEventListener('resize', resize, true); }}));")
    slow = Site(t.args.web)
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
    p.open(t.site.url)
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


# A phone held sideways, where the form fills the short height: the box still shows
# its caption, its message (the whole of a short one) and OK, and a pasted long text
# scrolls within it, its last line in view once scrolled to, OK still in reach.
@check("on a phone held sideways the box shows its caption, its message and OK,"
       " a long text scrolling between them",
       engines=("chromium", "firefox"), why="WebKitWebDriver can set neither a coarse pointer nor the viewport")
def sideways(t):
    for width, height in ((740, 360), (640, 360)):
        as_phone(t, width, height, lambda page: on_its_side(t, page, f"{width} x {height}"))


def on_its_side(t, p, size):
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
    p.open(t.site.url)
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
