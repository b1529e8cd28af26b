# SPDX-License-Identifier: MIT
"""Offline and privacy: the page's content security policy, manifest and icons; installable;
the service worker (offline from its cache, a new deploy, a first visit's leftovers); nothing
stored, no request off the page's origin, nothing in the console. These run last: the origin
and the console checks read what the whole run left."""
import base64
import hashlib
import os
import re
import shutil
import tempfile
import time

from .driver import Site
from .registry import CHROMIUM, NO_CDP, Check, check, family


@check("the policy allows only the page's scripts and wasm; the manifest and its icons")
def static_page(t):
    p, form = t.page, t.form
    with open(os.path.join(t.args.web, "index.html"), encoding="utf-8") as f:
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


@check("the page is installable", engines=CHROMIUM, why=NO_CDP)
def installable(t):
    p, e = t.page, t.page.e
    p.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=20)
    p.wait("the service worker to control the page", "return !!navigator.serviceWorker.controller")
    manifest = e.cdp("Page.getAppManifest")
    assert not manifest.get("errors"), f"manifest: {manifest['errors']}"
    errors = e.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
    assert not errors, f"not installable: {errors}"


# Offline: every connection the browser holds is closed, and the server, still on its
# port, answers nothing and counts what reaches it: all must come from the worker.
@check("after one visit the page works with the network off, all from the worker's cache")
def offline(t):
    p = t.page
    p.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=20)
    p.wait("the service worker to control the page", "return !!navigator.serviceWorker.controller")
    t.site.go_offline()
    try:
        p.open(t.site.url)
        p.fill("Edit1", "100")
        p.fill("Edit2", "2")
        p.fill("Edit3", "1")
        p.click("SpeedButton1")
        p.line("5 Cry, 75 S.Ore")
        # The browser's own look for a new worker goes to the network by design.
        asked = [path for path in t.site.refused if path.split("?")[0] != "/sw.js"]
        assert not asked, f"offline, these reached the server: {asked}"
    finally:
        t.site.go_online()


@check("a new deploy brings a new worker, which drops the old cache", reopen=False)
def new_version(t):
    p = t.page
    folder = tempfile.mkdtemp(prefix="brywen-deploy-")
    other = None
    try:
        shutil.copytree(t.args.web, folder, dirs_exist_ok=True)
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


@check("nothing is stored besides the worker's cache, a box opened or not")
def nothing_stored(t):
    p, e = t.page, t.page.e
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
    if t.engine == "chromium":
        usage = e.cdp("Storage.getUsageAndQuota", {"origin": t.site.url.rstrip("/")})["usageBreakdown"]
        kept = {u["storageType"] for u in usage if u["usage"] > 0}
        assert kept <= {"service_workers", "cache_storage"}, f"stored: {kept}"
        cookies = e.cdp("Network.getCookies", {"urls": [t.site.url]})["cookies"]
        assert not cookies, cookies


# A hand-over the worker never took (a load while one worker replaced another leaves
# one, which no worker is left to drop): the page drops it once a worker serves it.
@check("a hand-over no worker took is dropped by the page")
def hand_over_dropped(t):
    p = t.page
    p.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=20)
    name = p.js("return 'brywen ' + new URL('./', location.href).href + ' page'")
    p.js_async("""const done = arguments[1];
        caches.open(arguments[0]).then((c) => c.put('brywen.wasm', new Response('left over'))).then(() => done());""",
               name)
    p.open(t.site.url)
    end = time.monotonic() + 10
    while name in p.js_async("caches.keys().then(arguments[0])"):
        assert time.monotonic() < end, f"the hand-over {name!r} is still there"
        time.sleep(0.1)


@check("no request leaves the page's origin")
def stays_on_its_origin(t):
    p, e = t.page, t.page.e
    p.logs()
    origin = lambda url: "/".join(url.split("/")[:3])  # noqa: E731
    if hasattr(e, "requests"):
        asked = p.requests
    else:
        # What this document loaded, as the page itself can tell.
        asked = [(t.site.url, u) for u in p.js(
            "return [location.href, ...performance.getEntriesByType('resource').map((r) => r.name)]")]
    away = [url for page, url in asked if page and origin(url) != origin(page)]
    files = {url.split("/")[-1] for _, url in asked}
    assert {"brywen.js", "brywen.wasm"} <= files, f"the program's files not among {sorted(files)}"
    assert not away, f"requests elsewhere: {away[:5]} of {len(asked)}"
    # The worker's too, which no engine lists with the page's: another origin that
    # records what reaches it, after a load the worker served and a calculation.
    p.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=20)
    p.open(t.site.url)
    p.wait("the service worker to control the page", "return !!navigator.serviceWorker.controller")
    p.fill("Edit1", "100")
    p.click("SpeedButton1")
    p.line("0 Cry, 0 S.Ore")
    p.frame()
    assert not t.elsewhere.requests, f"reached {t.elsewhere.url}: {t.elsewhere.requests[:5]}"


# A file the worker does not keep is asked of the page's own origin, and of no other.
@check("a file the worker does not keep is asked of the page's origin")
def worker_misses_a_file(t):
    p = t.page
    p.js_async("navigator.serviceWorker.ready.then(() => arguments[0]())", timeout=20)
    p.open(t.site.url)
    p.wait("the service worker to control the page", "return !!navigator.serviceWorker.controller")
    # A file of the page's folder that the worker does not keep (nor the worker itself).
    with open(os.path.join(t.args.web, "sw.js"), encoding="utf-8") as f:
        kept = set(re.findall(r"'([^']+)':", re.search(r"const files = \{(.*?)\};", f.read(), re.S).group(1)))
    missed = sorted(name for name in os.listdir(t.args.web) if name not in kept | {"sw.js"}
                    and os.path.isfile(os.path.join(t.args.web, name)))
    assert missed, f"the worker keeps every file of {t.args.web}"
    before = len(t.elsewhere.requests)
    status = p.js_async("fetch(arguments[0] + '?' + Date.now()).then((r) => arguments[1](r.status),"
                        " (e) => arguments[1](String(e)))", missed[0])
    assert status == 200, f"{missed[0]}: the page got {status!r}"
    asked = [path for path, _ in t.site.requests if path.startswith("/" + missed[0] + "?")]
    assert asked, f"the page's server was not asked for {missed[0]}"
    assert len(t.elsewhere.requests) == before, f"reached {t.elsewhere.url}: {t.elsewhere.requests[before:]}"


def quiet_console(t):
    p = t.page
    p.logs()
    assert not p.console, f"{len(p.console)} console messages: {[m[:200] for _, m in p.console[:5]]}"


# WebKitGTK's: a first visit in a browser of its own, until its worker has kept the
# page's files.
def quiet_console_of_a_visit(t):
    e = t.page.e
    visit = Site(t.args.web)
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


# Last of all, as it reads what the whole run left in the console.
@family
def console(t):
    name = "nothing reaches the console"
    if hasattr(t.page.e, "console_of_load"):
        yield Check(name, quiet_console_of_a_visit, reopen=False)
    else:
        yield Check(name, quiet_console)
