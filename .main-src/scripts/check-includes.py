#!/usr/bin/env python3
"""Checks that the source folders include one another in one direction only:
app -> graph -> num, platform -> ending. A folder may include itself and the
folders below it, never one above; num and platform stand side by side and do
not include each other. Under platform, the common code includes no host, and
a host (headless/, window/, web/) includes only the common code and itself.
The programs' entry points (main.cpp) put the layers together and are exempt.
Prints each offending include and exits 1 if there is one."""
import re
import sys
from pathlib import Path

LEVELS = {"ending": 0, "num": 1, "platform": 1, "graph": 2, "app": 3}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder(path):
    """('platform', 'window') for src/platform/window/X.h, ('num', None) for src/num/X.h."""
    parts = Path(path).parts
    return parts[0], (parts[1] if len(parts) > 2 else None)


def allowed(source, target):
    (src_top, src_host), (dst_top, dst_host) = folder(source), folder(target)
    if dst_top not in LEVELS:
        return True  # a header of the tool folder or generated code
    if src_top == dst_top:
        if src_top != "platform" or dst_host is None:
            return True
        return src_host == dst_host  # one host never includes another, nor does the common code
    return LEVELS[dst_top] < LEVELS[src_top]


def main():
    root = Path(__file__).resolve().parent.parent / "src"
    bad = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.name == "main.cpp":
            continue
        source = path.relative_to(root).as_posix()
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and "/" in match.group(1) and not allowed(source, match.group(1)):
                bad.append(f"src/{source}:{number}: includes {match.group(1)}, a folder above or beside it")
    for line in bad:
        print(line, file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
