#!/usr/bin/env python3
"""Writes sessions.txt: the fixed corpus of replay sessions whose outputs
(pictures, traces, standard output, statuses) must not change when the code
is reorganised, sped up or built for another processor.

Each line is NAME, FLAGS ('-' for none) and a key script, separated by tabs;
the script writes Enter as {Enter}, so a session fits on one line. The hand
written sessions come first, then seeded random ones. Run it again only to
change the corpus; the output is the same on every run.
"""
import random
from pathlib import Path

E = "{Enter}"

HAND = [
    # The examples of the README and of --help.
    ("typical-graph", "-", "  c1" + E + "2" + E + "4" + E + "3" + E),
    ("typical-whole-run", "-", "  c1" + E + "2" + E + "4" + E + "3" + E + "  "),
    ("equation-whole-run", "-", "  e1" + E + "2" + E + "3" + E + " "),
    ("help-example", "-", " " + E + "c1" + E + "2" + E + "4" + E + "3" + E + "  "),
    # Every ending.
    ("no-display", "--no-display", "  c1" + E),
    ("break-at-title", "-", "{Ctrl+Break}"),
    ("break-at-menu", "-", "  {Ctrl+Break}"),
    ("break-at-prompt", "-", "  c12{Ctrl+Break}"),
    ("break-after-graph", "-", "  c1" + E + "2" + E + "4" + E + "3" + E + "{Ctrl+Break}"),
    ("break-during-pause", "-", " {Ctrl+Break}x"),
    ("malformed-number", "-", "  c1,5" + E),
    ("malformed-second-y", "-", "  c1" + E + "2" + E + "3" + E + "1,5" + E),
    ("overflow-205", "-", "  c2e38" + E),
    ("vertical-200", "-", "  c2" + E + "3" + E + "2" + E + "7" + E + "  "),
    ("equal-points-207", "-", "  c1" + E + "1" + E + "1" + E + "1" + E + "  "),
    ("equation-zero-run-200", "-", "  e5" + E + "0" + E + "1" + E + " "),
    ("equation-both-zero-207", "-", "  e0" + E + "0" + E + "1" + E + " "),
    ("range-201", "-", "  e1" + E + "200" + E + "0" + E + " "),
    ("seed-207", "-", "  e1" + E + "3e8" + E + "0" + E + " "),
    ("keys-run-out-menu", "-", "  "),
    # The editor and the menu.
    ("f9-at-menu", "-", "  {F9}c1" + E + "2" + E + "4" + E + "3" + E + "  "),
    ("menu-misses", "-", "  xq{Alt+X}{Up}E1" + E + "2" + E + "3" + E + " "),
    ("editor-backspace", "-", "  c12{Backspace}" + E + "2" + E + "4" + E + "3" + E + "  "),
    ("editor-esc", "-", "  c99{Esc}1" + E + "2{Ctrl+A}2" + E + "4" + E + "3" + E + "  "),
    ("editor-recall", "-", "  c1.25" + E + "{Ctrl+F}" + E + "{Ctrl+D}{Ctrl+D}" + E + "{Ctrl+H}3" + E + "  "),
    ("editor-ctrl-s", "-", "  c15{Ctrl+S}" + E + "2" + E + "4" + E + "3" + E + "  "),
    ("two-numbers-one-line", "-", "  c1 2" + E + "4 3" + E + "  "),
    ("long-line-wraps", "-", "  c" + "1" * 100 + E + "2" + E + "4" + E + "3" + E + "  "),
    ("raw-codes", "-", "  c{#0}{#72}{#255}1" + E + "2" + E + "4" + E + "3" + E + "  "),
    ("pause-keys-kept", "-", " xc1" + E + "2" + E + "4" + E + "3" + E + "  "),
    # The number conversion's corners.
    ("hex-exponent", "-", "  c1e$A" + E + "2" + E + "4" + E + "3" + E + "  "),
    ("tiny-numbers", "-", "  c1e-38" + E + "2e-39" + E + "4.9e-39" + E + "3e-40" + E + "  "),
    ("huge-exponent-text", "-", "  c1e4932" + E),
    ("tiny-exponent-text", "-", "  c1e-4950" + E + "2" + E + "4" + E + "3" + E + "  "),
    ("long-digits", "-", "  c0.333333333333333333333333333" + E + "2.000000000000000000001" + E + "4" + E + "3" + E + "  "),
    ("signs", "-", "  c-1" + E + "+2" + E + "-.5" + E + "-0" + E + "  "),
    ("steep-line", "-", "  c0" + E + "-9" + E + "0.001" + E + "9" + E + "  "),
    ("flat-line", "-", "  c-9" + E + "0" + E + "9" + E + "0" + E + "  "),
    ("equation-negative", "-", "  e-3" + E + "7" + E + "-2.5" + E + " "),
]

NAMED = ["{Up}", "{F9}", "{Alt+X}", "{Home}", "{Del}", "{Ctrl+F5}", "{Tab}", "{Esc}", "{#0}", "{#200}"]
EDIT = ["{Backspace}", "{Esc}", "{Ctrl+A}", "{Ctrl+D}", "{Ctrl+F}", "{Ctrl+H}", "{Ctrl+S}"]


def number_text(r):
    kind = r.random()
    if kind < 0.45:
        mantissa = f"{r.uniform(-12, 12):.{r.randint(0, 6)}f}"
        return mantissa
    if kind < 0.65:
        return f"{r.choice(['', '-', '+'])}{r.randint(1, 9)}.{r.randint(0, 999)}e{r.randint(-45, 45)}"
    if kind < 0.72:
        return f"{r.randint(1, 9)}e{r.choice(['-', ''])}{r.randint(4900, 4960)}"
    if kind < 0.78:
        return f"1e${r.choice('0123456789ABCDEFabcdef')}{r.choice(['', 'F'])}"
    if kind < 0.85:
        return r.choice(["0", "-0", ".5", "5.", "0.1", "1e38", "1.7e38", "2e-39"])
    # Malformed or odd text.
    return "".join(r.choice("0123456789.,eE+-$ xZ") for _ in range(r.randint(1, 8)))


def stray(r):
    roll = r.random()
    if roll < 0.7:
        return " "
    if roll < 0.9:
        return r.choice(NAMED)
    return r.choice(["x", "{Ctrl+Break}", "{Alt+F1}"])


def session(r):
    out = [stray(r), stray(r)]
    for _ in range(r.randint(0, 2)):
        out.append(r.choice(["x", "{F1}", "1"]))
    coordinates = r.random() < 0.6
    out.append(r.choice("cC" if coordinates else "eE"))
    typed = []
    for _ in range(4 if coordinates else 3):
        text = r.choice(typed) if typed and r.random() < 0.1 else number_text(r)
        typed.append(text)
        if r.random() < 0.15:
            cut = r.randint(0, len(text))
            text = text[:cut] + r.choice(EDIT) + text[cut:]
        out.append(text + E)
    out.append(stray(r))
    out.append(stray(r))
    return "".join(out)


def main():
    r = random.Random(20261223)
    lines = [f"{name}\t{flags}\t{script}" for name, flags, script in HAND]
    for i in range(1, 241):
        flags = "--no-display" if r.random() < 0.01 else "-"
        lines.append(f"random-{i:03d}\t{flags}\t{session(r)}")
    Path(__file__).with_name("sessions.txt").write_text("\n".join(lines) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
