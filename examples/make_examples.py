#!/usr/bin/env python3
"""Writes the example data files of this folder (run it here to remake them)."""
import math
import struct


def crlf(lines):
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def peak():
    # A Gaussian line on a sloping background, as a detector scan shows it.
    lines = []
    for i in range(81):
        x = 400.0 + i * 0.5
        y = 12.0 + 0.05 * (x - 400.0) + 230.0 * math.exp(-((x - 420.0) / 2.2) ** 2 / 2)
        y += 3.0 * math.sin(i * 1.7)
        lines.append(f"{x:8.2f} {y:10.3f}")
    return crlf(lines)


def multi():
    lines = ["# Temperatur in drei Proben, Zeit in Minuten",
             "# t      Probe1   Probe2   Probe3"]
    for i in range(41):
        t = i * 1.5
        lines.append(f"{t:6.1f} {20 + 60 * (1 - math.exp(-t / 12)):8.3f} "
                     f"{20 + 45 * (1 - math.exp(-t / 20)):8.3f} {20 + 30 * (1 - math.exp(-t / 35)):8.3f}")
    return crlf(lines)


def errors():
    # X, X error, Y, Y error: a calibration with both uncertainties.
    lines = ["# Spannung/V  dU   Strom/mA  dI"]
    for i in range(1, 16):
        u = i * 0.8
        lines.append(f"{u:6.2f} {0.05 + 0.01 * i:5.3f} {2.1 * u + 0.3 * math.sin(i):8.3f} {0.2 + 0.03 * i:5.3f}")
    return crlf(lines)


def header():
    lines = ["Messprotokoll Zugversuch",
             "Probe: AlMg3, Querschnitt 20 mm2",
             "Datum: 14.3.1994",
             "",
             "Dehnung/%   Spannung/MPa",
             "----------------------"]
    for i in range(31):
        e = i * 0.4
        s = 210 * (1 - math.exp(-e / 1.5)) + 8 * e
        lines.append(f"  {e:5.2f}      {s:7.2f}")
        if i == 15:
            lines.append("Unterbrechung: Extensometer neu gesetzt")
    lines.append("Ende der Messung")
    return crlf(lines)


def decades():
    # A low-pass response over six decades of frequency.
    lines = ["# f/Hz   Amplitude"]
    for i in range(61):
        f = 10 ** (i / 10.0)
        a = 1.0 / math.sqrt(1 + (f / 1000.0) ** 4)
        lines.append(f"{f:12.4e} {a:12.4e}")
    return crlf(lines)


def real48(v):
    if v == 0:
        return bytes(6)
    m, e = math.frexp(abs(v))
    fraction = int(round((m * 2 - 1) * 2 ** 39))
    field = fraction | (1 << 39 if v < 0 else 0)
    return bytes([e + 128]) + field.to_bytes(5, "little")


def extended(v):
    if v == 0:
        return bytes(10)
    m, e = math.frexp(abs(v))
    mantissa = int(m * 2 ** 64)
    top = (e - 1 + 16383) | (0x8000 if v < 0 else 0)
    return mantissa.to_bytes(8, "little") + top.to_bytes(2, "little")


PACK = {
    1: lambda v: struct.pack("<B", int(v)),
    2: lambda v: struct.pack("<H", int(v)),
    3: lambda v: struct.pack("<h", int(v)),
    4: lambda v: struct.pack("<i", int(v)),
    5: real48,
    6: lambda v: struct.pack("<f", v),
    7: lambda v: struct.pack("<d", v),
    8: extended,
}


def binary(kind):
    # X and one Y per point: a damped oscillation, scaled to fit the integer types.
    out = b""
    for i in range(49):
        x = float(i)
        y = math.exp(-i / 20.0) * math.cos(i / 3.0)
        if kind in (1, 2):
            y = round(120 + 100 * y)
        elif kind in (3, 4):
            y = round(1000 * y)
        out += PACK[kind](x) + PACK[kind](y)
    return out


