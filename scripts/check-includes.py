#!/usr/bin/env python3
"""Checks that the folders of src/, programs/ and tools/ include one another
as the table below allows, and that only the window host names SDL and only
the web host names Emscripten. Every C++ file is checked, main.cpp included.

An include "a/b.h" is the file src/a/b.h, or else programs/a/b.h (a program's
own headers: "replay/Replay.h"); one that is neither (a generated header such
as "Version.h", a system header) is not a folder's and is let through.

Prints each offending line and exits 1 if there is one. With --self-test it
plants one violation of each rule in a scratch tree and fails unless every
one of them is reported."""
import re
import sys
import tempfile
from pathlib import Path

# Any folder may include these, and itself.
GROUND = {"src/ending", "src/text"}

# The folders each folder may include besides GROUND and itself. A folder
# that is not in the table may include nothing but GROUND and itself.
# clang-format off
MAY_INCLUDE = {
    "src/ending":         set(),
    "src/text":           set(),
    "src/num":            set(),
    "src/trace":          set(),
    "src/screen":         {"src/trace"},
    "src/console":        {"src/screen", "src/trace"},
    "src/keyboard":       {"src/console"},
    "src/files":          {"src/screen"},
    "src/graph":          {"src/num", "src/screen", "src/console"},
    "src/app":            {"src/graph", "src/num", "src/screen", "src/console", "src/trace"},
    "src/hosts/kit":      {"src/console", "src/screen", "src/keyboard"},
    "src/hosts/headless": {"src/console", "src/screen", "src/keyboard"},
    "src/hosts/window":   {"src/console", "src/screen", "src/keyboard", "src/files", "src/hosts/kit"},
    "src/hosts/web":      {"src/console", "src/screen", "src/keyboard", "src/files", "src/hosts/kit"},
    "src/run":            {"src/app", "src/graph", "src/num", "src/screen", "src/console", "src/trace",
                           "src/keyboard", "src/files", "src/hosts/headless", "src/hosts/kit"},
    "programs/replay":    {"src/run", "src/app", "src/graph", "src/num", "src/screen", "src/console", "src/trace",
                           "src/keyboard", "src/files", "src/hosts/headless"},
    "programs/window":    {"src/app", "src/screen", "src/console", "src/files", "src/hosts/window"},
    "programs/page":      {"src/app", "src/graph", "src/screen", "src/console", "src/ending", "src/hosts/kit",
                           "src/hosts/web"},
    "tools/bitmap-font-converter": set(),
    "tools/icon-maker":   set(),
}

# The rules the table must keep: no folder matching the first pattern may
# include one matching the second (the same folder apart). The kit under
# src/hosts is what the hosts share, not a host: hosts may include it, and
# it, like a host, includes no host.
NEVER = [
    (r"src/(app|graph|num)", r"src/(keyboard|files|hosts/.*)", "app, graph and num never include keyboard, files or hosts"),
    (r"src/hosts/.*",        r"src/app",                       "a host never includes app"),
    (r"src/hosts/.*",        r"src/hosts/(?!kit$).*",          "a host never includes another host (the kit is none)"),
    (r"src/.*",              r"programs/.*",                   "nothing in src/ includes a program"),
    (r"programs/.*",         r"programs/.*",                   "a program never includes another program"),
]

# Names of outside libraries that only one folder may use.
ONLY_IN = [
    (re.compile(r"\bSDL"), "src/hosts/window", "SDL"),
    (re.compile(r"emscripten|\bEM_(JS|ASM)", re.IGNORECASE), "src/hosts/web", "Emscripten"),
]
# clang-format on

