#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The third-party notices and the release's SBOM, both from app/components.tsv.

  components.py notices TABLE IN[,IN...] TITLE OUT
      the notice file for the binaries that carry the rows of IN: each component with its
      version, licence, and the copyright lines and licence text of its Debian package's
      copyright file, read now (never a copy kept here).
  components.py sbom TABLE DIR VERSION EPOCH OUT
      a CycloneDX 1.6 SBOM of every file in DIR: its SHA-256, the components it carries, the
      files the installer writes and the zip holds with theirs, for the Debian packages the
      packages they depend on as their Depends says, and the tools that built them.
  components.py buildinfo DIR VERSION EPOCH COMMIT OUT PACKAGE...
      the build record: the SHA-256 and size of every file in DIR, and every Debian package
      installed (the build root's) at its version; each PACKAGE named must be one of them.
"""
import hashlib
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile
import zipfile
import uuid
from datetime import datetime, timezone


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            cells = line.rstrip("\n").split("\t")
            if len(cells) != 7:
                sys.exit(f"{path}: not 7 cells: {line!r}")
            name, carried_in, licence, notice, package, stanzas, version = cells
            carried_in, _, as_file = carried_in.partition(":")
            rows.append({"name": name, "in": carried_in, "file": as_file, "licence": licence, "notice": notice == "yes",
                         "package": package, "stanzas": [] if stanzas == "-" else stanzas.split("|"),
                         "version": version})
    return rows


def package_version(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True)
    if result.returncode != 0 or not result.stdout:
        sys.exit(f"components.py: package {package} is not installed")
    return result.stdout


def source_of(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${source:Package} ${source:Version}", package],
                            capture_output=True, text=True)
    if result.returncode != 0 or not result.stdout:
        sys.exit(f"components.py: package {package} is not installed")
    return result.stdout.split()


def version_of(row):
    if row["version"] == "pkg":
        return package_version(row["package"])
    with open(row["version"], encoding="utf-8") as file:
        return file.readline().strip()


def copyright_paragraphs(package):
    """The paragraphs of a DEP-5 copyright file, each a dict of its fields."""
    path = f"/usr/share/doc/{package}/copyright"
    paragraphs, fields, key = [], {}, None
    with open(path, encoding="utf-8") as file:
        for line in file.read().split("\n") + [""]:
            if not line.strip():
                if fields:
                    paragraphs.append(fields)
                fields, key = {}, None
            elif line[0] in " \t" and key:
                fields[key] += "\n" + line
            else:
                key, _, value = line.partition(":")
                key = key.lower()
                fields[key] = value.strip()
    return path, paragraphs


def unfold(value):
    """A field's continuation lines as text: the leading space gone, "." an empty line."""
    lines = []
    for line in value.split("\n"):
        line = line[1:] if line[:1] in (" ", "\t") else line
        lines.append("" if line.strip() == "." else line.rstrip())
    return "\n".join(lines)


def notice_of(row):
    path, paragraphs = copyright_paragraphs(row["package"])
    standalone = {p["license"].split("\n")[0].strip().lower(): p["license"]
                  for p in paragraphs if "license" in p and "files" not in p}
    parts = []
    for pattern in row["stanzas"]:
        matches = [p for p in paragraphs if "files" in p and p["files"].split()[0] == pattern]
        if len(matches) != 1:
            sys.exit(f"components.py: {path}: no single Files stanza for {pattern}")
        stanza = matches[0]
        licence = stanza.get("license", "")
        name, _, text = licence.partition("\n")
        if text.strip():
            text = unfold(text).strip() + "\n"
        else:
            # A choice or a sum of licences, each in a paragraph of its own.
            text = ""
            for each in filter(None, re.split(r"\s+(?:or|and)\s+|[()]", name.strip())):
                body = standalone.get(each.strip().lower(), "").partition("\n")[2]
                if not body.strip():
                    sys.exit(f"components.py: {path}: no text for the licence {each}")
                text += f"\nLicense {each.strip()}:\n{unfold(body).strip()}\n"
        parts.append(f"Files: {' '.join(stanza['files'].split())}\n"
                     f"Copyright: {unfold(stanza.get('copyright', '')).strip()}\n"
                     f"License: {name.strip()}\n{text}")
    return path, parts


def notices(table, carried_in, title, out):
    wanted = carried_in.split(",")
    rows = [row for row in read_table(table) if row["in"] in wanted]
    text = f"{title}\n\n"
    text += ("These binaries hold code of the following projects, built by Debian's compilers from\n"
             "Debian's packages. Each one's copyright and licence is quoted below as the package's\n"
             "copyright file states it.\n\n")
    for row in rows:
        if not row["notice"]:
            continue
        path, parts = notice_of(row)
        text += "=" * 78 + "\n"
        text += f"{row['name']} {version_of(row)}\nLicence: {row['licence']}\n"
        text += f"From the Debian package {row['package']}, {path}:\n\n"
        text += "\n".join(parts) + "\n"
        source, source_version = source_of(row["package"])
        text += (f"Its source, as built into these binaries, is Debian's source package {source}, version\n"
                 f"{source_version}: `apt-get source {source}={source_version}` on Debian 12, or\n"
                 f"https://sources.debian.org/src/{source}/{source_version}/ .\n\n")
    rest = [row for row in rows if not row["notice"]]
    if rest:
        text += "=" * 78 + "\n"
        text += "Also in these binaries, under licences that ask for no notice in them:\n\n"
        for row in rest:
            text += f"{row['name']} {version_of(row)} ({row['licence']}), from the Debian package {row['package']}\n"
    with open(out, "w", encoding="utf-8") as file:
        file.write(text)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def purl_deb(name, version, arch):
    version = version.replace("+", "%2B").replace(":", "%3A").replace("~", "%7E")
    return f"pkg:deb/debian/{name}@{version}?arch={arch}"


def licence_field(expression):
    # A single SPDX id goes where the schema checks it; anything else as an expression.
    if re.fullmatch(r"[A-Za-z0-9.+-]+", expression) and not expression.startswith("LicenseRef-"):
        return [{"license": {"id": expression}}]
    return [{"expression": expression}]


def carried(row, ref):
    component = {"type": "library", "bom-ref": f"{ref}/{row['name']}", "name": row["name"],
                 "version": version_of(row), "licenses": licence_field(row["licence"]),
                 "purl": purl_deb(row["package"], package_version(row["package"]), arch_of(row["package"])),
                 "properties": [{"name": "brywen:debian-package", "value": row["package"]},
                                {"name": "brywen:notice", "value": "yes" if row["notice"] else "no"}]}
    return component


def arch_of(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Architecture}", package], capture_output=True, text=True)
    return result.stdout or "all"


def deb_dependencies(path):
    """What a .deb depends on, as its Depends field writes it: each name, and its clause."""
    fields = subprocess.run(["dpkg-deb", "-f", path, "Depends", "Architecture"], capture_output=True,
                            text=True, check=True).stdout
    depends = re.search(r"^Depends: (.*)$", fields, re.M).group(1)
    arch = re.search(r"^Architecture: (.*)$", fields, re.M).group(1)
    found = []
    for clause in depends.split(","):
        for alternative in clause.split("|"):
            found.append((alternative.split("(")[0].strip().split(":")[0], clause.strip(), arch))
    return found


# The tools that build the release, by Debian package: the compilers, linkers and packers
# whose output it is.
TOOLS = [
    ("g++-12", "the C++ compiler for Linux amd64"),
    ("g++-12-aarch64-linux-gnu", "the C++ compiler for Linux arm64"),
    ("g++-mingw-w64-x86-64-posix", "the C++ compiler for Windows"),
    ("binutils", "the linker and strip for amd64"),
    ("binutils-aarch64-linux-gnu", "the linker and strip for arm64"),
    ("binutils-mingw-w64-x86-64", "the linker and resource compiler for Windows"),
    ("emscripten", "the compiler for the page"),
    ("clang-14", "emscripten's compiler"),
    ("lld-14", "emscripten's linker"),
    ("binaryen", "emscripten's WebAssembly optimiser"),
    ("nodejs", "emscripten's JavaScript optimiser"),
    ("qt6-base-dev-tools", "Qt's moc and rcc"),
    ("cmake", "the build"),
    ("ninja-build", "the build"),
    ("dpkg-dev", "the Debian packages' dependencies (dpkg-shlibdeps)"),
    ("dpkg", "the Debian packages (dpkg-deb)"),
    ("nsis", "the Windows installer"),
    ("osslsigncode", "the Authenticode signatures"),
    ("p7zip-full", "the installer's file list"),
    ("python3", "the notices, the SBOM and the build record"),
    ("gzip", "the compressed files"),
    ("tar", "the source and the page's archives"),
    ("zip", "the Windows zip"),
]


def tools():
    found = []
    for package, what in TOOLS:
        version = package_version(package)
        arch = arch_of(package)
        found.append({"type": "application", "bom-ref": f"tool:{package}", "name": package, "version": version,
                      "description": what, "purl": purl_deb(package, version, arch),
                      "supplier": {"name": "Debian", "url": ["https://www.debian.org/"]}})
    return found


def unpacked(path):
    """The files of a zip or of the NSIS installer, as {name: SHA-256}."""
    found = {}
    with tempfile.TemporaryDirectory() as folder:
        if path.endswith(".zip"):
            with zipfile.ZipFile(path) as archive:
                archive.extractall(folder)
        else:
            # The installer's own list of what it carries, as 7-Zip reads it.
            subprocess.run(["7z", "x", "-y", f"-o{folder}", path], capture_output=True, check=True)
        for top, _, names in os.walk(folder):
            for name in names:
                full = os.path.join(top, name)
                found[os.path.relpath(full, folder)] = sha256(full)
    return found


def files_of(path, ref, rows, version):
    """The files an artefact puts on disk: ours, and each of others' it carries as a file."""
    ours = {"brywen.exe": "The program", "LICENSE.txt": "The program's licence",
            "README.txt": "The zip's read-me", "THIRD-PARTY-NOTICES.txt": "The third-party notices",
            "Uninstall.exe": "The uninstaller, as the install writes it"}
    parts = []
    as_files = {row["file"]: row for row in rows if row["file"]}
    for name, digest in sorted(unpacked(path).items()):
        plain = name.replace("$PLUGINSDIR/", "")
        if name in ours:
            parts.append({"type": "file", "bom-ref": f"{ref}/{name}", "name": name, "version": version,
                          "description": ours[name], "hashes": [{"alg": "SHA-256", "content": digest}]})
        elif plain in as_files:
            row = as_files[plain]
            component = carried(row, ref)
            component["hashes"] = [{"alg": "SHA-256", "content": digest}]
            component["properties"].append({"name": "brywen:file", "value": name})
            parts.append(component)
        else:
            sys.exit(f"components.py: {os.path.basename(path)} carries {name}, which the table does not name")
    return parts


def sbom(table, folder, version, epoch, out):
    rows = read_table(table)
    files = sorted(name for name in os.listdir(folder)
                   if os.path.isfile(os.path.join(folder, name)) and name != os.path.basename(out)
                   and name not in ("SHA256SUMS", "SHA256SUMS.asc", "brywen-release-key.asc")
                   and not name.endswith(".buildinfo"))
    components, dependencies, packages = [], [], {}
    for name in files:
        path = os.path.join(folder, name)
        ref = f"file:{name}"
        component = {"type": "file", "bom-ref": ref, "name": name, "version": version,
                     "hashes": [{"alg": "SHA-256", "content": sha256(path)}]}
        parts = []
        if name.endswith("-setup.exe"):
            inside = ("exe", "nsis")
            component["description"] = "The installer for Windows x86-64"
            parts = files_of(path, ref, rows, version)
        elif name.endswith("-win64.zip"):
            inside = ("exe",)
            component["description"] = "The portable program for Windows x86-64"
            parts = files_of(path, ref, rows, version)
        elif name.endswith("-web.tar.gz"):
            inside = ("web",)
            component["description"] = "The page, as it is to be hosted"
        elif name.endswith(".deb"):
            inside = ()
            component["description"] = "The Debian package"
            depends = []
            for dep, clause, arch in deb_dependencies(path):
                # Named, not pinned: any version its Depends allows will do, so the SBOM
                # changes only when the package does.
                dep_ref = f"deb:{dep}:{arch}"
                packages.setdefault(dep_ref, {"type": "library", "bom-ref": dep_ref, "name": dep,
                                              "purl": f"pkg:deb/debian/{dep}?arch={arch}",
                                              "properties": [{"name": "brywen:debian-package", "value": dep}]})
                depends.append(dep_ref)
                component.setdefault("properties", []).append({"name": "brywen:depends", "value": clause})
            dependencies.append({"ref": ref, "dependsOn": sorted(set(depends))})
            if "properties" in component:
                component["properties"] = [dict(t) for t in dict.fromkeys(
                    tuple(p.items()) for p in component["properties"])]
        elif name.endswith(".p7s"):
            inside = ()
            component["description"] = "A detached Authenticode signature"
        elif name.endswith(".tar.gz"):
            inside = ()
            component["description"] = "The source"
        else:
            inside = ()
        parts += [carried(row, ref) for row in rows if row["in"] in inside and not row["file"]]
        if parts:
            component["components"] = parts
        components.append(component)
    components += [packages[ref] for ref in sorted(packages)]
    for ref in sorted(packages):
        dependencies.append({"ref": ref, "dependsOn": []})
    sums = "".join(f"{c['hashes'][0]['content']}  {c['name']}\n" for c in components if "hashes" in c)
    project = {"name": "brywen", "url": ["https://github.com/brywen/brywen"]}
    bom = {
        "$schema": "http://cyclonedx.org/schema/bom-1.6.schema.json",
        "bomFormat": "CycloneDX",
        "specVersion": "1.6",
        # The same files, the same number: the SBOM is reproducible too.
        "serialNumber": "urn:uuid:" + str(uuid.uuid5(uuid.NAMESPACE_URL, "brywen:" + sums)),
        "version": 1,
        "metadata": {
            "timestamp": datetime.fromtimestamp(int(epoch), timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ"),
            "tools": {"components": tools()},
            "authors": [{"name": "The brywen developers"}],
            "supplier": project,
            "component": {"type": "application", "bom-ref": "brywen", "name": "brywen", "version": version,
                          "licenses": [{"license": {"id": "MIT"}}], "supplier": project,
                          "authors": [{"name": "The brywen developers"}],
                          "purl": f"pkg:github/brywen/brywen@v{version}"},
        },
        "components": components,
        "dependencies": dependencies,
    }
    with open(out, "w", encoding="utf-8") as file:
        json.dump(bom, file, indent=2, ensure_ascii=False)
        file.write("\n")


def installed():
    """Every installed package: {name:arch: version}."""
    listing = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}\t${Package}\t${Architecture}\t${Version}\n"],
                             capture_output=True, text=True, check=True).stdout
    return {f"{name}:{arch}": version for status, name, arch, version in
            (line.split("\t") for line in listing.splitlines()) if status == "installed"}


