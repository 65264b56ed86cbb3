#!/usr/bin/env python3
"""Renders the program icon at the sizes desktops and installers ask for, from the
same drawing as the 32 x 32 window icon (src/windows/resources/draw_icon.py), and
packs them into quillrank.ico (Windows) and quillrank.icns (macOS). The 32 x 32
picture in both is the window icon itself, byte for byte. Run it after the drawing
changes; it writes next to itself."""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "src", "windows", "resources")
sys.path.insert(0, RESOURCES)
sys.dont_write_bytecode = True  # leave no cache in the source tree
import draw_icon  # noqa: E402  (the drawing lives beside the window icon)

SIZES = (16, 48, 64, 128, 256)


def render(size):
    """Samples the 32-unit drawing on a size x size grid. Large pictures keep full
    colour: the 256-colour limit is the window icon's, and banding would show here."""
    ss = max(2, 128 // size)  # supersamples per pixel and axis; small icons need more
    unit = draw_icon.SIZE / size
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            acc, hits = [0, 0, 0], 0
            for sy in range(ss):
                for sx in range(ss):
                    c = draw_icon.colour((px + (sx + 0.5) / ss) * unit, (py + (sy + 0.5) / ss) * unit)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            rgb = [v // hits for v in acc] if hits else [0, 0, 0]
            row += bytes(rgb + [hits * 255 // (ss * ss)])
        rows.append(bytes(row))
    return rows


def rgba_png(size, rows):
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + draw_icon.chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + draw_icon.chunk(b"IDAT", zlib.compress(raw, 9))
            + draw_icon.chunk(b"IEND", b""))


def ico(images):
    """An .ico of PNG images (read by Windows Vista and later, and by rc)."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, blobs = b"", b""
    for size, png in images:
        depth = 8 if png[25] == 3 else 32  # byte 25 is the PNG colour type
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, depth, len(png), offset)
        blobs += png
        offset += len(png)
    return header + entries + blobs


def icns(images):
    kinds = {16: b"icp4", 32: b"icp5", 64: b"icp6", 128: b"ic07", 256: b"ic08"}
    body = b"".join(kinds[size] + struct.pack(">I", 8 + len(png)) + png
                    for size, png in images if size in kinds)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def main():
    with open(os.path.join(RESOURCES, "quillrank.png"), "rb") as f:
        pngs = {32: f.read()}
    for size in SIZES:
        pngs[size] = rgba_png(size, render(size))
        with open(os.path.join(HERE, f"quillrank-{size}.png"), "wb") as f:
            f.write(pngs[size])
    images = sorted(pngs.items())
    with open(os.path.join(HERE, "quillrank.ico"), "wb") as f:
        f.write(ico([(s, p) for s, p in images if s in (16, 32, 48, 256)]))
    with open(os.path.join(HERE, "quillrank.icns"), "wb") as f:
        f.write(icns(images))


if __name__ == "__main__":
    main()