def unidat():
    # Two blocks: a scan with computed X (400 + 0.25 i) and signed counts,
    # and a calibration line with single X values and scaled words (0.01 r - 5).
    def block(n, xtype, ytype, x0, dx, y0, dy, data, name):
        fixed = b"\x04UniD" + struct.pack("<Hbb", n, xtype, ytype)
        fixed += extended(x0) + extended(dx) + extended(y0) + extended(dy)
        label = bytes([len(name)]) + name.encode("ascii")
        header = fixed + label
        return struct.pack("<H", len(header) + 2) + header + data
    n = 60
    counts = b"".join(struct.pack("<h", int(20 + 400 * math.exp(-((i - 30) / 6.0) ** 2 / 2))) for i in range(n))
    first = block(n, 6, 3, 400.0, 0.25, 0.0, 1.0, counts, "Scan 1")
    xs = b"".join(struct.pack("<f", 400.5 + 1.3 * i) for i in range(12))
    ys = b"".join(struct.pack("<H", 3000 + 700 * i) for i in range(12))
    second = block(12, 7, 5, 0.0, 1.0, -5.0, 0.01, xs + ys, "Kalibrierung")
    return first + second


def spectrum():
    # 512 channels of a gamma spectrum, calibrated to 2 keV per channel from 10 keV.
    ys = b"".join(struct.pack("<f", 50 * math.exp(-i / 150.0) + 300 * math.exp(-((i - 330) / 4.0) ** 2 / 2)
                               + 120 * math.exp(-((i - 180) / 5.0) ** 2 / 2)) for i in range(512))
    return ys + bytes(12) + b"\x01" + extended(10.0) + extended(2.0) + bytes(12)


def graphic():
    # The program's own graphic file: log Y axis, symbols, error bars, free texts.
    lines = ["Kurvo graphicfile",
             "! DATE = Monday 14.3.1994",
             "! TIME = 10:30:0",
             "! X-AXIS =  0.0 10.00000000 LIN",
             "! Y-AXIS = 1.000000000 10000.00000 LOG",
             "! GRID = ON",
             "! X-TEXT = Zeit / h",
             "! Y-TEXT = Aktivit\x84t / Bq",
             "! CAPTION = Zerfall zweier Pr\x84parate",
             "! TEXT = lch 0.6000 0.2000 Halbwertszeit 1.5 h",
             "! TEXT = rbh 0.9500 0.9000 Messreihe A",
             "! NAME = probe_a.txt",
             "! NAME = probe_b.txt",
             "! CURVE = ON SYMBOL:DIAMOND SYMBOLSIZE:4 NAME-NR:1 Y-ERRORBAR:ON ERRORCOUNT:1 "]
    for i in range(11):
        y = 8000 * 2 ** (-i / 1.5)
        lines.append(f"{i:.9f} {y:.9g} {max(1.0, 0.05 * y):.9g} ")
    lines.append("! CURVE = ON SYMBOL:TRIANGLElEFT SYMBOLSIZE:3 NAME-NR:2 ")
    for i in range(11):
        lines.append(f"{i + 0.5:.9f} {3000 * 2 ** (-(i + 0.5) / 4.0):.9g} ")
    lines.append("! CURVE = ON SYMBOL:LINE NAME-NR:2 ")
    for i in range(21):
        lines.append(f"{i * 0.5:.9f} {3000 * 2 ** (-(i * 0.5) / 4.0):.9g} ")
    return "".join(line + "\r\n" for line in lines).encode("latin-1")


def main():
    files = {"peak.txt": peak(), "multi.txt": multi(), "errors.txt": errors(),
             "header.txt": header(), "decades.txt": decades(),
             "unidat.uni": unidat(), "spectrum.nnn": spectrum(), "graphic.krv": graphic()}
    for kind in range(1, 9):
        files[f"type{kind}.byt"] = binary(kind)
    for name, data in files.items():
        with open(name, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
