#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The same work as the end-to-end benchmark, done with numpy and matplotlib:
read the pairs of a measurement file, fit the parabola, draw a marker for
every pair and the curve, save a 557 x 468 picture. Prints the time from
reading to the saved picture in milliseconds."""

import sys
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

datei, bild = sys.argv[1], sys.argv[2]
start = time.perf_counter()
paare = np.fromfile(datei, dtype="<f8").reshape(-1, 2)
x, y = paare[:, 0], paare[:, 1]
a, b, c = np.polyfit(x, y, 2)
figur = plt.figure(figsize=(5.57, 4.68), dpi=100)
achse = figur.add_axes([0, 0, 1, 1])
achse.plot(x, y, "o", markersize=3, markerfacecolor="white", markeredgecolor="green")
kx = np.linspace(x.min(), x.max(), 557)
achse.plot(kx, a * kx * kx + b * kx + c, color="blue")
figur.savefig(bild)
print(f"{(time.perf_counter() - start) * 1000:.1f}")
