# SPDX-License-Identifier: MIT
"""The shared case tables on the page: each row of Calculate.tsv typed in and calculated, each
of Refused.tsv refused with its box and the line before it kept; one check per row."""
import time

from .registry import Check, family


def calculates(t, amount, cry, ore, line):
    p = t.page
    p.fill("Edit1", amount)
    p.fill("Edit2", cry)
    p.fill("Edit3", ore)
    p.click("SpeedButton1")
    p.line(line)
    time.sleep(0.05)
    assert not p.box_open(), "an error box came up"


def refuses(t, amount, cry, ore, message):
    p = t.page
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


@family
def cases(t):
    for name, *row in t.calculate:
        yield Check(f"calculates: {name}", lambda t, row=row: calculates(t, *row))
    for name, *row in t.refused:
        yield Check(f"refuses: {name}", lambda t, row=row: refuses(t, *row))
