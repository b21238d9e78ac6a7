#!/usr/bin/env python3
"""Writes the ill-conditioned test data sets with their exact least-squares
solutions, the standard deviations of the estimates, the residual standard
deviation and R². They are computed in rational arithmetic on the exact
binary values of the doubles the program reads (square roots at the end in
50 digits), so they are independent of the fitting code.
Run: python3 referenz.py (writes daten/*.txt)."""

from decimal import Decimal, getcontext
from fractions import Fraction
import math
import pathlib

getcontext().prec = 50


def exakt(text):
    return Fraction(float(text))


def gerade(xs, ys):
    n = len(xs)
    mx = sum(xs) / n
    my = sum(ys) / n
    cxx = sum((x - mx) ** 2 for x in xs)
    cxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    cyy = sum((y - my) ** 2 for y in ys)
    steigung = cxy / cxx
    achse = my - steigung * mx
    r2 = cxy * cxy / (cxx * cyy)
    r = Decimal(r2.numerator).sqrt() / Decimal(r2.denominator).sqrt()
    if cxy < 0:
        r = -r
    return steigung, achse, r


def ursprung(xs, ys):
    return sum(x * y for x, y in zip(xs, ys)) / sum(x * x for x in xs)


def parabel(xs, ys):
    s = [sum(x ** k for x in xs) for k in range(5)]
    t = [sum(y * x ** k for x, y in zip(xs, ys)) for k in range(3)]
    # Unknowns (c, b, a): sum over k of s[i+k] * coef_k = t[i].
    m = [[s[i], s[i + 1], s[i + 2], t[i]] for i in range(3)]
    for i in range(3):
        p = next(r for r in range(i, 3) if m[r][i] != 0)
        m[i], m[p] = m[p], m[i]
        for r in range(3):
            if r != i:
                f = m[r][i] / m[i][i]
                m[r] = [a - f * b for a, b in zip(m[r], m[i])]
    c, b, a = (m[i][3] / m[i][i] for i in range(3))
    return a, b, c


def wurzel(q):
    return Decimal(q.numerator).sqrt() / Decimal(q.denominator).sqrt()


def kennzahlen(xs, ys, basis, koeffizienten, zentriert):
    """Standard deviations of the estimates (in the order of `basis`), the
    residual standard deviation and R² (centred or not)."""
    n, p = len(xs), len(basis)
    rss = sum((y - sum(k * f(x) for k, f in zip(koeffizienten, basis))) ** 2
              for x, y in zip(xs, ys))
    g = [[sum(f(x) * h(x) for x in xs) for h in basis] + [Fraction(int(i == j)) for j in range(p)]
         for i, f in enumerate(basis)]
    for i in range(p):
        for r in range(p):
            if r != i:
                f = g[r][i] / g[i][i]
                g[r] = [a - f * b for a, b in zip(g[r], g[i])]
    varianz = rss / (n - p)
    sd = [wurzel(varianz * g[i][p + i] / g[i][i]) for i in range(p)]
    my = sum(ys) / n if zentriert else 0
    r2 = 1 - rss / sum((y - my) ** 2 for y in ys)
    return sd, wurzel(varianz), r2, rss


def dezimal(q):
    if isinstance(q, Decimal):
        return format(q, '.25e')
    return format(Decimal(q.numerator) / Decimal(q.denominator), '.25e')


def schreibe(name, beschreibung, paare):
    xs = [exakt(x) for x, _ in paare]
    ys = [exakt(y) for _, y in paare]
    steigung, achse, r = gerade(xs, ys)
    a, b, c = parabel(xs, ys)
    u = ursprung(xs, ys)
    eins = lambda x: Fraction(1)
    linear = lambda x: x
    quadrat = lambda x: x * x
    sdG, rsdG, r2G, _ = kennzahlen(xs, ys, [linear, eins], [steigung, achse], True)
    sdU, rsdU, r2U, rssU = kennzahlen(xs, ys, [linear], [u], False)
    my = sum(ys) / len(ys)
    r2UinY = 1 - rssU / sum((y - my) ** 2 for y in ys)
    sdP, rsdP, r2P, _ = kennzahlen(xs, ys, [quadrat, linear, eins], [a, b, c], True)
    zeilen = [f"# {beschreibung}",
              "# Exact least-squares solutions of the binary values, from tests/regression/referenz.py.",
              f"# line B1 = {dezimal(steigung)}",
              f"# line B0 = {dezimal(achse)}",
              f"# line r = {dezimal(r)}",
              f"# origin B1 = {dezimal(u)}",
              f"# parabola B2 = {dezimal(a)}",
              f"# parabola B1 = {dezimal(b)}",
              f"# parabola B0 = {dezimal(c)}",
              f"# line SD(B1) = {dezimal(sdG[0])}",
              f"# line SD(B0) = {dezimal(sdG[1])}",
              f"# line residual SD = {dezimal(rsdG)}",
              f"# line R-squared = {dezimal(r2G)}",
              f"# origin SD(B1) = {dezimal(sdU[0])}",
              f"# origin residual SD = {dezimal(rsdU)}",
              f"# origin R-squared = {dezimal(r2U)}",
              f"# origin R-squared in y = {dezimal(r2UinY)}",
              f"# parabola SD(B2) = {dezimal(sdP[0])}",
              f"# parabola SD(B1) = {dezimal(sdP[1])}",
              f"# parabola SD(B0) = {dezimal(sdP[2])}",
              f"# parabola residual SD = {dezimal(rsdP)}",
              f"# parabola R-squared = {dezimal(r2P)}",
              "# columns: x y"]
    zeilen += [f"{x} {y}" for x, y in paare]
    pfad = pathlib.Path(__file__).parent / "daten" / name
    pfad.write_text("\n".join(zeilen) + "\n")


# Monthly readings over two years, x as decimal years.
jahre = []
for i in range(24):
    x = f"{2019 + (i + 1) / 12:.3f}"
    t = (i + 1) / 12
    y = f"{14.2 + 1.7 * t - 0.38 * t * t + 0.3 * math.sin(7.3 * i):.2f}"
    jahre.append((x, y))
schreibe("dezimaljahre.txt", "Monthly readings over two years, x in decimal years", jahre)

# x near 10^6 with a spread of 10.
nahe = []
for i in range(21):
    d = i * 0.5
    x = f"{1000000 + d:.1f}"
    y = f"{3 + 0.2 * d - 0.01 * d * d + 0.05 * math.cos(3.1 * i):.3f}"
    nahe.append((x, y))
schreibe("nahe1e6.txt", "x near 10^6 with a spread of 10", nahe)
