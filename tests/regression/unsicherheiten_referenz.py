#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes daten/unsicherheiten.txt: fits with measurement uncertainties
solved in 60-digit arithmetic (mpmath) on the exact binary values of the
doubles the program reads, independent of the fitting code.

- Log fits: the weighted straight line on (ln x or x, ln y or y) with
  Δ(ln y) = Δy/y and Δ(ln x) = Δx/x, in closed form.
- Direct fits: least squares in y, solved by Newton's method on the
  gradient with the exact Hessian.
- With Δx: the effective variance σ² = Δv² + (f'·Δu)², iterated to its
  fixed point.

Per set: the stored coefficients (KoeffA, KoeffB), the covariance of the
stored coefficients for the σ as given (k_AA k_AB k_BB) and χ².
Run: python3 unsicherheiten_referenz.py"""

import pathlib
from mpmath import mp, mpf, exp, log, fabs

mp.dps = 60


def exakt(text):
    return mpf(float(text))


def gerade(u, v, s):
    """The weighted line v = A u + B with weights 1/s²: A, B, covariance, χ²."""
    w = [1 / (si * si) for si in s]
    S = sum(w)
    Su = sum(wi * ui for wi, ui in zip(w, u))
    Sv = sum(wi * vi for wi, vi in zip(w, v))
    Suu = sum(wi * ui * ui for wi, ui in zip(w, u))
    Suv = sum(wi * ui * vi for wi, ui, vi in zip(w, u, v))
    d = S * Suu - Su * Su
    A = (S * Suv - Su * Sv) / d
    B = (Suu * Sv - Su * Suv) / d
    chi2 = sum(wi * (vi - A * ui - B) ** 2 for wi, ui, vi in zip(w, u, v))
    return A, B, (S / d, -Su / d, Suu / d), chi2


def logfit(modell, x, y, dy, dx):
    lnx, lny = modell in (3, 5), modell in (3, 4)
    u = [log(xi) if lnx else xi for xi in x]
    v = [log(yi) if lny else yi for yi in y]
    dv = [dyi / yi if lny else dyi for dyi, yi in zip(dy, y)] if dy else [mpf(0)] * len(x)
    du = [dxi / xi if lnx else dxi for dxi, xi in zip(dx, x)] if dx else None
    A, B, kov, chi2 = gerade(u, v, dv if dy else [mpf(1)] * len(x))
    while du:
        s = [mp.sqrt(a * a + (A * b) ** 2) for a, b in zip(dv, du)]
        A2, B2, kov, chi2 = gerade(u, v, s)
        fertig = fabs(A2 - A) < mpf(10) ** -50 and fabs(B2 - B) < mpf(10) ** -50
        A, B = A2, B2
        if fertig:
            break
    return A, B, kov, chi2


def modellwert(modell, A, B, x):
    """y, dy/dA, dy/dB, the second derivatives and dy/dx."""
    if modell == 5:
        return B + A * log(x), log(x), mpf(1), (0, 0, 0), A / x
    t = log(x) if modell == 3 else x
    f = exp(B + A * t)
    steigung = A * f / x if modell == 3 else A * f
    return f, f * t, f, (f * t * t, f * t, f), steigung


def direkt(modell, x, y, s, A, B):
    """Newton's method on the gradient of Σ ((y - f)/s)² from (A, B)."""
    for _ in range(200):
        g = [mpf(0), mpf(0)]
        h = [[mpf(0), mpf(0)], [mpf(0), mpf(0)]]
        for xi, yi, si in zip(x, y, s):
            f, fa, fb, (faa, fab, fbb), _ = modellwert(modell, A, B, xi)
            w = 1 / (si * si)
            r = yi - f
            g[0] += w * r * fa
            g[1] += w * r * fb
            h[0][0] += w * (fa * fa - r * faa)
            h[0][1] += w * (fa * fb - r * fab)
            h[1][1] += w * (fb * fb - r * fbb)
        d = h[0][0] * h[1][1] - h[0][1] ** 2
        dA = (h[1][1] * g[0] - h[0][1] * g[1]) / d
        dB = (h[0][0] * g[1] - h[0][1] * g[0]) / d
        A, B = A + dA, B + dB
        if fabs(dA) < mpf(10) ** -55 and fabs(dB) < mpf(10) ** -55:
            break
    else:
        raise RuntimeError("Newton did not converge")
    jaa = jab = jbb = chi2 = mpf(0)
    for xi, yi, si in zip(x, y, s):
        f, fa, fb, _, _ = modellwert(modell, A, B, xi)
        w = 1 / (si * si)
        jaa += w * fa * fa
        jab += w * fa * fb
        jbb += w * fb * fb
        chi2 += w * (yi - f) ** 2
    d = jaa * jbb - jab * jab
    return A, B, (jbb / d, -jab / d, jaa / d), chi2


def direktfit(modell, x, y, dy, dx):
    A, B, _, _ = logfit(modell, x, y, dy, None)
    s = dy if dy else [mpf(1)] * len(x)
    A, B, kov, chi2 = direkt(modell, x, y, s, A, B)
    while dx:
        s = [mp.sqrt((dy[i] if dy else 0) ** 2 + (modellwert(modell, A, B, x[i])[4] * dx[i]) ** 2)
             for i in range(len(x))]
        A2, B2, kov, chi2 = direkt(modell, x, y, s, A, B)
        fertig = fabs(A2 - A) < mpf(10) ** -50 and fabs(B2 - B) < mpf(10) ** -50
        A, B = A2, B2
        if fertig:
            break
    return A, B, kov, chi2


def zahl(v):
    return mp.nstr(v, 25, min_fixed=0, max_fixed=0)


# name, model, method, x, y, Δy, Δx (texts as typed)
saetze = [
    ("Zerfall direkt ungewichtet", 4, "direkt",
     "0 1 2 3 4 5 6 7", "5.02 3.46 2.48 1.69 1.21 0.83 0.61 0.40", "", ""),
    ("Zerfall direkt mit Δy", 4, "direkt",
     "0 1 2 3 4 5 6 7", "5.02 3.46 2.48 1.69 1.21 0.83 0.61 0.40",
     "0.1 0.08 0.06 0.05 0.04 0.03 0.03 0.02", ""),
    ("Wachstum direkt mit Δy und Δx", 4, "direkt",
     "0.5 1.1 1.9 2.6 3.2 4.0", "1.3 1.9 3.2 4.9 7.1 11.8",
     "0.1 0.1 0.2 0.3 0.4 0.6", "0.05 0.05 0.05 0.1 0.1 0.1"),
    ("Fallstrecke direkt mit Δy und Δx", 3, "direkt",
     "0.1 0.2 0.3 0.4 0.5 0.6", "0.052 0.19 0.45 0.77 1.24 1.75",
     "0.01 0.02 0.03 0.04 0.05 0.06", "0.005 0.005 0.005 0.005 0.005 0.005"),
    ("Logarithmisch direkt mit Δy und Δx", 5, "direkt",
     "1 2 4 8 16", "0.1 1.6 2.9 4.3 5.8", "0.2 0.2 0.3 0.3 0.4", "0.1 0.1 0.2 0.4 0.8"),
    ("Fallstrecke auf Logarithmen mit Δy", 3, "log",
     "0.1 0.2 0.3 0.4 0.5 0.6", "0.052 0.19 0.45 0.77 1.24 1.75",
     "0.01 0.02 0.03 0.04 0.05 0.06", ""),
    ("Zerfall auf Logarithmen mit Δy", 4, "log",
     "0 1 2 3 4 5 6 7", "5.02 3.46 2.48 1.69 1.21 0.83 0.61 0.40",
     "0.1 0.08 0.06 0.05 0.04 0.03 0.03 0.02", ""),
    ("Fallstrecke auf Logarithmen mit Δy und Δx", 3, "log",
     "0.1 0.2 0.3 0.4 0.5 0.6", "0.052 0.19 0.45 0.77 1.24 1.75",
     "0.01 0.02 0.03 0.04 0.05 0.06", "0.005 0.005 0.005 0.005 0.005 0.005"),
    ("Wachstum auf Logarithmen mit Δy und Δx", 4, "log",
     "0.5 1.1 1.9 2.6 3.2 4.0", "1.3 1.9 3.2 4.9 7.1 11.8",
     "0.1 0.1 0.2 0.3 0.4 0.6", "0.05 0.05 0.05 0.1 0.1 0.1"),
    ("Logarithmisch mit Δy und Δx", 5, "log",
     "1 2 4 8 16", "0.1 1.6 2.9 4.3 5.8", "0.2 0.2 0.3 0.3 0.4", "0.1 0.1 0.2 0.4 0.8"),
]

zeilen = ["# Fits with uncertainties in 60-digit arithmetic, from tests/regression/unsicherheiten_referenz.py.",
          "# Per set: '* name', 'modell N', 'methode log|direkt', the series 'x', 'y', 'dy', 'dx',",
          "# the stored coefficients 'koeff KoeffA KoeffB', their covariance 'kovarianz AA AB BB'",
          "# for the σ as given and 'chi2'."]
for name, modell, methode, xt, yt, dyt, dxt in saetze:
    x = [exakt(t) for t in xt.split()]
    y = [exakt(t) for t in yt.split()]
    dy = [exakt(t) for t in dyt.split()] or None
    dx = [exakt(t) for t in dxt.split()] or None
    rechnung = direktfit if methode == "direkt" else logfit
    A, B, kov, chi2 = rechnung(modell, x, y, dy, dx)
    zeilen += [f"* {name}", f"modell {modell}", f"methode {methode}", f"x {xt}", f"y {yt}"]
    if dyt:
        zeilen.append(f"dy {dyt}")
    if dxt:
        zeilen.append(f"dx {dxt}")
    zeilen += [f"koeff {zahl(A)} {zahl(B)}",
               "kovarianz " + " ".join(zahl(k) for k in kov),
               f"chi2 {zahl(chi2)}"]

pfad = pathlib.Path(__file__).parent / "daten" / "unsicherheiten.txt"
pfad.write_text("\n".join(zeilen) + "\n", encoding="utf-8")
