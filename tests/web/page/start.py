# SPDX-License-Identifier: MIT
"""The page's start: a first visit, a page built without one of its controls, and the form
before its program arrives (typing, a click, the first tab stop, a press held across the
arrival), with the wasm held back at a server of the check's own."""
import hashlib
import os
import re
import shutil
import tempfile

from .driver import EARLY, Site
from .registry import check


@check("a first visit fetches the wasm once", reopen=False)
def first_visit(t):
    p = t.page
    # Its own origin: nothing cached for it yet, no worker.
    folder = tempfile.mkdtemp(prefix="brywen-visit-")
    shutil.copytree(t.args.web, folder, dirs_exist_ok=True)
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
        with open(os.path.join(t.args.web, "brywen.wasm"), "rb") as f:
            build = hashlib.sha256(f.read()).hexdigest()
        assert kept == [build], f"the caches' brywen.wasm: {kept}, the build's {build}"
    finally:
        fresh.stop()
        shutil.rmtree(folder, ignore_errors=True)


# A copy of the page as built, but for one change to its index.html, in a folder of
# its own for the caller to remove.
def edited_page(t, pattern, replacement, missing):
    folder = tempfile.mkdtemp(prefix="brywen-page-")
    shutil.copytree(t.args.web, folder, dirs_exist_ok=True)
    index = os.path.join(folder, "index.html")
    with open(index, encoding="utf-8") as f:
        html, made = re.subn(pattern, replacement, f.read())
    assert made == 1, missing
    with open(index, "w", encoding="utf-8") as f:
        f.write(html)
    return folder


# The program adopts the form the page was built with: a page built without one of
# its elements is refused, with the box, as a form the back-end can't draw.
@check("a page built without a control is refused", reopen=False)
def built_without_a_control(t):
    p = t.page
    field = t.named("TEdit")[-1]["name"]
    folder = edited_page(t, rf'<input id="{field}"[^>]*>\n', "", f"no {field} in the page")
    lacking = Site(folder)
    try:
        p.load(lacking.url)
        box = p.wait_box()
        want = f"{t.form['name']}: the back-end has no peer for {field}."
        assert box["text"] == want, f"the box says {box['text']!r}, not {want!r}"
    finally:
        lacking.stop()
        shutil.rmtree(folder, ignore_errors=True)


# The form takes input before its program arrives: the first field focused with its
# text selected, typing, a press on the button with its face down; the click is
# answered once the program is there, with what was typed.
@check("before its program the form takes typing and a click, answered once it comes", reopen=False)
def before_the_program(t):
    p = t.page
    slow = p.load_early(t.args.web)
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
        assert p.text("Label1") == t.control("Label1")["text"], "a line before the program"
        assert p.early(), "the program came before the wasm"
        slow.release()
        p.line("10 Cry, 150 S.Ore", "the early click was not answered")
        assert p.kept() == "10 Cry, 150 S.Ore"
        assert p.focused() == "Edit1", f"the focus went to {p.focused()!r}"
    finally:
        slow.stop()


# Before its program the window's first entry goes to the form's first tab stop as the
# page names it, not to the first field in the page: here the last one.
@check("before its program the focus goes to the first tab stop the page names", reopen=False)
def first_stop_before_the_program(t):
    p = t.page
    field = t.named("TEdit")[-1]["name"]
    folder = edited_page(t, r'data-first-stop="[^"]*"', f'data-first-stop="{field}"',
                         "the page names no first stop")
    slow = Site(folder)
    slow.hold("/brywen.wasm")
    try:
        p.load(slow.url)
        p.wait(f"{field} to have the focus before the program",
               "return document.activeElement && document.activeElement.id === arguments[0]"
               f" && !!{EARLY}", field)
        assert p.selection()[:2] == [0, len(p.value(field))], f"{field}'s selection {p.selection()}"
    finally:
        slow.stop()
        shutil.rmtree(folder, ignore_errors=True)


# A press begun before the program and still held when it arrives goes on from there:
# its moves set the face, and its release over the button clicks.
@check("a press held as the program arrives is the program's", reopen=False)
def press_held_across_the_arrival(t):
    p = t.page
    slow = p.load_early(t.args.web)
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
        p.wait_program()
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