def buildinfo(folder, version, epoch, commit, out, wanted):
    # Every package of the root the build ran in, which holds what the build needs and
    # nothing else: a package there can change the build without a program of it running.
    packages = installed()
    native = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True).stdout.strip()
    for name in wanted:
        if not (name in packages or any(f"{name}:{arch}" in packages for arch in (native, "all"))):
            sys.exit(f"components.py: {name}, which the build needs, is not installed")
    files = sorted(name for name in os.listdir(folder)
                   if os.path.isfile(os.path.join(folder, name)) and name != os.path.basename(out)
                   and name not in ("SHA256SUMS", "SHA256SUMS.asc", "brywen-release-key.asc"))
    date = datetime.fromtimestamp(int(epoch), timezone.utc)
    text = ("Format: 1.0\nSource: brywen\nBinary: brywen\n"
            f"Architecture: amd64 arm64 all\nVersion: {version}\n"
            f"Source-Commit: {commit}\nChecksums-Sha256:\n")
    for name in files:
        path = os.path.join(folder, name)
        text += f" {sha256(path)} {os.path.getsize(path)} {name}\n"
    text += (f"Build-Origin: Debian\nBuild-Architecture: {native}\n"
             f"Build-Date: {date.strftime('%a, %d %b %Y %H:%M:%S +0000')}\n"
             "Environment:\n")
    for variable in ("LANG", "LC_ALL", "TZ", "SOURCE_DATE_EPOCH"):
        if variable in os.environ:
            text += f' {variable}="{os.environ[variable]}"\n'
    text += "Installed-Build-Depends:\n"
    lines = []
    for key in sorted(packages, key=lambda key: key.split(":")):
        name, arch = key.split(":")
        shown = name if arch in (native, "all") else key
        lines.append(f" {shown} (= {packages[key]})")
    text += ",\n".join(lines) + "\n"
    with open(out, "w", encoding="utf-8") as file:
        file.write(text)


def main(argv):
    if len(argv) < 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) >= 2 else 2
    if argv[1] == "notices" and len(argv) == 6:
        notices(*argv[2:])
    elif argv[1] == "sbom" and len(argv) == 7:
        sbom(*argv[2:])
    elif argv[1] == "buildinfo" and len(argv) >= 8:
        buildinfo(*argv[2:7], argv[7:])
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