TOP = ("src", "programs", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder_of(relative):
    """'src/hosts/window' for src/hosts/window/X.h, 'src/num' for src/num/X.h."""
    parts = Path(relative).parts
    depth = 3 if parts[0] == "src" and len(parts) > 3 and parts[1] == "hosts" else 2
    return "/".join(parts[:depth])


def resolve(root, included):
    for top in ("src", "programs"):
        if (root / top / included).is_file():
            return folder_of(f"{top}/{included}")
    return None


def table_faults(table=MAY_INCLUDE):
    faults = []
    for source, allowed in table.items():
        for target in allowed | GROUND:
            for source_pattern, target_pattern, rule in NEVER:
                if source != target and re.fullmatch(source_pattern, source) and re.fullmatch(target_pattern, target):
                    faults.append(f"scripts/check-includes.py: the table lets {source} include {target}, but {rule}")
    # The table must be layered: no folder reaches itself through others.
    def reaches(start, goal, seen):
        for nxt in table.get(start, set()):
            if nxt == goal or (nxt not in seen and reaches(nxt, goal, seen | {nxt})):
                return True
        return False
    for source in table:
        if reaches(source, source, {source}):
            faults.append(f"scripts/check-includes.py: the table lets {source} include itself through other folders")
    return faults


def check(root):
    bad = []
    for top in TOP:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            relative = path.relative_to(root).as_posix()
            source = folder_of(relative)
            allowed = MAY_INCLUDE.get(source, set()) | GROUND | {source}
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                for pattern, home, name in ONLY_IN:
                    if pattern.search(line) and source != home:
                        bad.append(f"{relative}:{number}: names {name}, which only {home} may")
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(root, match.group(1))
                if target is not None and target not in allowed:
                    bad.append(f"{relative}:{number}: includes {match.group(1)}, but {source} may not include {target}")
    return bad


# One planted file a rule: (file, text, a word the report must hold).
PLANTED = [
    ("src/app/Planted.h", '#include "keyboard/K.h"\n', "src/app may not include src/keyboard"),
    ("src/graph/Planted.h", '#include "files/F.h"\n', "src/graph may not include src/files"),
    ("src/num/Planted.h", '#include "hosts/web/W.h"\n', "src/num may not include src/hosts/web"),
    ("src/hosts/window/Planted.h", '#include "app/A.h"\n', "src/hosts/window may not include src/app"),
    ("src/hosts/web/Planted.h", '#include "hosts/headless/H.h"\n', "src/hosts/web may not include src/hosts/headless"),
    ("src/hosts/kit/Planted.h", '#include "hosts/web/W.h"\n', "src/hosts/kit may not include src/hosts/web"),
    ("src/screen/Planted.h", '#include "replay/R.h"\n', "src/screen may not include programs/replay"),
    ("src/screen/Planted2.h", '#include "console/C.h"\n', "src/screen may not include src/console"),
    ("programs/page/Planted.h", '#include "replay/R.h"\n', "programs/page may not include programs/replay"),
    ("programs/window/main.cpp", '#include "keyboard/K.h"\n', "programs/window may not include src/keyboard"),
    ("src/console/Planted.h", "#include <SDL.h>\n", "names SDL"),
    ("programs/page/main.cpp", "#include <emscripten.h>\n", "names Emscripten"),
]
TARGETS = ["src/keyboard/K.h", "src/files/F.h", "src/hosts/web/W.h", "src/app/A.h", "src/hosts/headless/H.h",
           "programs/replay/R.h", "src/console/C.h"]


def self_test():
    with tempfile.TemporaryDirectory() as scratch:
        root = Path(scratch)
        for name in TARGETS:
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text("#pragma once\n")
        if check(root):
            print("check-includes self-test: a clean tree was reported", file=sys.stderr)
            return 1
        for name, text, _ in PLANTED:
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        report = check(root)
        missed = [f"{name}: {expected}" for name, _, expected in PLANTED
                  if not any(line.startswith(name + ":") and expected in line for line in report)]
        for line in missed:
            print(f"check-includes self-test: not reported: {line}", file=sys.stderr)
    # The table's own rules: a host may include the kit, but no other host,
    # and the kit no host.
    table_missed = []
    for source, target, faulty in [("src/hosts/window", "src/hosts/kit", False),
                                   ("src/hosts/window", "src/hosts/web", True),
                                   ("src/hosts/kit", "src/hosts/headless", True)]:
        table = {name: set(allowed) for name, allowed in MAY_INCLUDE.items()}
        table[source].add(target)
        reported = any(f"lets {source} include {target}," in line for line in table_faults(table))
        if reported != faulty:
            table_missed.append(f"{source} including {target} {'not ' if faulty else ''}reported as a fault")
    for line in table_missed:
        print(f"check-includes self-test: {line}", file=sys.stderr)
    return 1 if missed or table_missed else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if sys.argv[1:]:
        print("usage: check-includes.py [--self-test]", file=sys.stderr)
        return 2
    bad = table_faults() + check(Path(__file__).resolve().parent.parent)
    for line in bad:
        print(line, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
