#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# The page in headless Chromium and Firefox ESR and in WebKitGTK (--engine, any of them), served
# from 127.0.0.1: navigation to the form taking input, against a bare page of the same five
# elements without wasm with the page's sheet and fonts, and against a minimal one in plain
# sans-serif (both made from the facts table), taken in turn (not in WebKitGTK,
# whose driver runs no script before the page's); the bytes of a first visit, compressed; click
# to new result line; a million characters pasted into a field to the error box. No timed load
# goes through a service worker, nor is watched by the DevTools; each way of loading has a
# browser of its own, in which each load in one context starts from the same blank page.
# --fresh times first visits in a browser context of their own too; --also times other builds
# of the page in the same turns.
# Usage: PageBench.py --web build/web --facts Unit1.ui.tsv [--runs N] [--engine chromium ...]
#                     [--fresh] [--also NAME=DIR ...]
import argparse
import gzip
import html
import json
import os
import shutil
import statistics
import sys
import tempfile
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from page.driver import Page, read_facts  # noqa: E402
from Browsers import ENGINES, Site, WebSocket  # noqa: E402

# When the form takes input: the first frame drawn once the first field has the focus, in ms
# from the navigation's start (a frame waits for the stylesheet).
READY = """addEventListener('focusin', () => requestAnimationFrame(() => { window.benchReady = performance.now(); }),
                            {capture: true, once: true});"""


# No timed load goes through a service worker: none is registered.
NO_WORKER = """if (navigator.serviceWorker) navigator.serviceWorker.register =
    () => Promise.reject(new Error('no workers in this run'));
"""


def baseline(form, controls, font, style):
    rows = []
    for c in controls:
        place = (f"position:absolute;left:{c['left']}px;top:{c['top']}px;"
                 f"width:{c['width']}px;height:{c['height']}px")
        text = html.escape(c["text"])
        if c["class"] == "TEdit":
            focus = " autofocus" if c["tab"] == 0 else ""
            rows.append(f'<input class="brywen-edit" id="{c["name"]}" style="{place}" value="{text}"'
                        f' aria-label="{html.escape(c["accessibleName"])}"{focus}>')
        elif c["class"] == "TLabel":
            rows.append(f'<div class="brywen-label" id="{c["name"]}" style="{place};justify-content:center">'
                        f'{text}</div>')
        else:
            rows.append(f'<div class="brywen-button" role="button" id="{c["name"]}" style="{place}">{text}</div>')
    return ("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
            f"<title>{html.escape(form['text'])}</title><style>{style}</style></head>"
            f"<body><main class=\"brywen-form\" style=\"width:{form['width']}px;height:{form['height']}px;"
            f"font:{font}px 'MS Sans Serif','Liberation Sans',Arial,sans-serif;background:ButtonFace\">"
            + "".join(rows) + "</main></body></html>\n")


def minimal(form, controls):
    """The least page of the same five elements: plain sans-serif, no sheet, no script, the
    first field focused by the parser. What the page's first frame is held against."""
    rows = []
    for c in controls:
        place = f"position:absolute;left:{c['left']}px;top:{c['top']}px;width:{c['width']}px;height:{c['height']}px"
        text = html.escape(c["text"])
        if c["class"] == "TEdit":
            focus = " autofocus" if c["tab"] == 0 else ""
            rows.append(f'<input id="{c["name"]}" style="{place}" value="{text}"{focus}>')
        else:
            rows.append(f'<div id="{c["name"]}" style="{place}">{text}</div>')
    return ("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
            f"<title>{html.escape(form['text'])}</title></head><body style=\"font:11px sans-serif\">"
            f"<main style=\"position:relative;width:{form['width']}px;height:{form['height']}px\">"
            + "".join(rows) + "</main></body></html>\n")


# Asked once the page has loaded, and answered from within it: polling from here would take
# the page's main thread while it starts.
POLL = """const done = arguments[0];
    const poll = () => window.benchReady ? done(window.benchReady) : setTimeout(poll, 1);
    poll();"""


