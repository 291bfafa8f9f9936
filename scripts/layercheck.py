#!/usr/bin/env python3
"""The floors of the source tree, checked.

Fails when
  - a core library (qvt_library CORE) links Qt Widgets or a widget module,
    read from the link interface CMake reports for each target (file API);
  - a file outside gui/ and mainwindow/ includes a Qt Widgets header;
  - a file includes a file of a higher floor;
  - a library includes a header of a library it does not link, directly or
    through the libraries it links (headers with a .cpp beside them).

Violations listed in scripts/layercheck.baseline are known and tolerated;
any other fails the check. Each fixed violation should leave the baseline
(--update-baseline rewrites it from what the tree holds now).

usage: layercheck.py BUILD_DIR [--update-baseline]
"""
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BASELINE = os.path.join(ROOT, "scripts", "layercheck.baseline")

# Floors from the bottom up: a file includes only from its own floor and the
# floors below. The longest matching folder prefix decides a file's floor.
FLOORS = [
    ("platform/", 0),
    ("foundation/", 1),
    ("tableengine/storage/", 2),
    ("tableengine/cursor/", 3),
    ("tableengine/sql/", 4),
    ("memberdb/", 5),
    ("messages/", 6),
    ("sending/", 7),
    ("tasks/", 8),
    ("incoming/", 9),
    ("outlook/", 10),
    ("dialogs/", 11),
    ("importexport/", 12),
    ("gui/", 13),
    ("mainwindow/", 14),
]
# Folders that hold no floor: test support, benchmarks and build tools may
# use any floor, and anything may use the test support.
OUTSIDE = ("testsupport/", "bench/", "tools/", "linkcheck/", "cmake/", "scripts/")
# Folders whose files may include widget headers.
WIDGET_FOLDERS = ("gui/", "mainwindow/")
# Qt modules that are or need Qt Widgets.
WIDGET_MODULES = ("QtWidgets", "QtCharts", "QtPrintSupport", "QtWebEngineWidgets",
                  "QtOpenGLWidgets", "QtPdfWidgets", "QtQuickWidgets", "QtSvgWidgets")
WIDGET_TARGETS = tuple("Qt6::" + m[2:] for m in WIDGET_MODULES)
SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def floor_of(path):
    best = None
    for prefix, floor in FLOORS:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, floor)
    return best


def qt_include_dir():
    for base in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6",
                 "/usr/include/aarch64-linux-gnu/qt6"):
        if os.path.isdir(os.path.join(base, "QtCore")):
            return base
    return None


def widget_headers():
    """Names a file may include that belong to a widget module."""
    base = qt_include_dir()
    names = set()
    if base is None:
        return names
    for module in WIDGET_MODULES:
        folder = os.path.join(base, module)
        if not os.path.isdir(folder):
            continue
        names.add(module)
        for entry in os.listdir(folder):
            names.add(entry)
            names.add(module + "/" + entry)
    return names


def source_files():
    out = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                         cwd=ROOT, check=True, capture_output=True, text=True).stdout
    return sorted(p for p in out.splitlines()
                  if p.endswith(SOURCE_SUFFIXES) and os.path.isfile(os.path.join(ROOT, p)))


def include_violations(files):
    found = []
    widgets = widget_headers()
    known = set(files)
    for path in files:
        if path.startswith(OUTSIDE):
            continue
        mine = floor_of(path)
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for line in lines:
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            if kind == "<" and name in widgets and not path.startswith(WIDGET_FOLDERS):
                found.append(f"widgets: {path} includes <{name}>")
                continue
            if kind != '"' or mine is None:
                continue
            target = name if name in known else os.path.normpath(
                os.path.join(os.path.dirname(path), name))
            if target not in known:
                continue
            theirs = floor_of(target)
            if theirs is not None and theirs[1] > mine[1]:
                found.append(f"floor: {path} ({mine[0].rstrip('/')}) includes "
                             f"\"{name}\" ({theirs[0].rstrip('/')})")
    return found


def read_reply(build):
    """The targets of the build's code model: name -> target json."""
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    if not os.path.isdir(reply):
        return None
    indexes = sorted(f for f in os.listdir(reply) if f.startswith("index-"))
    if not indexes:
        return None
    with open(os.path.join(reply, indexes[-1])) as f:
        index = json.load(f)
    model = None
    for obj in index.get("objects", []):
        if obj.get("kind") == "codemodel":
            model = obj["jsonFile"]
    if model is None:
        return None
    with open(os.path.join(reply, model)) as f:
        codemodel = json.load(f)
    targets = {}
    for config in codemodel["configurations"][:1]:
        for ref in config["targets"]:
            with open(os.path.join(reply, ref["jsonFile"])) as f:
                t = json.load(f)
            targets[t["id"]] = t
    return targets


def widget_marks(target):
    """What in a target's compile settings comes from a widget module."""
    marks = set()
    for group in target.get("compileGroups", []):
        for d in group.get("defines", []):
            define = d.get("define", "")
            for module in WIDGET_MODULES:
                if define == "QT_" + module[2:].upper() + "_LIB":
                    marks.add("Qt6::" + module[2:])
        texts = [i.get("path", "") for i in group.get("includes", [])]
        texts += [c.get("fragment", "") for c in group.get("compileCommandFragments", [])]
        for text in texts:
            for module in WIDGET_MODULES:
                if re.search(r"/" + module + r"(\s|/|$)", text):
                    marks.add("Qt6::" + module[2:])
    return marks


