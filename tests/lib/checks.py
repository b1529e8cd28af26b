# SPDX-License-Identifier: MIT
"""What the Python tests share: the one way they count their checks (each check reports on its
own, and summary() closes with "N passed, N failed" and the skipped, and gives the exit status),
and the readers of the form's facts and of the shared case tables."""

class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.skipped = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL: {name}" + (f": {detail}" if detail else ""), flush=True)
        return ok

    def skip(self, name, why):
        """A check that waits for what the platform does not give yet: neither passed nor failed."""
        self.skipped += 1
        print(f"SKIP: {name}: {why}", flush=True)

    def summary(self):
        line = f"{self.passed} passed, {self.failed} failed"
        print(line + (f", {self.skipped} skipped" if self.skipped else ""), flush=True)
        return 1 if self.failed else 0


def load_facts(path):
    """The form's facts as the form compiler wrote them (Unit1.ui.tsv): a dict of rows by name,
    numbers as int, the texts unescaped."""
    def unescape(cell):
        out, i = [], 0
        while i < len(cell):
            if cell[i] == "\\" and i + 1 < len(cell):
                out.append({"t": "\t", "n": "\n", "r": "\r"}.get(cell[i + 1], cell[i + 1]))
                i += 2
            else:
                out.append(cell[i])
                i += 1
        return "".join(out)

    with open(path, encoding="utf-8") as table:
        lines = table.read().splitlines()
    columns = lines[0].split("\t")
    facts = {}
    for line in lines[1:]:
        row = dict(zip(columns, line.split("\t")))
        for key in ("index", "left", "top", "width", "height", "tab", "fontHeight"):
            row[key] = int(row[key]) if row[key] != "" else None
        for key in ("name", "text", "accessibleName", "font", "accessibleDescription"):
            row[key] = unescape(row[key])
        facts[row["name"]] = row
    return facts


def load_cases(path):
    """The rows of a shared case table (tests/cases): a name, then its four texts."""
    rows = []
    with open(path, encoding="utf-8") as table:
        for line in table.read().split("\n"):
            if line and not line.startswith("#"):
                cells = line.split("\t")
                assert len(cells) == 5, f"{path}: {cells[0]} has {len(cells)} columns"
                rows.append(cells)
    return rows
