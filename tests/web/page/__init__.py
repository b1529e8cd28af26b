# SPDX-License-Identifier: MIT
"""The page's checks, which PageTest.py runs, one module per topic; TOPICS is the order they
run in. driver.py drives the page (the Page class, the page's test hooks, the readers of the
facts and the input table); registry.py is the table the topics register their checks in.

    start          a first visit, the form before its program arrives
    layout         the form as described, its colours and result line, zoom, a phone
    calculation    the shared case tables' rows, calculated and refused
    input          the input table's rows, typing, Tab, the button under mouse, touch, keys
    box            the error box: its words, closing, focus, backdrop, a million pasted
    accessibility  the accessibility tree, axe-core, forced colours, a screen reader
    offline        policy, manifest, the worker offline, privacy, the quiet console (last)"""
from . import accessibility, box, calculation, input, layout, offline, start

TOPICS = (start, layout, calculation, input, box, accessibility, offline)
