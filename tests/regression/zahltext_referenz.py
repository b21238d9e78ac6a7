# SPDX-License-Identifier: GPL-3.0-or-later
"""The texts the program prints for exact values (Fractions): the general
number format with p significant digits, and a mark for values so close to
a rounding boundary of their text that either neighbour may be printed.
Shared by the reference scripts of this folder."""

from fractions import Fraction
import math


def zahl_allgemein(q, p):
    """The general number text of an exact value (Fraction) with p digits."""
    if q == 0:
        return "0"
    negativ = q < 0
    q = abs(q)
    e = 0
    while q >= Fraction(10) ** e:
        e += 1
    while q < Fraction(10) ** (e - 1):
        e -= 1
    # The 18-digit expansion, its last digit rounded to nearest (ties to even).
    skaliert = q * Fraction(10) ** (18 - e)
    d18 = round(skaliert)
    if d18 == 10 ** 18:
        d18, e = 10 ** 17, e + 1
    # Rounding at p digits, half away from zero on the 18 digits.
    d = d18 // 10 ** (18 - p)
    if (d18 // 10 ** (17 - p)) % 10 >= 5:
        d += 1
    if d == 10 ** p:
        d, e = 10 ** (p - 1), e + 1
    ziffern = str(d).rstrip("0")
    if -3 <= e <= p:
        if e <= 0:
            text = "0." + "0" * (-e) + ziffern
        else:
            ganz = ziffern[:e].ljust(e, "0")
            text = ganz + ("." + ziffern[e:] if len(ziffern) > e else "")
    else:
        text = ziffern[0] + ("." + ziffern[1:] if len(ziffern) > 1 else "") + f"E{e - 1}"
    return ("-" if negativ else "") + text


def nahe_grenze(q, p, abstand):
    """True when q lies within `abstand` (relative) of a rounding boundary of
    its text with p digits; the text may then be either neighbour."""
    if q == 0:
        return False
    q = abs(q)
    e = 0
    while q >= Fraction(10) ** e:
        e += 1
    while q < Fraction(10) ** (e - 1):
        e -= 1
    stufe = Fraction(10) ** (e - p)
    rest = q / stufe - math.floor(q / stufe)
    return abs(rest - Fraction(1, 2)) * stufe < q * abstand


def text(q, p):
    """The text of q with p digits. The shown texts may differ from it within
    1e-15 of a boundary; the 13-digit texts, which check the kernels, within
    two units in the last place of a double."""
    abstand = Fraction(1, 10 ** 15) if p < 13 else Fraction(2, 2 ** 53)
    return ("~" if nahe_grenze(q, p, abstand) else "") + zahl_allgemein(q, p)