class Browser:
    """Chromium's DevTools session for the whole browser, kept for the run."""

    def __new__(cls, e):
        if not hasattr(e, "bench_browser"):
            e.bench_browser = super().__new__(cls)
            where = e.driver.capabilities["goog:chromeOptions"]["debuggerAddress"]
            host, port = where.rsplit(":", 1)
            with urllib.request.urlopen(f"http://{where}/json/version") as answer:
                path = "/" + json.load(answer)["webSocketDebuggerUrl"].split("/", 3)[3]
            e.bench_browser.ws, e.bench_browser.next = WebSocket(host, int(port), path), 0
        return e.bench_browser

    def send(self, method, params=None):
        self.next += 1
        self.ws.send(json.dumps({"id": self.next, "method": method, "params": params or {}}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == self.next:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]


def fresh(e, url, script):
    """One load in a tab of a browser context of its own, made for it and then thrown away."""
    if e.name == "chromium":
        # A page's DevTools session may not make contexts: the browser's own may.
        browser = Browser(e)
        context = browser.send("Target.createBrowserContext")["browserContextId"]
        tab = browser.send("Target.createTarget", {"url": "about:blank", "browserContextId": context})["targetId"]
        was = e.driver.current_window_handle
        try:
            e.driver.switch_to.window(tab)
            e.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": script})
            e.navigate(url)
            return e.js_async(POLL)
        finally:
            e.driver.close()
            e.driver.switch_to.window(was)
            browser.send("Target.disposeBrowserContext", {"browserContextId": context})
    context = e.send("browser.createUserContext", {})["userContext"]
    tab = e.send("browsingContext.create", {"type": "tab", "userContext": context})["context"]
    was = e.context
    try:
        e.send("script.addPreloadScript", {"functionDeclaration": "() => {\n" + script + "\n}",
                                           "userContexts": [context]})
        e.context = tab
        e.navigate(url)
        return e.js_async(POLL)
    finally:
        e.context = was
        e.send("browsingContext.close", {"context": tab})
        e.send("browser.removeUserContext", {"userContext": context})


def median(values):
    return statistics.median(values)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--facts", required=True)
    parser.add_argument("--runs", type=int, default=41)
    parser.add_argument("--engine", action="append", choices=ENGINES)
    parser.add_argument("--also", action="append", default=[], metavar="NAME=DIR",
                        type=lambda v: tuple(v.split("=", 1)) if "=" in v and v.split("=", 1)[0].isalnum()
                        else parser.error(f"--also takes NAME=DIR, not {v}"),
                        help="another build of the page, timed in turn with this one (before and after a change)")
    parser.add_argument("--fresh", action="store_true",
                        help="also time first visits each in a browser context of its own")
    args = parser.parse_args()
    status = 0
    for engine in args.engine or ["chromium", "firefox", "webkit"]:
        status |= bench(args, engine)
    return status


def bench(args, engine):
    form, controls = read_facts(args.facts)

    folder = tempfile.mkdtemp(prefix="brywen-bench-")
    shutil.copytree(args.web, folder, dirs_exist_ok=True)
    # The bare page has the same sheet inline, as the page has, without the form's own rules:
    # no fetch before its frame.
    with open(os.path.join(args.web, "index.html"), encoding="utf-8") as f:
        page_html = f.read()
    style = page_html[page_html.index("<style>") + len("<style>"):page_html.index("</style>")]
    style = style[:style.index("\n/* The form's geometry, from its description. */")]
    with open(os.path.join(folder, "baseline.html"), "w", encoding="utf-8") as f:
        f.write(baseline(form, controls, -form["fontHeight"], style))
    with open(os.path.join(folder, "minimal.html"), "w", encoding="utf-8") as f:
        f.write(minimal(form, controls))
    with open(os.path.join(folder, "blank.html"), "w", encoding="utf-8") as f:
        f.write("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>-</title></head></html>\n")
    for name, web in args.also:
        shutil.copytree(web, os.path.join(folder, name))
    # Firefox rounds its clocks to a millisecond unless told not to; Chromium's DevTools would
    # watch every request.
    options = ({"prefs": {"privacy.reduceTimerPrecision": False}} if engine == "firefox"
               else {"network_log": False})
    page = Page(engine, **options)
    site = first = None
    try:
        # A first visit, until the service worker has kept every file: what the server sent
        # whole, compressed as a host would (gzip -9), and what it answered "not modified".
        visit = Site(folder)
        page.open(visit.url)
        page.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=30)
        page.wait("the worker", "return !!navigator.serviceWorker.controller")
        visit.stop()
        sent = [path for path, code in visit.requests if code == 200]
        unchanged = sum(1 for _, code in visit.requests if code == 304)

        # WebKitWebDriver runs no script of its own before the page's, which the start's
        # measure needs.
        timed = hasattr(page.e, "preload")

        # Each timed load comes from the same blank page of its server, once that has drawn a
        # frame: leaving a page is part of the next navigation's time (the program's page takes
        # some 5 ms more to put away than the bare one, in Chromium), which would charge each
        # page for the one timed before it.
        def ready(timer, url):
            timer.navigate(url[:url.index("/", len("http://"))] + "/blank.html")
            timer.js_async("requestAnimationFrame(() => setTimeout(arguments[0]))")
            timer.navigate(url)
            return timer.js_async(POLL)

        # A first visit (nothing kept: every file from the server), one with the files fresh
        # in the HTTP cache (as a host's max-age keeps them): the page's own cost, with no
        # server in the way; and a first visit in a browser context of its own each time, as a
        # new visitor's browser is (no process, connection or compiled code kept from the load
        # before). The first start of each is not counted: the browser's own warming up.
        first = Site(folder, "no-store")
        site = Site(folder, "max-age=3600")
        url = site.url
        starts = {}
        modes = [("first visit", first.url, ready), ("HTTP cache", url, ready)]
        if args.fresh:
            modes.append(("fresh context", first.url,
                          lambda timer, at: fresh(timer.e, at, NO_WORKER + READY)))
        for mode, at, load in modes if timed else ():
            # Each mode in a browser of its own: after some hundreds of loads a browser draws
            # them slower and less evenly (Chromium's cached loads, from some 25 ms to 55).
            timer = Page(engine, **options)
            try:
                timer.e.preload(NO_WORKER + READY)
                others = {"baseline": "baseline.html", "minimal": "minimal.html",
                          **{name: f"{name}/" for name, _ in args.also}}
                load(timer, at)
                for other in others.values():
                    load(timer, at + other)
                starts[mode] = {"brywen": [], **{name: [] for name in others}}
                for _ in range(args.runs):
                    starts[mode]["brywen"].append(load(timer, at))
                    for name, other in others.items():
                        starts[mode][name].append(load(timer, at + other))
            finally:
                timer.quit()

        # Click to line: from the release's time stamp to the line changed, and to the frame
        # after it.
        page.open(url)
        page.fill("Edit2", "2")
        page.fill("Edit3", "1")
        page.js("""window.benchTimes = [];
            const label = document.getElementById('Label1');
            addEventListener('pointerup', (e) => { window.benchUp = e.timeStamp; }, true);
            new MutationObserver(() => {
                const changed = performance.now();
                requestAnimationFrame(() => benchTimes.push([changed - benchUp, performance.now() - benchUp]));
            }).observe(label, {subtree: true, childList: true, characterData: true});""")
        for i in range(60):
            page.js("document.getElementById('Edit1').value = arguments[0]", str(1000 + i))
            page.click("SpeedButton1")
            page.wait("the line", "return benchTimes.length === arguments[0]", i + 1)
        clicks = page.js("return benchTimes")[10:]

        # A million characters pasted into Edit2: the click's release to the box open, to its
        # frame, and the part of that spent in the program's own code (the click's handler and
        # the posted box, wrapped here).
        boxes = []
        for _ in range(7):
            page.open(url)
            page.click_copying("Edit2", "'<' + '5'.repeat(999998) + '>'")
            page.select_all()
            page.key("v", "Control")
            page.wait("the paste", "return document.getElementById('Edit2').value.length > 4")
            page.frame()
            page.js("""window.bench = {code: 0};
                for (const name of ['_brywen_mouse_up', '_brywen_run_posted']) {
                    const called = window[name];
                    window[name] = function(...args) {
                        const start = performance.now();
                        called(...args);
                        bench.code += performance.now() - start;
                    };
                }
                addEventListener('pointerup', (e) => { bench.up = e.timeStamp; }, true);
                new MutationObserver(() => {
                    const d = document.querySelector('dialog');
                    if (!d || !d.open || bench.open) return;
                    bench.open = performance.now() - bench.up;
                    requestAnimationFrame(() => { bench.frame = performance.now() - bench.up; });
                }).observe(document.body, {subtree: true, childList: true, attributes: true});""")
            page.click("SpeedButton1")
            page.wait("the box", "return window.bench.frame")
            boxes.append(page.js("return [bench.open, bench.frame, bench.code]"))
    finally:
        page.quit()
        for server in (site, first):
            if server:
                server.stop()
        shutil.rmtree(folder, ignore_errors=True)

    def compressed(names):
        total = 0
        for name in names:
            with open(os.path.join(args.web, name.lstrip("/") or "index.html"), "rb") as f:
                total += len(gzip.compress(f.read(), 9, mtime=0))
        return total

    page_files = [f for f in ["index.html", "brywen.css", "brywen.js", "brywen.wasm"] if os.path.exists(os.path.join(args.web, f))]
    shown = {"chromium": "headless Chromium", "firefox": "headless Firefox", "webkit": "WebKitGTK"}[engine]
    print(f"\nThe page in {shown} from 127.0.0.1, median of {args.runs} loads each,"
          " taken in turn (a ratio: the median of each turn's):")
    print(f"  {'':40} {'brywen':>10} {'baseline':>10} {'ratio':>7} {'minimal':>10} {'ratio':>7} {'goal':>7}")
    goals = {"first visit": 1.15, "HTTP cache": 1.05, "fresh context": 1.15}
    if not starts:
        print(f"  {'navigation to input':40} not measured: no script can run before the page's")
    # A ratio is the median of each turn's own: the loads of one turn come one after the
    # other, so a browser or machine that slows down over the run slows both sides of it.
    def ratio(runs, name, against):
        return median([x / y for x, y in zip(runs[name], runs[against])])

    for mode, runs in starts.items():
        a, b, m = median(runs["brywen"]), median(runs["baseline"]), median(runs["minimal"])
        print(f"  {'navigation to input, ' + mode + ' (ms)':40} {a:10.1f}"
              f" {b:10.1f} {ratio(runs, 'brywen', 'baseline'):7.3f}"
              f" {m:10.1f} {ratio(runs, 'brywen', 'minimal'):7.3f} {goals.get(mode, ''):7}")
        for name, _ in args.also:
            o = median(runs[name])
            print(f"  {'  ' + name:40} {o:10.1f} {'':10} {ratio(runs, name, 'baseline'):7.3f} {'':10}"
                  f" {ratio(runs, name, 'minimal'):7.3f}")
    print(f"  {'the page alone, gzip -9 (KiB)':40} {compressed(page_files) / 1024:10.1f}"
          f"   ({', '.join(page_files)})")
    print(f"  {'first visit, gzip -9 (KiB)':40} {compressed(sent) / 1024:10.1f}"
          f"   ({len(sent)} files sent, {unchanged} not modified; goal 100)")
    print(f"  {'click to new line (ms)':40} {median([c[0] for c in clicks]):10.2f}"
          f"   to the frame after it: {median([c[1] for c in clicks]):.2f} (goal 16)")
    print(f"  {'million pasted characters to box (ms)':40} {median([c[0] for c in boxes]):10.1f}"
          f"   to the frame after it: {median([c[1] for c in boxes]):.1f} (goal 200)")
    print(f"  {'  of which the program (ms)':40} {median([c[2] for c in boxes]):10.1f}"
          f"   (the rest: the browser's frames with the text in the field)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
