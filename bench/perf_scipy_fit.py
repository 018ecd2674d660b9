#!/usr/bin/python3
"""The reference figure of the Gauss fit: scipy's curve_fit on the whole of
D1 and on the same 511 means of 32 points that Kurvo iterates on (16383 div
512 + 1 = 32 points a mean). Median of several runs, in milliseconds.

    bench/perf_scipy_fit.py [DIR]     (DIR from bench/data, default /tmp/bench-data)

Needs Debian's python3-scipy (apt-get install python3-scipy).
"""
import statistics
import sys
import time

import numpy as np
from scipy.optimize import curve_fit


def gauss(x, area, sigma, x0):
    return area / (np.sqrt(2 * np.pi) * sigma) * np.exp(-0.5 * ((x - x0) / sigma) ** 2)


def median_ms(x, y, start, runs=50):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        curve_fit(gauss, x, y, p0=start)
        times.append(time.perf_counter() - t)
    return 1000.0 * statistics.median(times)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/tmp/bench-data"
    data = np.loadtxt(folder + "/d1.txt")
    x, y = data[:, 0], data[:, 1]
    # A start as a peak estimate gives it: the maximum, its place, a rough width.
    top = int(np.argmax(y))
    start = (y[top] * 1.0, 1.0, x[top])
    step = len(x) // 512 + 1
    count = len(x) // step
    xm = x[: count * step].reshape(count, step).mean(axis=1)
    ym = y[: count * step].reshape(count, step).mean(axis=1)
    print("scipy curve_fit Gauss on D1, %d points: %.3f ms" % (len(x), median_ms(x, y, start)))
    print("scipy curve_fit Gauss on the %d means of D1: %.3f ms" % (count, median_ms(xm, ym, start)))


if __name__ == "__main__":
    main()
