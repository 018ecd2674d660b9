# Compares two renderings of one LaTeX picture (binary PGM pages at the same
# resolution): every inked pixel of each must lie within a small distance of
# ink in the other, and both must carry about the same amount of ink, so a
# lost curve, a lost tick or lines of another width fail.
#
#   compare.py REFERENCE.pgm OTHER.pgm
import sys

RADIUS = 2           # pixels an inked pixel may be off (rounding of positions)
MAX_MISSES = 0.002   # share of inked pixels allowed without ink near them
MAX_INK_RATIO = 1.1  # the larger amount of ink over the smaller


def ReadPgm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while pos < len(data) and data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while pos < len(data) and data[pos:pos + 1] != b"\n":
                pos += 1
            continue
        start = pos
        while pos < len(data) and not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P5" or int(fields[3]) != 255:
        sys.exit(f"{path}: not an 8-bit binary PGM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + width * height]
    if len(pixels) != width * height:
        sys.exit(f"{path}: cut short")
    return width, height, pixels


def InkRows(path):
    """The page as one integer a row, bit x set where pixel x is dark."""
    width, height, pixels = ReadPgm(path)
    toDigits = bytes(49 if v < 128 else 48 for v in range(256))   # "1" dark, "0" light
    rows = []
    for y in range(height):
        digits = pixels[y * width:(y + 1) * width].translate(toDigits)
        rows.append(int(digits[::-1], 2))   # reversed: pixel x is bit x
    return width, height, rows


def Dilate(rows, radius):
    wide = []
    for r in rows:
        w = r
        for d in range(1, radius + 1):
            w |= (r << d) | (r >> d)
        wide.append(w)
    out = []
    for y in range(len(wide)):
        w = 0
        for yy in range(max(0, y - radius), min(len(wide), y + radius + 1)):
            w |= wide[yy]
        out.append(w)
    return out


def Misses(rows, near):
    return sum((r & ~n).bit_count() for r, n in zip(rows, near))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: compare.py REFERENCE.pgm OTHER.pgm")
    _, heightA, a = InkRows(sys.argv[1])
    _, heightB, b = InkRows(sys.argv[2])
    # Pages of one paper size may differ by a rounded pixel at the edges.
    height = min(heightA, heightB)
    a, b = a[:height], b[:height]
    inkA = sum(r.bit_count() for r in a)
    inkB = sum(r.bit_count() for r in b)
    if inkA == 0 or inkB == 0:
        print(f"no ink: {inkA} and {inkB} pixels")
        return 1
    missA = Misses(a, Dilate(b, RADIUS))
    missB = Misses(b, Dilate(a, RADIUS))
    ratio = max(inkA, inkB) / min(inkA, inkB)
    print(f"ink {inkA} and {inkB} pixels (ratio {ratio:.3f}); without ink near them in the other: "
          f"{missA} ({missA / inkA:.4f}) and {missB} ({missB / inkB:.4f})")
    if missA > MAX_MISSES * inkA or missB > MAX_MISSES * inkB or ratio > MAX_INK_RATIO:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
