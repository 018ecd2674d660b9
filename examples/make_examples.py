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


def main():
    files = {"peak.txt": peak(), "multi.txt": multi(), "errors.txt": errors(),
             "header.txt": header(), "decades.txt": decades()}
    for kind in range(1, 9):
        files[f"type{kind}.byt"] = binary(kind)
    for name, data in files.items():
        with open(name, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
