#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The Debian packages of the programs a build ran in a root, from strace's log of it.

  ProgramsRan.py LOG ROOT
      LOG: strace -f --pidns-translation -e trace=execve,chroot,clone,clone3,fork,vfork of
      the build; ROOT: the root it chrooted into. Prints, for each program run inside the
      root (by a process that chrooted, or one it started after), its package as
      "NAME VERSION", NAME as a .buildinfo writes it (NAME:ARCH for a foreign architecture).
"""
import re
import subprocess
import sys


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    log, root = argv[1], argv[2]
    parent, chrooted, ran, pending = {}, {}, [], {}
    with open(log, encoding="utf-8", errors="replace") as file:
        for number, line in enumerate(file):
            match = re.match(r"(\d+) +(.*?)\s*$", line)
            if not match:
                continue
            pid, rest = int(match[1]), match[2]
            # A child's pid as strace's namespace has it, not the build root's own.
            result = re.search(r"= (\d+)(?: /\* (\d+) in strace's PID NS \*/)?$", rest)
            if re.match(r"(clone3?|v?fork)\(|<\.\.\. (clone3?|v?fork) resumed>", rest):
                if result:
                    parent[int(result[2] or result[1])] = pid
            elif rest.startswith("chroot(") and rest.endswith("= 0"):
                chrooted.setdefault(pid, number)
            elif rest.startswith("execve("):
                path = re.match(r'execve\("(/[^"]*)"', rest)
                if path and rest.endswith("= 0"):
                    ran.append((pid, number, path[1]))
                elif path and rest.endswith("<unfinished ...>"):
                    pending[pid] = path[1]
            elif rest.startswith("<... execve resumed>") and pid in pending:
                if rest.endswith("= 0"):
                    ran.append((pid, number, pending[pid]))
                del pending[pid]

    def inside(pid, number):
        if pid in chrooted and chrooted[pid] < number:
            return True
        pid = parent.get(pid)
        while pid:
            if pid in chrooted:
                return True
            pid = parent.get(pid)
        return False

    paths = sorted({path for pid, number, path in ran if inside(pid, number)})
    if not paths:
        sys.exit("ProgramsRan.py: no program ran in the root")
    real = subprocess.run(["chroot", root, "readlink", "-f", *paths], capture_output=True, text=True).stdout.split()
    candidates = sorted(set(paths + real + [p[4:] for p in paths + real if p.startswith("/usr/")]))
    owners = subprocess.run(["chroot", root, "dpkg-query", "-S", *candidates], capture_output=True, text=True).stdout
    native = subprocess.run(["chroot", root, "dpkg", "--print-architecture"], capture_output=True,
                            text=True).stdout.strip()
    versions = {}
    for line in subprocess.run(["chroot", root, "dpkg-query", "-W", "-f=${Package} ${Architecture} ${Version}\n"],
                               capture_output=True, text=True, check=True).stdout.splitlines():
        name, arch, version = line.split()
        versions[f"{name}:{arch}"] = version
        if arch in (native, "all"):
            versions[name] = version
    found = set()
    for line in owners.splitlines():
        if line.startswith("diversion by"):
            continue
        for package in line.rsplit(": ", 1)[0].split(", "):
            name, _, arch = package.partition(":")
            shown = name if arch in ("", native, "all") else f"{name}:{arch}"
            found.add(f"{shown} {versions[shown]}")
    for each in sorted(found):
        print(each)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
