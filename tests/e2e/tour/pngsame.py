#!/usr/bin/env python3
"""Compares snapshots pixel for pixel by their palette indices.

    pngsame.py A.png B.png [C.png D.png ...]   pairs that must be equal
    pngsame.py --differ A.png B.png ...        pairs that must differ
    pngsame.py --pairs DIR                     every NAME.a.png in DIR equals
                                               NAME.b.png and differs from
                                               NAME.o.png (the open popup)

Prints the first differing pixel of each failing pair and exits 1.
The snapshots are the 8-bit palette PNGs the program writes; the comparer
decodes them itself (zlib and the five row filters) so it needs nothing
beyond python3.
"""
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header, palette = 8, [], None, b""
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise ValueError(f"{path}: truncated chunk")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    if interlace != 0:
        raise ValueError(f"{path}: interlaced images are not ours")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(b"".join(idat))
    if len(raw) < (stride + 1) * height:
        raise ValueError(f"{path}: image data too short")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            upLeft = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - upLeft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upLeft)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else upLeft
                line[i] = (line[i] + best) & 255
            elif kind != 0:
                raise ValueError(f"{path}: bad row filter {kind}")
        rows.append(bytes(line))
        previous = line
    return (width, height, depth, colour, palette), rows


def same_bytes(a, b):
    """Equal files hold equal images: the common case needs no decoding."""
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def first_difference(a, b):
    (ha, ra), (hb, rb) = a, b
    if ha[:4] != hb[:4]:
        return f"different sizes or formats {ha[:4]} and {hb[:4]}"
    for y, (la, lb) in enumerate(zip(ra, rb)):
        if la != lb:
            i = next(i for i in range(len(la)) if la[i] != lb[i])
            bits = ha[2] * {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ha[3]]
            return f"first at x={i * 8 // bits}, y={y}"
    if ha[4] != hb[4]:
        return "same indices, different palettes"
    return None


def pairs(folder):
    names = sorted(f[:-6] for f in os.listdir(folder) if f.endswith(".a.png"))
    if not names:
        print(f"{folder}: no snapshots")
        return 1
    same, differ = [], []
    for n in names:
        base = os.path.join(folder, n)
        if os.path.exists(base + ".b.png"):
            same += [base + ".a.png", base + ".b.png"]
        if os.path.exists(base + ".o.png"):
            differ += [base + ".a.png", base + ".o.png"]
        if not os.path.exists(base + ".b.png") and not os.path.exists(base + ".x.png"):
            print(f"{base}.a.png has no snapshot after it")
            return 1
    status = main(same) if same else 0
    return max(status, main(["--differ"] + differ) if differ else 0)


def main(argv):
    if argv and argv[0] == "--pairs" and len(argv) == 2:
        return pairs(argv[1])
    differ = bool(argv) and argv[0] == "--differ"
    files = argv[1:] if differ else argv
    if not files or len(files) % 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    failed = 0
    for a, b in zip(files[0::2], files[1::2]):
        try:
            why = None if same_bytes(a, b) else first_difference(read_png(a), read_png(b))
        except (OSError, ValueError, zlib.error) as e:
            print(f"{a} / {b}: {e}")
            failed += 1
            continue
        if differ and why is None:
            print(f"{b} is the same as {a}: the popup was not shown")
            failed += 1
        elif not differ and why is not None:
            print(f"{b} differs from {a}: {why}")
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
