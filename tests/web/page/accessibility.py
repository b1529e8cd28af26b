# SPDX-License-Identifier: MIT
"""Accessibility: Chromium's accessibility tree, axe-core against WCAG 2.2 A and AA, forced
colours in pixels, and what a screen reader reads and does over AT-SPI (the fields' names,
the button's description, the live line, the box as an alert, the button's action)."""
import os
import time

from .driver import Page, contrast, png_pixels
from .registry import CHROMIUM, NO_CDP, Check, check, family

AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]


@check("the accessibility tree names the fields, the live line and the alert", engines=CHROMIUM, why=NO_CDP)
def accessibility_tree(t):
    p, e = t.page, t.page.e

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
    want = {c["accessibleName"] for c in t.named("TEdit")}
    assert want <= boxes, f"text boxes named {boxes}"
    assert not [n for n in nodes if role(n) == "status"], "the line is a status, read as its role alone"
    button = next(n for n in nodes if role(n) == "button")
    assert value(button, "name") == t.control("SpeedButton1")["text"], \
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


# axe-core, from the pinned npm package, at start, after a calculation and with the box open.
@check("axe-core finds nothing against WCAG 2.2 A and AA and its best practice")
def axe(t):
    p = t.page
    with open(t.args.axe, encoding="utf-8") as f:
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


# Forced colours, as Windows' high-contrast themes give them: the field with the focus
# shows a ring and the held button a pressed face, in pixels, not only in styles.
# Chromium emulates them for the running page; Firefox forces them for a profile of its own.
@check("under forced colours the focus ring and the pressed face show", engines=("chromium", "firefox"),
       why="WebKitGTK has no forced colours")
def forced_colours(t):
    p, e = t.page, t.page.e
    if t.engine == "chromium":
        q = p
        e.cdp("Emulation.setEmulatedMedia", {"features": [{"name": "forced-colors", "value": "active"}]})
    else:
        q = Page(t.engine, prefs={"browser.display.document_color_use": 2})
    try:
        if q is not p:
            q.open(t.site.url)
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


# pyatspi and GLib are imported where they are used: a run with no accessibility bus skips
# these checks, and needs neither.

# The accessibles under the page's document (its caption is the document's name).
def document(t):
    import pyatspi
    from gi.repository import GLib
    queue = [a for a in pyatspi.Registry.getDesktop(0) if a is not None]
    seen = 0
    while queue and seen < 5000:
        node = queue.pop(0)
        seen += 1
        try:
            if node.getRole() == pyatspi.ROLE_DOCUMENT_WEB and node.name == t.form["text"]:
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
    from gi.repository import GLib
    # The bus's events come through GLib's loop, run here while the test waits.
    end, context = time.monotonic() + seconds, GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(what, find, timeout=20):
    from gi.repository import GLib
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


def find_button(t):
    import pyatspi
    button = t.control("SpeedButton1")
    root = document(t)
    return root and next((n for n in under(root) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON
                          and n.name == button["text"]), None)


def read_names(t, page):
    import pyatspi
    from gi.repository import GLib
    button = t.control("SpeedButton1")
    fields = sorted(t.named("TEdit"), key=lambda c: (int(c["top"]), int(c["left"])))
    want = [c["accessibleName"] for c in fields]
    entries = lambda: [n.name for n in under(document(t)) if n.getRole() == pyatspi.ROLE_ENTRY]
    try:
        wait_for("fields of the form's names", lambda: entries() == want, timeout=10)
    except AssertionError:
        raise AssertionError(f"the entries are {entries()}, not {want}")
    wait_for(f"push button {button['text']!r}", lambda: find_button(t))
    described = lambda: find_button(t).description == button["accessibleDescription"]
    try:
        wait_for("button's description", described, timeout=10)
    except AssertionError:
        raise AssertionError(f"the button is described as {find_button(t).description!r}")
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
        polite = lambda: [said for said, source in told if said == "5 Cry, 75 S.Ore" and live(source) == "polite"]
        # WebKitGTK tells of the new line only as the label's, not as a live region's
        # (its bus carries no politeness for the page's live regions): what Orca hears
        # in the other two engines, tests/orca checks.
        if t.engine != "webkit":
            try:
                wait_for("polite live region told the line", polite, timeout=10)
            except AssertionError:
                raise AssertionError(f"the insertions told are {[(said, live(source)) for said, source in told]}")
    finally:
        pyatspi.Registry.deregisterEventListener(heard, *insertions)
    # The line itself is text where it stands, as browse mode reads on from the button: no
    # status bar, whose text Orca's browse mode leaves unread.
    as_text = lambda: [n for n in under(document(t)) if text(n) == "5 Cry, 75 S.Ore"]
    wait_for("line as text", as_text)
    assert not [n for n in under(document(t)) if n.getRole() == pyatspi.ROLE_STATUS_BAR], "a status bar"
    page.fill("Edit1", "x")
    page.click("SpeedButton1")
    box = page.wait_box()
    alert = wait_for("box", lambda: next((n for n in under(document(t))
                                          if attributes(n).get("xml-roles") == "alertdialog"), None))
    ok = next((n for n in under(alert) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)
    assert (alert.name, ok and ok.description) == (box["caption"], box["text"]), \
        f"the box reads {alert.name!r}, OK {ok and ok.description!r}"
    assert not [n for n in under(document(t)) if n.getRole() == pyatspi.ROLE_ENTRY], \
        "the form behind the box is still there to read"
    page.close_box()


def press(t, page):
    button = t.control("SpeedButton1")
    calculator = wait_for(f"push button {button['text']!r}", lambda: find_button(t))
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


NAMED = "a screen reader reads the fields' names, the button's description, the live line and the box"
PRESSED = "a screen reader presses the button through its accessible action"


# What a screen reader reads and does over AT-SPI, in an instance of the engine that
# exposes its accessibility, on this session's display and accessibility bus: the form's
# names, its live line and the box as an alert; the button's press through its action.
# Both checks share that instance, started for the first of them that runs.
@family
def screen_reader(t):
    if not os.environ.get("DISPLAY") or not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        for name in (NAMED, PRESSED):
            yield Check(name, None, engines=(), why="no X display and accessibility bus (run through PageTest.sh)")
        return
    shared = []

    def on_its_page(body):
        def run(t):
            if not shared:
                # WebKitGTK has no headless mode: the test's own page is on the bus already,
                # and a second one would show a second form of the same name.
                shared.append(t.page if t.engine == "webkit" else Page(t.engine, headless=False, accessible=True))
            shared[0].open(t.site.url)
            body(t, shared[0])
        return run
    try:
        yield Check(NAMED, on_its_page(read_names), reopen=False)
        yield Check(PRESSED, on_its_page(press), reopen=False)
    finally:
        if shared and shared[0] is not t.page:
            shared[0].quit()