def read_build(build):
    """The build's targets (id -> target json) and the kinds of its
    libraries (name -> CORE, WIDGETS or PLAIN); None without a code model."""
    kinds_file = os.path.join(build, "qvt_library_kinds.txt")
    targets = read_reply(build)
    if targets is None and os.path.isfile(os.path.join(build, "CMakeCache.txt")):
        # The first configure of a build folder writes the query that the
        # next one answers.
        subprocess.run(["cmake", build], check=True, stdout=subprocess.DEVNULL)
        targets = read_reply(build)
    if targets is None or not os.path.isfile(kinds_file):
        return None
    kinds = {}
    with open(kinds_file) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2:
                kinds[parts[0]] = parts[1]
    return targets, kinds


def link_violations(targets, kinds):
    by_name = {t["name"]: t for t in targets.values()}
    found = []
    for name, kind in sorted(kinds.items()):
        target = by_name.get(name)
        if target is None:
            continue
        folder = target.get("paths", {}).get("source", "")
        if kind == "WIDGETS" and not (folder + "/").startswith(WIDGET_FOLDERS + OUTSIDE):
            found.append(f"kind: {name} ({folder}) is a widget library outside gui/ and mainwindow/")
        if kind not in ("CORE", "PLAIN"):
            continue
        for mark in sorted(widget_marks(target)):
            found.append(f"link: {name} ({kind}) links {mark}")
        # Every library it depends on, near and far, must be core as well.
        seen, todo = set(), [d["id"] for d in target.get("dependencies", [])]
        while todo:
            tid = todo.pop()
            if tid in seen or tid not in targets:
                continue
            seen.add(tid)
            dep = targets[tid]["name"]
            if kinds.get(dep) == "WIDGETS":
                found.append(f"link: {name} ({kind}) links {dep} (WIDGETS)")
            todo.extend(d["id"] for d in targets[tid].get("dependencies", []))
    return found


def library_targets(targets, kinds, sources):
    """The libraries of qvt_library: name -> (target, its files among sources)."""
    out = {}
    for t in targets.values():
        if t["name"] not in kinds:
            continue
        files = [src["path"] for src in t.get("sources", []) if src["path"] in sources]
        out[t["name"]] = (t, files)
    return out


def missing_link_violations(targets, kinds, sources):
    """Libraries that include a header of a library they do not link, near
    or far: they build only because the program links everything. A header
    without a .cpp beside it (plain types, inline code) needs no link."""
    libraries = library_targets(targets, kinds, set(sources))
    owner = {}
    for name, (_, files) in libraries.items():
        compiled = set(files)
        for path in files:
            stem = os.path.splitext(path)[0]
            if path.endswith(".cpp") or any(stem + s in compiled for s in (".cpp", ".cc")):
                owner[path] = name
    found = []
    for name, (target, files) in sorted(libraries.items()):
        linked = {targets[d["id"]]["name"] for d in target.get("dependencies", []) if d["id"] in targets}
        linked.add(name)
        first = {}
        for path in files:
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m or m.group(1) != '"':
                        continue
                    header = m.group(2)
                    if header not in owner:
                        header = os.path.normpath(os.path.join(os.path.dirname(path), header))
                    theirs = owner.get(header)
                    if theirs is not None and theirs not in linked and theirs not in first:
                        first[theirs] = f"{path} includes \"{header}\""
        for theirs, where in sorted(first.items()):
            found.append(f"unlinked: {name} uses {theirs} without linking it ({where})")
    return found


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    update = "--update-baseline" in sys.argv
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(args[0])
    model = read_build(build)
    if model is None:
        print(f"layercheck: no code model in {build} (run cmake first)", file=sys.stderr)
        return 2
    sources = source_files()
    found = include_violations(sources) + link_violations(*model) + missing_link_violations(*model, sources)
    found = sorted(set(found))
    if update:
        with open(BASELINE + ".tmp", "w") as f:
            f.write("# Known violations of the floors, to be brought to none (scripts/layercheck.py).\n")
            for v in found:
                f.write(v + "\n")
            f.flush()
            os.fsync(f.fileno())
        os.replace(BASELINE + ".tmp", BASELINE)
        print(f"layercheck: baseline written, {len(found)} entries")
        return 0
    baseline = set()
    if os.path.isfile(BASELINE):
        with open(BASELINE) as f:
            baseline = {l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")}
    new = [v for v in found if v not in baseline]
    gone = sorted(baseline - set(found))
    for v in new:
        print("layercheck: " + v)
    if gone:
        print(f"layercheck: {len(gone)} baseline entries are fixed; shrink the baseline "
              "(scripts/layercheck.py BUILD_DIR --update-baseline)")
    remaining = len(baseline) - len(gone)
    print(f"layercheck: {len(new)} new violations, {remaining} baseline entries remain")
    return 1 if new else 0


if __name__ == "__main__":
    sys.exit(main())
