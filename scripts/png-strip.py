#!/usr/bin/env python3
"""Puts screenshots side by side, scaled down, as one PNG: the frame strips of docs/screens.md.

usage: png-strip.py OUT.png SCALE IN1.png IN2.png ...   (SCALE: 2 keeps every second pixel)

Reads the 8-bit RGB or RGBA PNGs the game writes; no imaging library needed.
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path + ': not a PNG'
    pos, idat, width, height, channels = 8, b'', 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, color = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and color in (2, 6) and body[12] == 0, path + ': 8-bit RGB(A), not interlaced'
            channels = 3 if color == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[i:i + 3]) for i in range(0, stride, channels))
        rows[-1] = b''.join(rows[-1])
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b''.join(b'\x00' + r for r in rows)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        out.write(chunk(b'IEND', b''))


def main():
    out, scale, inputs = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    gap = 8
    frames = []
    for path in inputs:
        w, h, rows = read_png(path)
        small = [b''.join(r[x * 3:x * 3 + 3] for x in range(0, w, scale)) for r in rows[::scale]]
        frames.append((len(small[0]) // 3, len(small), small))
    height = max(f[1] for f in frames)
    width = sum(f[0] for f in frames) + gap * (len(frames) - 1)
    background = b'\x20\x20\x20'
    rows = []
    for y in range(height):
        parts = []
        for i, (w, h, small) in enumerate(frames):
            parts.append(small[y] if y < h else background * w)
            if i + 1 < len(frames):
                parts.append(background * gap)
        rows.append(b''.join(parts))
    write_png(out, width, height, rows)


if __name__ == '__main__':
    main()
