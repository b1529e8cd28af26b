# SPDX-License-Identifier: MIT
"""The README's pictures of the page (PageTest.py --screenshots FOLDER, in Chromium): the form
after a calculation at two pixel ratios, the error box, and the form on a phone."""
import os


def take(t, folder):
    p = t.page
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
        p.open(t.site.url)
        for id, text in (("Edit1", "100"), ("Edit2", "2"), ("Edit3", "1")):
            p.fill(id, text)
        p.click("SpeedButton1")
        p.click("Edit1")

    for ratio, name in ((1, "web.png"), (2, "web@2x.png")):
        e.viewport(480, 320, ratio)
        calculated()
        shot(name, "main")
    e.viewport(480, 320, 1)
    p.open(t.site.url)
    p.fill("Edit2", "28 20")
    p.click("SpeedButton1")
    p.wait_box()
    shot("web-error.png", "dialog")
    e.viewport(360, 740, 2, mobile=True)
    e.touch(True)
    calculated()
    shot("web-phone.png", "main")
