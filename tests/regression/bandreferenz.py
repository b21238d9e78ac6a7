#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The 95 % confidence bands of the parabolas and of the direct DanWood fit
in konfidenzband_test.cpp, independent of the program. Parabolas: the
least-squares problem in the raw x is solved
in rational arithmetic on the exact binary values of the doubles, the
variance of the mean response at x0 is σ² φ(x0)ᵀ (XᵀX)⁻¹ φ(x0) with
φ = (x², x, 1), and t(0.975, n - 3) is the root of the t distribution
function (regularised incomplete beta function) in 40 digits.
Run: python3 bandreferenz.py"""

from fractions import Fraction
import mpmath

mpmath.mp.dps = 40


def exakt(w):
    return Fraction(float(w))


def loese(a, b):
    """a z = b by Gauss-Jordan elimination in rationals."""
    n = len(b)
    m = [list(zeile) + [r] for zeile, r in zip(a, b)]
    for i in range(n):
        k = next(j for j in range(i, n) if m[j][i] != 0)
        m[i], m[k] = m[k], m[i]
        for j in range(n):
            if j != i and m[j][i] != 0:
                f = m[j][i] / m[i][i]
                m[j] = [x - f * y for x, y in zip(m[j], m[i])]
    return [m[i][n] / m[i][i] for i in range(n)]


def t975(freiheitsgrade):
    nu = mpmath.mpf(freiheitsgrade)
    verteilung = lambda t: 1 - mpmath.betainc(nu / 2, 0.5, 0, nu / (nu + t * t), regularized=True) / 2
    return mpmath.findroot(lambda t: verteilung(t) - mpmath.mpf("0.975"), 2)


def band(xs, ys, stellen):
    xs = [exakt(x) for x in xs]
    ys = [exakt(y) for y in ys]
    n = len(xs)
    phi = lambda x: [x * x, x, Fraction(1)]
    g = [[sum(phi(x)[i] * phi(x)[j] for x in xs) for j in range(3)] for i in range(3)]
    r = [sum(phi(x)[i] * y for x, y in zip(xs, ys)) for i in range(3)]
    theta = loese(g, r)
    rss = sum((y - sum(c * f for c, f in zip(theta, phi(x)))) ** 2 for x, y in zip(xs, ys))
    t = t975(n - 3)
    for x0 in stellen:
        x0 = exakt(x0)
        z = loese(g, phi(x0))
        varianz = rss / (n - 3) * sum(a * b for a, b in zip(phi(x0), z))
        mitte = sum(c * f for c, f in zip(theta, phi(x0)))
        halb = t * mpmath.sqrt(mpmath.mpf(varianz.numerator) / varianz.denominator)
        m = mpmath.mpf(mitte.numerator) / mitte.denominator
        print(f"x0 = {float(x0)!r}: {mpmath.nstr(m - halb, 20)} .. {mpmath.nstr(m + halb, 20)}"
              f"  (half width {mpmath.nstr(halb, 20)})")


print("t(0.975, 3) =", mpmath.nstr(t975(3), 20))
print("parabola on 0 .. 5")
band([0, 1, 2, 3, 4, 5], [1.3, 0.2, 1.1, 3.2, 8.4, 14.9], [2.5, 7.0, -1.0])
print("parabola near 1e6")
band([1e6 + 0.25 * i for i in range(8)],
     [3.0, 3.4, 4.1, 4.3, 5.2, 5.9, 6.2, 7.4], [1e6, 1e6 + 0.875, 1e6 + 2.0])


def danwood():
    """The band of NIST's DanWood fit y = b1 x^b2 from its certified values:
    the covariance s² (JᵀJ)⁻¹ with the Jacobian J at the certified optimum
    and the certified residual standard deviation s (its diagonal gives the
    certified standard errors back), the gradient (x0^b2, b1 x0^b2 ln x0) at
    x0 and t(0.975, 4)."""
    b1, b2 = mpmath.mpf("7.6886226176E-01"), mpmath.mpf("3.8604055871E+00")
    s = mpmath.mpf("3.2853114039E-02")
    xs = [mpmath.mpf(x) for x in [1.309, 1.471, 1.490, 1.565, 1.611, 1.680]]
    gradient = lambda x: [x ** b2, b1 * x ** b2 * mpmath.log(x)]
    jtj = mpmath.matrix(2, 2)
    for x in xs:
        g = gradient(x)
        for i in range(2):
            for j in range(2):
                jtj[i, j] += g[i] * g[j]
    kov = s ** 2 * jtj ** -1
    print("standard errors b1, b2:", mpmath.nstr(mpmath.sqrt(kov[0, 0]), 12),
          mpmath.nstr(mpmath.sqrt(kov[1, 1]), 12))
    t = t975(4)
    for x0 in [1.309, 1.5, 1.68, 2.0]:
        g = mpmath.matrix(gradient(mpmath.mpf(x0)))
        halb = t * mpmath.sqrt((g.T * kov * g)[0, 0])
        mitte = b1 * mpmath.mpf(x0) ** b2
        print(f"x0 = {x0!r}: {mpmath.nstr(mitte - halb, 20)} .. {mpmath.nstr(mitte + halb, 20)}"
              f"  (half width {mpmath.nstr(halb, 20)})")


print("DanWood, fitted directly in y")
danwood()
