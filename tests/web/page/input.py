# SPDX-License-Identifier: MIT
"""Input on the page: the shared input table's web rows, made as real events and read against
the calls the page makes of the core, on the program and on the early script; typing, Tab
and the caret in the fields; the button under the mouse, touch and keys."""
import time

from .registry import Check, check, family


# The shared input table's web rows: the native events, made for real, and the calls
# the page makes of them (read where the page reports to the core), in the table's
# words; after each event the face the core's calls so far give, and at the end the
# click they make and the field's selection they leave. Once on the running program,
# once on the early script with the wasm held back at the server, whose record the
# program then replays through the core.
def words(t, call):
    button = t.control("SpeedButton1")
    bounds = [int(button[k]) for k in ("left", "top", "width", "height")]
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


def drive(t, native, calls, early):
    p = t.page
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
    at, mark = 0, len(p.trace())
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
        elif event[0] == "capture-lost" and t.engine == "chromium":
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
            mark = len(p.trace())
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


def made(t, calls, mark, early):
    p = t.page
    got = [words(t, c) for c in p.trace()[mark:]]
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


def on_the_program(t, native, calls):
    p = t.page
    p.start_trace()
    clicks, mark = drive(t, native, calls, False)
    made(t, calls, mark, False)
    if clicks:
        p.line("0 Cry, 0 S.Ore", "no click")
    else:
        assert p.kept() == "Result", "a click"


def on_the_early_script(t, native, calls):
    p = t.page
    slow = p.load_early(t.args.web)
    try:
        p.start_trace()
        clicks, _ = drive(t, native, calls, True)
        assert p.early(), "the program came before the wasm"
        slow.release()
        p.wait_program()
        made(t, calls, 0, True)
        if clicks:
            p.line("0 Cry, 0 S.Ore", "no click")
        else:
            assert p.kept() == "Result", "a click"
    finally:
        slow.stop()


@family
def input_table(t):
    for name, native, calls in t.input:
        if "assistive" in native:
            continue  # over AT-SPI, in the screen reader's check
        yield Check(f"input: {name}", lambda t, native=native, calls=calls: on_the_program(t, native, calls))
        yield Check(f"input before the program: {name}",
                    lambda t, native=native, calls=calls: on_the_early_script(t, native, calls), reopen=False)


def tab_stops(t):
    return [c["name"] for c in sorted((c for c in t.controls if c["tab"] is not None), key=lambda c: c["tab"])]


@check("Tab walks the fields in order, each entered with its text selected")
def tab_order(t):
    p, stops = t.page, tab_stops(t)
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
@check("the page itself selects the text of a field Tab enters")
def page_selects_on_tab(t):
    p, stops = t.page, tab_stops(t)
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


@check("a click puts the caret where it was clicked")
def caret_where_clicked(t):
    p = t.page
    r = p.rect("Edit2")
    p.click_at(r["x"] + r["w"] - 4, r["y"] + r["h"] / 2)
    assert p.focused() == "Edit2" and p.selection() == [4, 4, 4], f"caret {p.selection()}"
    p.click_at(r["x"] + 3, r["y"] + r["h"] / 2)
    assert p.selection() == [0, 0, 4], f"caret {p.selection()}"


@check("the button never takes the focus and is no tab stop")
def button_takes_no_focus(t):
    p = t.page
    p.click("Edit2")
    p.click("SpeedButton1")
    p.line("0 Cry, 0 S.Ore")
    assert p.focused() == "Edit2", f"the focus went to {p.focused()}"
    p.js("document.getElementById('SpeedButton1').focus()")
    assert p.focused() == "Edit2", "the button took the focus when asked"
    assert p.js("return document.getElementById('SpeedButton1').tabIndex") < 0


@check("the button fires on a release over it after a press on it, pressed while held")
def press_semantics(t):
    p = t.page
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


@check("right and middle clicks do nothing")
def other_buttons_do_nothing(t):
    p = t.page
    p.click("Edit3")
    for button in ("right", "middle"):
        p.click("SpeedButton1", button)
    time.sleep(0.05)
    assert p.kept() == "Result", f"Label1 shows {p.text('Label1')!r}"
    assert not p.box_open() and p.focused() == "Edit3"
    # And a left click after them still works the button.
    p.click("SpeedButton1")
    p.line("0 Cry, 0 S.Ore", "no line from a left click after the others")


@check("a touch works the button, and the focus stays", engines=("chromium", "firefox"),
       why="WebKitWebDriver sends touch actions as a mouse")
def touch_works_it(t):
    p = t.page
    p.click("Edit2")
    p.tap("SpeedButton1")
    p.line("0 Cry, 0 S.Ore", "no line after a tap")
    assert p.focused() == "Edit2", f"the tap moved the focus to {p.focused()}"


@check("Enter and Space in the fields calculate nothing")
def keys_calculate_nothing(t):
    p = t.page
    for c in t.named("TEdit"):
        p.click(c["name"])
        before = p.value(c["name"])
        p.key("Enter")
        p.key("Space")
        assert p.value(c["name"]) == before + " ", f"{c['name']} holds {p.value(c['name'])!r}"
    time.sleep(0.05)
    assert p.kept() == "Result" and not p.box_open()


# A second button pressed and let go while the left is held comes as moves, which the
# page tells the core as that button's press and release (the core ignores both).
@check("a second button pressed while the left is held is told the core as that button's",
       engines=("chromium", "firefox"),
       why="WebKitWebDriver's second button, let go while the left is held, makes no event")
def second_button_while_held(t):
    p = t.page
    x, y = p.centre("SpeedButton1")
    p.start_trace()
    for button in ("right", "middle"):
        mark = len(p.trace())
        p.move(x, y)
        p.down()
        p.down(button)
        p.up(button)
        p.up()
        p.frame()
        got = [words(t, c) for c in p.trace()[mark:]]
        want = ["down left in", f"down {button} in", f"up {button} in", "up left in"]
        assert got == want, f"the core heard {got}, not {want}"
    p.line("0 Cry, 0 S.Ore", "no click from the left button's release")

# A press begun before the program and still held when it arrives goes on from there:
