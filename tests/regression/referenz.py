#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the ill-conditioned test data sets with their exact least-squares
solutions, the standard deviations of the estimates, the residual standard
deviation and R². They are computed in rational arithmetic on the exact
binary values of the doubles the program reads (square roots at the end in
50 digits), so they are independent of the fitting code.
Run: python3 referenz.py (writes daten/*.txt)."""

from decimal import Decimal, getcontext
from fractions import Fraction
import math
import random
import pathlib

from zahltext_referenz import zahl_allgemein, nahe_grenze, text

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


# ---------------------------------------------------------------------------
# Texts of exact solutions. Every coefficient of a set is written as the
# program would show the exact least-squares solution of the binary values,
# at the precision of the report and with 13 digits.

def wurzel_bruch(q):
    """The square root of a Fraction to 60 digits, as a Fraction."""
    getcontext().prec = 60
    w = Decimal(q.numerator).sqrt() / Decimal(q.denominator).sqrt()
    getcontext().prec = 50
    return Fraction(w)


def exakte_texte(xs, ys):
    """The result lines of one set: line (a, b, r), origin line (a), parabola (a, b, c),
    each as texts at the report's precision and with 13 digits. "Fehler" marks a
    result whose computation is an invalid operation, "-" a fit that is not made."""
    zeilen = []
    n = len(xs)
    mx = sum(xs) / n
    my = sum(ys) / n
    cxx = sum((x - mx) ** 2 for x in xs)
    cxy = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    cyy = sum((y - my) ** 2 for y in ys)
    if cxx == 0:
        zeilen.append("line -")
    else:
        a = cxy / cxx
        b = my - a * mx
        if cyy == 0:
            r = None
        else:
            r = wurzel_bruch(cxy * cxy / (cxx * cyy)) * (1 if cxy >= 0 else -1)
        teile = [text(a, 10), text(b, 10), "Fehler" if r is None else text(r, 5),
                 text(a, 13), text(b, 13), "Fehler" if r is None else text(r, 13)]
        zeilen.append("line " + " ".join(teile))
    sxx = sum(x * x for x in xs)
    if sxx == 0:
        zeilen.append("origin -")
    else:
        a = ursprung(xs, ys)
        zeilen.append(f"origin {text(a, 10)} {text(a, 13)}")
    if len(set(xs)) < 3:
        zeilen.append("parabola -")
    else:
        a, b, c = parabel(xs, ys)
        zeilen.append("parabola " + " ".join([text(a, 5), text(b, 5), text(c, 5),
                                              text(a, 13), text(b, 13), text(c, 13)]))
    return zeilen


def schreibe_saetze(name, beschreibung, saetze):
    """saetze: (name, [(x text, y text)]) pairs."""
    zeilen = [f"# {beschreibung}",
              "# Texts of the exact least-squares solutions of the binary values, from",
              "# tests/regression/referenz.py. Per set: '* name', the pairs 'x y', then",
              "# 'line a b r', 'origin a', 'parabola a b c' at the report's precision",
              "# followed by the same values with 13 digits. '~' marks a value near a",
              "# rounding boundary of its text (1e-15, or 2^-52 for the 13-digit texts)."]
    for satz, paare in saetze:
        zeilen.append(f"* {satz}")
        zeilen += [f"{x} {y}" for x, y in paare]
        zeilen += exakte_texte([exakt(x) for x, _ in paare], [exakt(y) for _, y in paare])
    pfad = pathlib.Path(__file__).parent / "daten" / name
    pfad.write_text("\n".join(zeilen) + "\n")


def dezimal_text(q, stellen):
    """q (a Fraction or int) with `stellen` decimals."""
    z = round(Fraction(q) * 10 ** stellen)
    ziffern = str(abs(z)).rjust(stellen + 1, "0")
    return ("-" if z < 0 else "") + ziffern[:-stellen] + "." + ziffern[-stellen:]


# Textbook data that lie exactly on a model.
tafel = [
    ("y = x^2 auf 1..3", [(x, x * x) for x in (1, 2, 3)]),
    ("y = 2x^2 - 3 auf 1..6", [(x, 2 * x * x - 3) for x in range(1, 7)]),
    ("Gerade y = 3x - 7", [(x, 3 * x - 7) for x in (-2, 0, 1, 4, 5, 9)]),
    ("Gerade y = -x + 12", [(x, 12 - x) for x in range(1, 8)]),
    ("Ursprungsgerade y = -4x", [(x, -4 * x) for x in (-3, 0, 2, 7, 8)]),
    ("Ursprungsgerade y = 5x", [(x, 5 * x) for x in range(1, 6)]),
    ("Parabel y = -x^2 + 4x auf 0..4", [(x, -x * x + 4 * x) for x in range(0, 5)]),
    ("Gerade y = 2x + 1 auf 0.1..0.9",
     [(f"0.{i}", dezimal_text(Fraction(2 * i, 10) + 1, 1)) for i in range(1, 10)]),
    ("Gerade y = 3x auf 0.1..0.9",
     [(f"0.{i}", dezimal_text(Fraction(3 * i, 10), 1)) for i in range(1, 10)]),
    ("Gerade y = 0.5x - 0.25 auf 0.1..0.9",
     [(f"0.{i}", dezimal_text(Fraction(i, 20) - Fraction(1, 4), 2)) for i in range(1, 10)]),
    ("Parabel y = x^2 auf 0.1..0.9",
     [(f"0.{i}", dezimal_text(Fraction(i * i, 100), 2)) for i in range(1, 10)]),
]
schreibe_saetze("exakt.txt", "Textbook data that lie exactly on a model", tafel)


# Random sets with a fixed seed: whole x with whole coefficients, exactly on a
# line, an origin line or a parabola, or off it by whole amounts; short
# decimals; and ill-conditioned sets (decimal years, x near 1e5..1e6).
zufall = random.Random(11)


def ganze_saetze(anzahl):
    saetze = []
    for k in range(anzahl):
        art = ("Gerade", "Ursprungsgerade", "Parabel")[k % 3]
        n = zufall.randint(3, 12)
        xs = [zufall.randint(-30, 30) for _ in range(n)]
        a, b, c = (zufall.randint(-20, 20) for _ in range(3))
        stoerung = k % 4 == 3
        paare = []
        for x in xs:
            if art == "Gerade":
                y = a * x + b
            elif art == "Ursprungsgerade":
                y = a * x
            else:
                y = a * x * x + b * x + c
            if stoerung:
                y += zufall.randint(-3, 3)
            paare.append((x, y))
        saetze.append((f"{art} {k}{' gestört' if stoerung else ''}", paare))
    return saetze


def dezimale_saetze(anzahl):
    """Short decimals; every second set holds 0.001 and 0.01 beside values up to
    100 and 1000, so that its grid needs more than 64 bits."""
    saetze = []
    for k in range(anzahl):
        n = zufall.randint(3, 15)
        breit = k % 2 == 1
        paare = [("0.001", "0.01")] if breit else []
        for _ in range(n):
            if breit:
                x = Fraction(zufall.randint(1, 100000), 1000)
                y = Fraction(zufall.randint(-50000, 100000), 100)
                paare.append((dezimal_text(x, 3), dezimal_text(y, 2)))
            else:
                x = Fraction(zufall.randint(0, 1000), 100)
                y = Fraction(zufall.randint(-500, 2000), 100)
                paare.append((dezimal_text(x, 2), dezimal_text(y, 2)))
        saetze.append((f"Dezimal {'breit ' if breit else ''}{k}", paare))
    return saetze


def schlechte_saetze(anzahl):
    saetze = []
    for k in range(anzahl):
        n = zufall.randint(5, 30)
        if k % 2 == 0:
            # Decimal years, monthly or weekly, y with two decimals.
            start = zufall.randint(1990, 2030)
            schritt = Fraction(1, 12) if k % 4 == 0 else Fraction(1, 52)
            a, b, c = (Fraction(zufall.randint(-300, 300), 100) for _ in range(3))
            paare = []
            for i in range(n):
                t = schritt * (i + 1)
                y = 15 + a * t + b * t * t + Fraction(zufall.randint(-40, 40), 100)
                paare.append((dezimal_text(start + t, 3), dezimal_text(y, 2)))
            saetze.append((f"Dezimaljahre {k}", paare))
        else:
            # x near 1e5..1e6 with one or two decimals and a spread of 1..100.
            basis = zufall.randint(100000, 1000000)
            stellen = zufall.randint(1, 2)
            breite = zufall.choice([1, 10, 100])
            paare = []
            for _ in range(n):
                d = Fraction(zufall.randint(0, breite * 10 ** stellen), 10 ** stellen)
                y = 3 + Fraction(2, 10) * d - Fraction(1, 100) * d * d / breite
                y += Fraction(zufall.randint(-50, 50), 1000)
                paare.append((dezimal_text(basis + d, stellen), dezimal_text(y, 3)))
            saetze.append((f"nahe {basis} {k}", paare))
    return saetze


schreibe_saetze("zufall.txt", "Random sets with a fixed seed (whole, decimal, ill-conditioned)",
                ganze_saetze(900) + dezimale_saetze(200) + schlechte_saetze(240))


# ---------------------------------------------------------------------------
# The printed figures of the fit details on data that lie exactly or nearly
# exactly on a model: standard errors (in the order the details list the
# coefficients), the residual standard deviation, the model's own R², and per
# pair the fitted y and the residual, as texts with 10 digits. The kernel
# inputs are the doubles the program fits (logarithms rounded to double);
# y - exp(...) of the models on ln y is taken in 60 digits.

def ln_double(q):
    getcontext().prec = 60
    w = Fraction(float(Decimal(q.numerator).ln() - Decimal(q.denominator).ln()))
    getcontext().prec = 50
    return w


def exp_dezimal(q):
    getcontext().prec = 60
    w = (Decimal(q.numerator) / Decimal(q.denominator)).exp()
    getcontext().prec = 50
    return Fraction(w)


def ln_genau(q):
    getcontext().prec = 60
    w = Fraction(Decimal(q.numerator).ln() - Decimal(q.denominator).ln())
    getcontext().prec = 50
    return w


def koeffizienten_text(modell, koeff):
    """The coefficients in the details' order (a, then b) with 10 digits; one
    stored as its logarithm is shown from that logarithm rounded to double, so
    it may be either neighbour within 1e-13 of a boundary."""
    steigung, achse = koeff
    werte = {3: [(exp_dezimal(achse), True), (steigung, False)],
             4: [(exp_dezimal(achse), True), (exp_dezimal(steigung), True)],
             5: [(achse, False), (steigung, False)]}[modell]
    texte = []
    for w, logarithmisch in werte:
        w = Fraction(w)
        nahe = nahe_grenze(w, 10, Fraction(1, 10 ** 13) if logarithmisch else Fraction(1, 10 ** 15))
        texte.append(("~" if nahe else "") + zahl_allgemein(w, 10))
    return "koeff " + " ".join(texte)


def details_texte(modell, xs, ys, ln=ln_double):
    lnx, lny = modell in (3, 5), modell in (3, 4)
    u = [ln(x) for x in xs] if lnx else xs
    v = [ln(y) for y in ys] if lny else ys
    eins = lambda t: Fraction(1)
    linear = lambda t: t
    quadrat = lambda t: t * t
    if modell == 2:
        basis, koeff = [linear], [ursprung(u, v)]
    elif modell == 6:
        basis, koeff = [quadrat, linear, eins], list(parabel(u, v))
    else:
        basis, koeff = [linear, eins], list(gerade(u, v)[:2])
    sd, rsd, r2, _ = kennzahlen(u, v, basis, koeff, modell != 2)
    # The details list a before b; for the lines on transformed data a is the
    # intercept (or its exponential) and b the slope.
    if modell in (3, 4, 5):
        sd = [sd[1], sd[0]]
    text10 = lambda q: text(Fraction(q) if isinstance(q, Decimal) else q, 10)
    angepasst, residuen = [], []
    for t, w, y in zip(u, v, ys):
        f = sum(k * b(t) for k, b in zip(koeff, basis))
        wert = exp_dezimal(f) if lny else f
        angepasst.append(text10(wert))
        residuen.append(text10(y - wert) if lny else text10(w - f))
    koeffizienten = [koeffizienten_text(modell, koeff)] if ln is ln_genau else []
    return [f"modell {modell}"] + koeffizienten + [
            "se " + " ".join(text10(s) if s != 0 else "0" for s in sd),
            "sigma " + (text10(rsd) if rsd != 0 else "0"),
            "r2 " + text10(r2),
            "angepasst " + " ".join(angepasst),
            "residuen " + " ".join(residuen)]


def schreibe_details(name, saetze, ln=ln_double, kopf=()):
    zeilen = ["# Printed figures of the fit details, from tests/regression/referenz.py.",
              "# Per set: '* name', 'modell N', the pairs 'x y', then the texts of the",
              "# standard errors, the residual SD, the model's R², the fitted y and the",
              "# residuals. '~' marks a value near a rounding boundary of its text."]
    zeilen += list(kopf)
    for satz, modell, paare in saetze:
        zeilen.append(f"* {satz}")
        zeilen += [f"{x} {y}" for x, y in paare]
        zeilen += details_texte(modell, [exakt(x) for x, _ in paare],
                                [exakt(y) for _, y in paare], ln)
    pfad = pathlib.Path(__file__).parent / "daten" / name
    pfad.write_text("\n".join(zeilen) + "\n")


parabel_23 = [(x, 2 * x * x - 3 * x + 1) for x in range(-3, 6)]
schreibe_details("details.txt", [
    ("Parabel y = 2x^2 - 3x + 1 auf -3..5", 6, parabel_23),
    ("Gerade durch die Parabel", 1, parabel_23),
    ("Ursprungsgerade durch die Parabel", 2, parabel_23),
    ("Gerade y = 3x - 7", 1, [(x, 3 * x - 7) for x in (-2, 0, 1, 4, 5, 9)]),
    ("Ursprungsgerade y = 0.3x", 2,
     [(f"0.{i}", dezimal_text(Fraction(3 * i, 100), 2)) for i in range(1, 10)]),
    ("Potenz y = 2 x^1.5 auf 1..10", 3, [(x, repr(2 * x ** 1.5)) for x in range(1, 11)]),
    ("Potenz y = 3 x^2 auf 1..8", 3, [(x, 3 * x * x) for x in range(1, 9)]),
    ("Exponentiell y = 5 * 2^x auf 0..7", 4, [(x, 5 * 2 ** x) for x in range(0, 8)]),
    ("Exponentiell y = 2 * 1.5^x auf 0..9", 4, [(x, repr(2 * 1.5 ** x)) for x in range(0, 10)]),
    ("Logarithmisch y = 1 + 2 ln(x) auf 1..6", 5,
     [(x, repr(1 + 2 * math.log(x))) for x in range(1, 7)]),
    ("Gerade mit Streuung", 1,
     [("0.5", "1.31"), ("1.0", "2.07"), ("1.5", "2.52"), ("2.0", "3.38"), ("2.5", "3.61")]),
    ("Parabel mit Streuung", 6,
     [("0.5", "1.31"), ("1.0", "2.07"), ("1.5", "2.52"), ("2.0", "3.38"), ("2.5", "3.61")]),
])


# Logarithms whose spread is small beside their size: the doubles of ln x
# would cost printed digits, so the figures come from the exact logarithms.
eng_x = [1e6 + k / 4 for k in range(10)]
schreibe_details("details_ln.txt", [
    ("Potenz auf x = 10^6 + k/4", 3,
     [(repr(x), f"{1.037 * (x / 1e6) ** 2 + 1e-7 * math.sin(3 * k):.9f}")
      for k, x in enumerate(eng_x)]),
    ("Exponentiell auf y nahe 10^6", 4,
     [(k, f"{1e6 * 1.0000003 ** k + 0.01 * math.cos(2 * k):.4f}") for k in range(10)]),
    ("Logarithmisch auf x = 10^6 + k/4", 5,
     [(repr(x), f"{3 + 2 * math.log(x) + 1e-8 * math.sin(5 * k):.10f}")
      for k, x in enumerate(eng_x)]),
], ln_genau, ["# The logarithms are exact here; 'koeff' gives the coefficients' texts."])
