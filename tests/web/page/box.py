# SPDX-License-Identifier: MIT
"""The error box: its caption, icon, words and OK, the ways it closes, the focus it gives back
and the selection it leaves, its backdrop, what it does to the live line and the field behind
it, and a pasted million characters shortened within the viewport."""
from .registry import Check, check, family

# WebKit keeps no more than this many characters in a text field, whatever the page does.
WEBKIT_FIELD_LIMIT = 524288


# The box, closed by each of the ways a user closes it.
def error_box(t, close):
    p = t.page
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
    close(p)
    p.wait("the box to close", "return !document.querySelector('dialog').open")
    # The page gives it back from the dialog's close event, a task after the close.
    p.wait("the focus back in Edit3", "return document.activeElement.id === 'Edit3'", timeout=2)
    p.fill("Edit1", "0")
    p.click("SpeedButton1")
    p.line("0 Cry, 0 S.Ore", "the form is not usable after the box")


@family
def error_boxes(t):
    for name, close in (("the error box: caption, icon, words, OK; OK closes it", lambda p: p.close_box()),
                        ("the error box closes with Escape", lambda p: p.key("Escape")),
                        ("the error box closes with Enter", lambda p: p.key("Enter"))):
        yield Check(name, lambda t, close=close: error_box(t, close))


# The engines give the focus back themselves when a modal dialog closes: the test takes
# it away first, in a listener that runs before any of the page's.
@check("the page itself gives the focus back when the box closes")
def page_returns_focus(t):
    p = t.page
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


# The page drops the document's selection while the box is up; the field's own stays.
@check("a field keeps its selection across the box")
def selection_kept_across_box(t):
    p = t.page
    p.fill("Edit1", "12x45")
    p.js("document.getElementById('Edit1').setSelectionRange(2, 3)")
    p.click("SpeedButton1")
    p.wait_box()
    p.close_box()
    p.frame()
    assert p.focused() == "Edit1" and p.selection() == [2, 3, 5], f"Edit1's selection {p.selection()}"


@check("OK keeps the focus after a click on the backdrop or the box's own text")
def backdrop_keeps_focus(t):
    p = t.page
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


# A box that comes while a line is still being announced empties the live regions
# first: the form behind the box comes back to the accessibility tree as it closes, and
# a region still holding the line would be announced again (Chromium does).
@check("a box coming while the line is announced empties the live regions")
def box_silences_the_line(t):
    p = t.page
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


# The document gives up its selection (which was in the field) before the box comes up:
# what the box's backdrop would otherwise leave the browser placing in the field's
# text. A field of a typed length keeps the focus until OK takes it, so that a screen
# reader goes from the field into the box; one of a pasted text gives it up at once,
# as its caret would cost every frame until the box is up.
@check("the document gives up its selection before the box comes up, a pasted field its focus")
def box_takes_the_field_away(t):
    p = t.page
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


@check("a pasted million characters open the box at once, shortened, within the viewport")
def million_paste(t):
    p = t.page
    huge = "<" + "5" * 999998 + ">"
    p.click_copying("Edit2", "'<' + '5'.repeat(999998) + '>'")
    p.select_all()
    p.key("v", "Control")
    length = p.wait("the paste", "const n = document.getElementById('Edit2').value.length; return n > 4 && n")
    # WebKit keeps no more than 524288 characters in a text field, whatever the page does.
    held = huge[:WEBKIT_FIELD_LIMIT] if t.engine == "webkit" else huge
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
