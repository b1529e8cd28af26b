# SPDX-License-Identifier: MIT
"""The table of the page's checks, which PageTest.py walks. A topic's module registers each of
its checks where it defines it:

    @check("the page describes itself in a meta description")
    def described(t): ...

t is the run (PageTest.Test): t.page, t.site, t.form, t.controls, the case tables... A check
runs on a fresh load of the page unless reopen=False; one that some engines cannot do names
the engines it runs in and why it is skipped in the others. A family (one check per row of
a case table, or checks that share a browser of their own) is a generator of the run that
yields its members as Check rows, in the order they run: the walk runs each as it comes,
so what follows the last yield is the family's clean-up."""
from dataclasses import dataclass

# The DevTools protocol's checks.
CHROMIUM = ("chromium",)
NO_CDP = "the DevTools protocol is Chromium's"


@dataclass
class Check:
    name: str
    body: object  # body(t)
    engines: tuple = None  # None: every engine
    why: str = ""  # why the other engines skip it
    reopen: bool = True
    topic: str = ""


@dataclass
class Family:
    members: object  # members(t) yields Checks
    topic: str


TABLE = []


def check(name, engines=None, why="", reopen=True):
    def register(body):
        TABLE.append(Check(name, body, engines, why, reopen, body.__module__))
        return body
    return register


def family(members):
    TABLE.append(Family(members, members.__module__))
    return members


def walk(t, topics):
    """The table's checks for the run, topic by topic in the order given, each topic's in the
    order its module registers them."""
    order = [topic.__name__ for topic in topics]
    for entry in sorted(TABLE, key=lambda entry: order.index(entry.topic)):
        if isinstance(entry, Family):
            yield from entry.members(t)
        else:
            yield entry
