#!/usr/bin/env python3
"""Draws the Quillora icon (a ring with a tail on a rounded square) and writes
the bundle icons. Run it again only when the artwork changes."""
import math, struct, zlib

def pixel(x, y, n):
    # Coordinates in 0..1, sampled at the pixel centre.
    u, v = (x + 0.5) / n, (y + 0.5) / n
    # Rounded square background.
    r = 0.22
    dx = max(abs(u - 0.5) - (0.5 - r), 0.0)
    dy = max(abs(v - 0.5) - (0.5 - r), 0.0)
    if math.hypot(dx, dy) > r:
        return (0, 0, 0, 0)
    t = v
    bg = (int(92 + 40 * t), int(80 + 20 * t), int(196 - 40 * t))
    # Ring of the Q.
    d = math.hypot(u - 0.47, v - 0.46)
    ring = 0.2 < d < 0.3
    # Tail: a short thick stroke down to the right.
    tx, ty = u - 0.62, v - 0.62
    along = (tx + ty) / math.sqrt(2)
    across = abs(tx - ty) / math.sqrt(2)
    tail = -0.02 < along < 0.2 and across < 0.05
    if ring or tail:
        return (250, 246, 255, 255)
    return bg + (255,)

def png(n):
    rows = b""
    for y in range(n):
        rows += b"\0" + b"".join(bytes(pixel(x, y, n)) for x in range(n))
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    ihdr = struct.pack(">IIBBBBB", n, n, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")

p32, p128, p256 = png(32), png(128), png(256)
open("32x32.png", "wb").write(p32)
open("128x128.png", "wb").write(p128)
open("128x128@2x.png", "wb").write(p256)

# ICO holding PNG images.
imgs = [(32, p32), (128, p128), (256, p256)]
head = struct.pack("<HHH", 0, 1, len(imgs))
offset = 6 + 16 * len(imgs)
dirs, data = b"", b""
for size, blob in imgs:
    dirs += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset + len(data))
    data += blob
open("icon.ico", "wb").write(head + dirs + data)

# ICNS holding PNG images (ic07 = 128, ic08 = 256).
body = b""
for tag, blob in ((b"ic07", p128), (b"ic08", p256)):
    body += tag + struct.pack(">I", 8 + len(blob)) + blob
open("icon.icns", "wb").write(b"icns" + struct.pack(">I", 8 + len(body)) + body)
