#!/usr/bin/env python3
"""Compares two folders written by replay-corpus.sh: the same files, every
PNG the same picture (size, bit depth, colour type, palette and the decoded
rows of pixels; the compressed bytes may differ), every other file the same
bytes. Prints each difference and exits 1 if there is one.

usage: compare-corpus.py EXPECTED_DIR ACTUAL_DIR"""
import os
import struct
import sys
import zlib


def png_picture(path):
    """The picture a PNG holds, as a tuple that two equal pictures share."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    at, header, palette, compressed = 8, None, b"", b""
    while at < len(data):
        (length,) = struct.unpack(">I", data[at : at + 4])
        kind, body = data[at + 4 : at + 8], data[at + 8 : at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length : at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError("bad CRC in " + kind.decode("latin-1"))
        if kind == b"IHDR":
            header = body
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            compressed += body
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", header)
    if interlace:
        raise ValueError("interlaced PNGs are not compared")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    stride = (width * depth * channels + 7) // 8
    step = max(1, depth * channels // 8)
    raw = zlib.decompress(compressed)
    if all(raw[y * (stride + 1)] == 0 for y in range(height)):  # no row filtered: the rows as they are
        return (width, height, depth, colour_type, palette, raw)
    rows, above = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1 : start + 1 + stride])
        for i in range(stride):
            left = row[i - step] if i >= step else 0
            up_left = above[i - step] if i >= step else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + above[i]) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + above[i]) // 2) & 0xFF
            elif kind == 4:
                guess = left + above[i] - up_left
                da, db, dc = abs(guess - left), abs(guess - above[i]), abs(guess - up_left)
                row[i] = (row[i] + (left if da <= db and da <= dc else above[i] if db <= dc else up_left)) & 0xFF
        rows.append(b"\0" + bytes(row))
        above = row
    return (width, height, depth, colour_type, palette, b"".join(rows))


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def main():
    if len(sys.argv) != 3:
        print("usage: compare-corpus.py EXPECTED_DIR ACTUAL_DIR", file=sys.stderr)
        return 2
    expected_dir, actual_dir = sys.argv[1], sys.argv[2]
    expected, actual = files_under(expected_dir), files_under(actual_dir)
    differences = [f"only in {expected_dir}: {name}" for name in sorted(expected - actual)]
    differences += [f"only in {actual_dir}: {name}" for name in sorted(actual - expected)]
    for name in sorted(expected & actual):
        a, b = os.path.join(expected_dir, name), os.path.join(actual_dir, name)
        if name.endswith(".png"):
            try:
                same = png_picture(a) == png_picture(b)
            except (ValueError, KeyError, struct.error, zlib.error) as error:
                differences.append(f"{name}: cannot read: {error}")
                continue
            if not same:
                differences.append(f"{name}: different pictures")
        else:
            with open(a, "rb") as fa, open(b, "rb") as fb:
                if fa.read() != fb.read():
                    differences.append(f"{name}: different bytes")
    for line in differences:
        print(line)
    print(f"compare-corpus: {len(expected & actual)} files compared, {len(differences)} differences")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
