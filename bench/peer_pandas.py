#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The command line's text run done with pandas, numpy and matplotlib: read
the CSV, fit the parabola, draw a marker for every row and the curve, save a
557 x 468 PNG."""

import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pandas as pd  # noqa: E402

datei, bild = sys.argv[1], sys.argv[2]
tabelle = pd.read_csv(datei)
x, y = tabelle.iloc[:, 0].to_numpy(), tabelle.iloc[:, 1].to_numpy()
a, b, c = np.polyfit(x, y, 2)
figur = plt.figure(figsize=(5.57, 4.68), dpi=100)
achse = figur.add_axes([0, 0, 1, 1])
achse.scatter(x, y, s=9, facecolors="white", edgecolors="green")
kx = np.linspace(x.min(), x.max(), 557)
achse.plot(kx, a * kx * kx + b * kx + c, color="blue")
figur.savefig(bild)
