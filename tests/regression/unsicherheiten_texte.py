#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes daten/unsicherheiten_texte.txt: the printed figures of fits with
uncertainties on data far from 0 or with nearly equal x, where the stored
coefficients, rounded to double, cancel. Solved in 80-digit arithmetic
(mpmath) on the exact binary values of the doubles the program reads, with
the logarithms taken exactly, independent of the fitting code:

- Weighted fits of the kernels (line, line through the origin, parabola) on
  x or ln x and y or ln y with Δ(ln y) = Δy/y, Δ(ln x) = Δx/x, from the
  normal equations in x centred on its weighted mean.
- Direct fits in y: Newton's method on the gradient with the exact Hessian,
  the model written about the mean of its u (ln x, or x for y = a b^x).
- With Δx: the effective variance σ² = Δv² + (f'·Δu)², iterated to its
  fixed point.

Per set the texts (10 digits, '~' near a rounding boundary) of the fitted y
and the residuals per pair, the residual SD (unweighted: in ln y for the
fits on ln y, in y otherwise), the weighted R², the R² in y, χ², P and the
coefficients a, b (c) as the details name them, and the 95 % band for the
uncertainties as given at a few x.
Run: python3 unsicherheiten_texte.py"""

import pathlib
import random
from fractions import Fraction

from mpmath import mp, mpf, exp, log, sqrt, gammainc, matrix, lu_solve, inverse

from zahltext_referenz import nahe_grenze, text, zahl_allgemein

mp.dps = 80
NORMAL975 = mpf("1.959963984540054235524594430520551527955550320")


def bruch(v):
    """The exact value of an mpf as a Fraction."""
    v = mpf(v)
    if v == 0:
        return Fraction(0)
    m, e = v.man_exp  # the mantissa without the sign
    return (-1 if v < 0 else 1) * Fraction(m) * Fraction(2) ** e


def t10(v, abstand=Fraction(1, 10 ** 15)):
    q = bruch(v)
    return ("~" if nahe_grenze(q, 10, abstand) else "") + zahl_allgemein(q, 10)


def exakt(textwert):
    return mpf(float(textwert))


def kernfit(kern, u, v, w):
    """Weighted least squares of v over u: the fitted v as a function of u,
    its slope, and the variance function φᵀ G⁻¹ φ of the mean response."""
    S = sum(w)
    c = 0 if kern == "ursprung" else sum(wi * ui for wi, ui in zip(w, u)) / S
    if kern == "ursprung":
        phi = lambda t: [t]
    elif kern == "linear":
        phi = lambda t: [t, mpf(1)]
    else:
        phi = lambda t: [t * t, t, mpf(1)]
    p = len(phi(mpf(0)))
    G = matrix(p, p)
    r = matrix(p, 1)
    for ui, vi, wi in zip(u, v, w):
        f = phi(ui - c)
        for a in range(p):
            r[a] += wi * f[a] * vi
            for b in range(p):
                G[a, b] += wi * f[a] * f[b]
    theta = lu_solve(G, r)
    Ginv = inverse(G)
    wert = lambda uu: sum(theta[a] * phi(uu - c)[a] for a in range(p))
    if kern == "parabel":
        steigung = lambda uu: 2 * theta[0] * (uu - c) + theta[1]
    else:
        steigung = lambda uu: theta[0]
    varianz = lambda uu: sum(phi(uu - c)[a] * Ginv[a, b] * phi(uu - c)[b]
                             for a in range(p) for b in range(p))
    return wert, steigung, varianz


KERN = {1: "linear", 2: "ursprung", 3: "linear", 4: "linear", 5: "linear", 6: "parabel"}
P = {1: 2, 2: 1, 3: 2, 4: 2, 5: 2, 6: 3}


def logfit(modell, x, y, dy, dx):
    lnx, lny = modell in (3, 5), modell in (3, 4)
    u = [log(xi) if lnx else xi for xi in x]
    v = [log(yi) if lny else yi for yi in y]
    dv = [dyi / yi if lny else dyi for dyi, yi in zip(dy, y)] if dy else [mpf(0)] * len(x)
    du = [dxi / xi if lnx else dxi for dxi, xi in zip(dx, x)] if dx else None
    w = [1 / (s * s) for s in dv] if dy else [mpf(1)] * len(x)
    wert, steigung, varianz = kernfit(KERN[modell], u, v, w)
    while du:
        alt = [wert(ui) for ui in u]
        w = [1 / (a * a + (steigung(ui) * b) ** 2) for a, b, ui in zip(dv, du, u)]
        wert, steigung, varianz = kernfit(KERN[modell], u, v, w)
        if max(abs(wert(ui) - a) for ui, a in zip(u, alt)) < mpf(10) ** -70:
            break
    e = [vi - wert(ui) for ui, vi in zip(u, v)]
    kurve = lambda xx: exp(wert(log(xx) if lnx else xx)) if lny else wert(log(xx) if lnx else xx)
    chi2 = sum(wi * ei * ei for wi, ei in zip(w, e))
    if KERN[modell] == "ursprung":
        streuung = sum(wi * vi * vi for wi, vi in zip(w, v))
    else:
        vm = sum(wi * vi for wi, vi in zip(w, v)) / sum(w)
        streuung = sum(wi * (vi - vm) ** 2 for wi, vi in zip(w, v))

    def band(xx):
        uu = log(xx) if lnx else xx
        halb = NORMAL975 * sqrt(varianz(uu))
        if lny:
            return exp(wert(uu) - halb), exp(wert(uu) + halb)
        return wert(uu) - halb, wert(uu) + halb

    # The coefficients as the details name them: a first.
    koeff = {1: lambda: [steigung(0), wert(mpf(0))],
             2: lambda: [steigung(0)],
             3: lambda: [exp(wert(mpf(0))), steigung(0)],
             4: lambda: [exp(wert(mpf(0))), exp(steigung(0))],
             5: lambda: [wert(mpf(0)), steigung(0)]}
    if modell == 6:
        a = (steigung(mpf(1)) - steigung(mpf(0))) / 2
        koeffizienten = [a, steigung(mpf(0)), wert(mpf(0))]
    else:
        koeffizienten = koeff[modell]()
    return kurve, e, chi2, streuung, band, koeffizienten


def direktfit(modell, x, y, dy, dx):
    """y = exp(β + α t) (models 3, 4) or β + α t (model 5), t = u - mean u."""
    u = [log(xi) if modell in (3, 5) else xi for xi in x]
    c = sum(u) / len(u)
    t = [ui - c for ui in u]

    def punkt(alpha, beta, ti, xi):
        if modell == 5:
            return beta + alpha * ti, ti, mpf(1), (0, 0, 0), alpha / xi
        f = exp(beta + alpha * ti)
        steigung = alpha * f / xi if modell == 3 else alpha * f
        return f, f * ti, f, (f * ti * ti, f * ti, f), steigung

    # Start: the log fit with Δy alone, written about c.
    kurve0, _, _, _, _, _ = logfit(modell, x, y, dy, None)
    if modell == 5:
        beta = kurve0(exp(c))
        alpha = kurve0(exp(c + 1)) - beta
    else:
        xc = exp(c) if modell == 3 else c
        x1 = exp(c + 1) if modell == 3 else c + 1
        beta = log(kurve0(xc))
        alpha = log(kurve0(x1)) - beta

    def newton(alpha, beta, s):
        for _ in range(300):
            g = [mpf(0), mpf(0)]
            h = [[mpf(0), mpf(0)], [mpf(0), mpf(0)]]
            for ti, xi, yi, si in zip(t, x, y, s):
                f, fa, fb, (faa, fab, fbb), _ = punkt(alpha, beta, ti, xi)
                w = 1 / (si * si)
                r = yi - f
                g[0] += w * r * fa
                g[1] += w * r * fb
                h[0][0] += w * (fa * fa - r * faa)
                h[0][1] += w * (fa * fb - r * fab)
                h[1][1] += w * (fb * fb - r * fbb)
            d = h[0][0] * h[1][1] - h[0][1] ** 2
            da = (h[1][1] * g[0] - h[0][1] * g[1]) / d
            db = (h[0][0] * g[1] - h[0][1] * g[0]) / d
            alpha, beta = alpha + da, beta + db
            if abs(da) < mpf(10) ** -72 * (1 + abs(alpha)) and abs(db) < mpf(10) ** -72 * (1 + abs(beta)):
                return alpha, beta
        raise RuntimeError("Newton did not converge")

    s = dy if dy else [mpf(1)] * len(x)
    alpha, beta = newton(alpha, beta, s)
    while dx:
        s = [sqrt((dy[i] if dy else 0) ** 2 + (punkt(alpha, beta, t[i], x[i])[4] * dx[i]) ** 2)
             for i in range(len(x))]
        a2, b2 = newton(alpha, beta, s)
        fertig = abs(a2 - alpha) < mpf(10) ** -70 and abs(b2 - beta) < mpf(10) ** -70
        alpha, beta = a2, b2
        if fertig:
            break
    w = [1 / (si * si) for si in s]
    res = [yi - punkt(alpha, beta, ti, xi)[0] for ti, xi, yi in zip(t, x, y)]
    chi2 = sum(wi * r * r for wi, r in zip(w, res))
    ym = sum(wi * yi for wi, yi in zip(w, y)) / sum(w)
    streuung = sum(wi * (yi - ym) ** 2 for wi, yi in zip(w, y))
    jaa = jab = jbb = mpf(0)
    for ti, xi, wi in zip(t, x, w):
        _, fa, fb, _, _ = punkt(alpha, beta, ti, xi)
        jaa += wi * fa * fa
        jab += wi * fa * fb
        jbb += wi * fb * fb
    det = jaa * jbb - jab * jab

    def tvon(xx):
        return (log(xx) if modell in (3, 5) else xx) - c

    def kurve(xx):
        return punkt(alpha, beta, tvon(xx), xx)[0]

    def band(xx):
        tt = tvon(xx)
        f, fa, fb, _, _ = punkt(alpha, beta, tt, xx)
        halb = NORMAL975 * sqrt((fa * fa * jbb - 2 * fa * fb * jab + fb * fb * jaa) / det)
        return f - halb, f + halb

    B = beta - alpha * c
    koeffizienten = {3: [exp(B), alpha], 4: [exp(B), exp(alpha)], 5: [B, alpha]}[modell]
    return kurve, res, chi2, streuung, band, koeffizienten


def figuren(modell, methode, xt, yt, dyt, dxt, bandstellen):
    x = [exakt(v) for v in xt]
    y = [exakt(v) for v in yt]
    dy = [exakt(v) for v in dyt] or None
    dx = [exakt(v) for v in dxt] or None
    n, p = len(x), P[modell]
    rechnung = direktfit if methode == "direkt" else logfit
    kurve, rest, chi2, streuung, band, koeffizienten = rechnung(modell, x, y, dy, dx)
    angepasst = [kurve(xi) for xi in x]
    residuen = [yi - fi for yi, fi in zip(y, angepasst)]
    sigma = sqrt(sum(r * r for r in rest) / (n - p))
    ym = sum(y) / n
    r2y = 1 - sum(r * r for r in residuen) / sum((yi - ym) ** 2 for yi in y)
    r2w = 1 - chi2 / streuung
    pwert = gammainc(mpf(n - p) / 2, chi2 / 2, mp.inf, regularized=True)
    zeilen = ["angepasst " + " ".join(t10(v) for v in angepasst),
              "residuen " + " ".join(t10(v) for v in residuen),
              f"sigma {t10(sigma)}", f"r2w {t10(r2w)}", f"r2y {t10(r2y)}",
              f"chi2 {t10(chi2)}",
              # P below the smallest normal double has too few digits there.
              "p " + ("< 2.2E-308" if pwert < mpf(2) ** -1022 else t10(pwert)),
              # The stored coefficients are doubles: their texts may differ
              # within 1e-13 of a boundary.
              "koeff " + " ".join(t10(k, Fraction(1, 10 ** 13)) for k in koeffizienten)]
    for xs in bandstellen:
        unten, oben = band(exakt(xs))
        zeilen.append(f"band {xs} {mp.nstr(unten, 25)} {mp.nstr(oben, 25)}")
    return zeilen


zufall = random.Random(18)
unix = 1766016000

# A day of hourly readings against Unix time, Δy = 0.1.
stunden = [str(unix + 3600 * k) for k in range(25)]
temperatur = [f"{3 + 0.02 * (k - 14) ** 2 + zufall.gauss(0, 0.1):.2f}" for k in range(25)]
# x = 1000 + k·1e-6.
eng = [f"{1000 + k / 1e6:.6f}" for k in range(12)]
engY = [f"{7.3 + 0.0004 * k + 0.00002 * (k - 5) ** 2 + zufall.gauss(0, 0.0001):.5f}" for k in range(12)]
engDy = [f"{0.0001 * (1 + k % 3)}" for k in range(12)]
# Decay against Unix time over ten days, every six hours (a = y at x = 0
# is near 1e2960, beyond a double but within the extended range).
minuten = [str(unix + 21600 * k) for k in range(41)]
zerfall = [f"{250 * 2.718281828459045 ** (-k / 12) * (1 + zufall.gauss(0, 0.01)):.3f}" for k in range(41)]
zerfallDy = [f"{0.05 + 0.01 * float(v):.3f}" for v in zerfall]
# x = 10^6 + k/4 on y ≈ 1.037e-12 x².
nahe = [repr(1e6 + k / 4) for k in range(10)]
naheY = [f"{1.037e-12 * (1e6 + k / 4) ** 2 * (1 + zufall.gauss(0, 1e-8)):.10f}" for k in range(10)]
naheDy = ["1e-9"] * 10
saetze = [
    ("Parabel auf Unixzeiten mit Δy", 6, "log", stunden, temperatur, ["0.1"] * 25, [],
     [stunden[0], stunden[12], str(unix + 100000)]),
    ("Gerade auf Unixzeiten mit Δy", 1, "log", stunden, temperatur, ["0.1"] * 25, [],
     [stunden[0], stunden[24]]),
    ("Gerade bei x = 1000 + k·1e-6 mit Δy", 1, "log", eng, engY, engDy, [],
     [eng[0], eng[6], "1000.00002"]),
    ("Parabel bei x = 1000 + k·1e-6 mit Δy", 6, "log", eng, engY, engDy, [],
     [eng[0], eng[6], "1000.00002"]),
    ("Logarithmisch bei x = 1000 + k·1e-6 mit Δy", 5, "log", eng, engY, engDy, [],
     [eng[0], eng[11]]),
    ("Zerfall gegen Unixzeit direkt mit Δy", 4, "direkt", minuten, zerfall, zerfallDy, [],
     [minuten[0], minuten[20], str(unix + 900000)]),
    ("Zerfall gegen Unixzeit auf Logarithmen mit Δy", 4, "log", minuten, zerfall, zerfallDy, [],
     [minuten[0], minuten[20], str(unix + 900000)]),
    ("Zerfall gegen Unixzeit direkt mit Δy und Δx", 4, "direkt", minuten, zerfall, zerfallDy,
     ["600"] * 41, [minuten[0], minuten[40]]),
    ("Potenz bei x = 1e6 + k/4 auf Logarithmen mit Δy", 3, "log", nahe, naheY, naheDy, [],
     [nahe[0], nahe[9]]),
    ("Potenz bei x = 1e6 + k/4 direkt mit Δy", 3, "direkt", nahe, naheY, naheDy, [],
     [nahe[0], nahe[9]]),
    # A 10^-12 step rule stopped these rounds after 8 with χ² = 96.79616021
    # for 96.7961602.
    ("Gerade mit Δx, langsam zur Ruhe", 1, "log",
     "0.05 1.13 2.07 2.94 3.88 5.08 6.0 6.87".split(),
     "-1.91 -0.41 -0.35 2.3 2.23 1.96 10.27 0.63".split(),
     "0.05 0.05 0.05 0.05 0.05 0.5 2.0 2.0".split(),
     "1.0 1.0 0.01 0.1 0.01 1.0 1.0 1.0".split(), ["0.05", "6.87"]),
]

zeilen = ["# Printed figures of fits with uncertainties far from 0 or on nearly equal x,",
          "# from tests/regression/unsicherheiten_texte.py (80-digit arithmetic).",
          "# Per set: '* name', 'modell N', 'methode log|direkt', the series 'x', 'y',",
          "# 'dy', 'dx', then the texts: 'angepasst', 'residuen' per pair, 'sigma',",
          "# 'r2w' (weighted R²), 'r2y' (R² in y), 'chi2', 'p' (or '< 2.2E-308' below",
          "# the smallest normal double), 'koeff' (a, b, c as the",
          "# details name them); '~' marks a value near a rounding boundary of its",
          "# text. 'band x lower upper': the 95 % band for the Δ as given."]
for name, modell, methode, xt, yt, dyt, dxt, bandstellen in saetze:
    zeilen += [f"* {name}", f"modell {modell}", f"methode {methode}",
               "x " + " ".join(xt), "y " + " ".join(yt)]
    if dyt:
        zeilen.append("dy " + " ".join(dyt))
    if dxt:
        zeilen.append("dx " + " ".join(dxt))
    zeilen += figuren(modell, methode, xt, yt, dyt, dxt, bandstellen)

pfad = pathlib.Path(__file__).parent / "daten" / "unsicherheiten_texte.txt"
pfad.write_text("\n".join(zeilen) + "\n", encoding="utf-8")
