#!/usr/bin/env python3
"""Writes the ill-conditioned test data sets with their exact least-squares
solutions. The solutions are computed in rational arithmetic on the exact
binary values of the doubles the program reads, so they are independent of
the fitting code. Run: python3 referenz.py (writes daten/*.txt)."""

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


def dezimal(q):
    if isinstance(q, Decimal):
        return format(q, '.25e')
    return format(Decimal(q.numerator) / Decimal(q.denominator), '.25e')


def schreibe(name, beschreibung, paare):
    xs = [exakt(x) for x, _ in paare]
    ys = [exakt(y) for _, y in paare]
    steigung, achse, r = gerade(xs, ys)
    a, b, c = parabel(xs, ys)
    zeilen = [f"# {beschreibung}",
              "# Exact least-squares solutions of the binary values, from tests/regression/referenz.py.",
              f"# line B1 = {dezimal(steigung)}",
              f"# line B0 = {dezimal(achse)}",
              f"# line r = {dezimal(r)}",
              f"# origin B1 = {dezimal(ursprung(xs, ys))}",
              f"# parabola B2 = {dezimal(a)}",
              f"# parabola B1 = {dezimal(b)}",
              f"# parabola B0 = {dezimal(c)}",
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
