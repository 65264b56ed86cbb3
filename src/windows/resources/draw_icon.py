#!/usr/bin/env python3
"""Draws the program icon: a gold quill over a blue score board, 32 x 32 pixels,
written as an 8-bit palette PNG (256 colours). Run it to redraw quillrank.png."""
import math
import struct
import sys
import zlib

SIZE, SS = 32, 4  # pixels, supersamples per pixel and axis


def inside_rounded_square(x, y, margin=1.0, radius=6.0):
    lo, hi = margin, SIZE - margin
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return lo <= x <= hi and lo <= y <= hi and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def quill(x, y):
    """Distance-based feather shape along the diagonal from (8, 27) to (27, 5)."""
    ax, ay, bx, by = 8.0, 27.0, 27.0, 5.0
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    t = ((x - ax) * dx + (y - ay) * dy) / (length * length)
    if not 0.0 <= t <= 1.0:
        return None
    px, py = ax + t * dx, ay + t * dy
    side = ((x - ax) * dy - (y - ay) * dx) / length
    dist = abs(side)
    width = 4.2 * math.sin(math.pi * min(1.0, max(0.0, (t - 0.18) / 0.82))) if t > 0.18 else 0.0
    if dist <= 0.55 and t < 0.98:
        return "shaft"
    if dist <= width:
        # barbs: stripes across the vane
        stripe = (t * length + (side > 0) * 1.5) % 3.0 < 0.6
        return "barb" if stripe else "vane"
    return None


def colour(x, y):
    if not inside_rounded_square(x, y):
        return None
    part = quill(x, y)
    if part == "shaft":
        return (250, 240, 200)
    if part == "barb":
        return (190, 120, 20)
    if part == "vane":
        return (245, 190, 40)
    # Score board: rows of dim lines on a blue gradient.
    shade = 0.6 + 0.4 * (1 - y / SIZE)
    base = (int(30 * shade), int(60 * shade), int(140 * shade))
    if 6 <= y % 6 < 7 and 5 <= x <= 26:
        return (90, 130, 210)
    return base


def render():
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc, hits = [0, 0, 0], 0
            for sy in range(SS):
                for sx in range(SS):
                    c = colour(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            alpha = hits * 255 // (SS * SS)
            rgb = tuple(v // hits for v in acc) if hits else (0, 0, 0)
            row.append(rgb + (alpha,))
        pixels.append(row)
    return pixels


def quantise(pixels):
    # Round to a coarse grid until the picture has at most 256 colours.
    step = 1
    while True:
        def q(p):
            if p[3] == 0:
                return (0, 0, 0, 0)
            return tuple(min(255, (v // step) * step) for v in p[:3]) + (p[3] // step * step,)
        colours = sorted({q(p) for row in pixels for p in row})
        if len(colours) <= 256:
            index = {c: i for i, c in enumerate(colours)}
            return colours, [[index[q(p)] for p in row] for row in pixels]
        step += 1


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, palette, rows):
    raw = b"".join(b"\0" + bytes(r) for r in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c[:3]) for c in palette))
    png += chunk(b"tRNS", bytes(c[3] for c in palette))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    palette, rows = quantise(render())
    write_png(sys.argv[1] if len(sys.argv) > 1 else "quillrank.png", palette, rows)
