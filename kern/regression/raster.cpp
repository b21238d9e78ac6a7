// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/raster.h"

#include "kern/basis/fortschritt.h"

#include <algorithm>
#include <bit>
#include <cmath>

int RasterSuche::exponent() const {
    return m_feinstes == 1 << 20 ? 0 : m_feinstes; // all values zero: any grid will do
}

int RasterSuche::glieder() const {
    if (!m_endlich) return 0;
    const double weiteste = std::max(std::fabs(m_kleinster), std::fabs(m_groesster));
    if (weiteste <= std::ldexp(1.0, exponent() + 56)) return 1;
    if (weiteste <= std::ldexp(1.0, exponent() + 112)) return 2;
    return 0;
}

Raster RasterSuche::ergebnis(bool verschieben) const {
    Raster r;
    r.glieder = glieder();
    if (r.glieder == 0) return r;
    r.exponent = exponent();
    r.k1 = std::ldexp(1.0, -r.exponent / 2);
    r.k2 = std::ldexp(1.0, -r.exponent - (-r.exponent / 2));
    if (verschieben) {
        // Within the range, so no deviation needs more limbs than the values.
        const Int128 unten = r.schritte2(m_kleinster), oben = r.schritte2(m_groesster);
        r.mitte = unten + (oben - unten) / 2;
    }
    // Through the extremes: every value lies between them.
    const auto betrag = [](Int128 v) { return v < 0 ? -v : v; };
    const Int128 weiteste =
        std::max(betrag(r.schritte2(m_kleinster)), betrag(r.schritte2(m_groesster)));
    r.kurz = weiteste < (Int128(1) << 83);
    r.passt = true;
    return r;
}

RasterPaar raster(const std::vector<double>& x, const std::vector<double>& y, bool verschieben) {
    RasterSuche sx, sy;
    const size_t n = x.size();
    // Data off the grid, such as random doubles or logarithms, mostly show
    // it within the first values: stop reading then.
    constexpr size_t block = 256;
    for (size_t anfang = 0; anfang < n; anfang += block) {
        const size_t ende = std::min(n, anfang + block);
        for (size_t i = anfang; i < ende; ++i) {
            sx.nimm(x[i]);
            sy.nimm(y[i]);
        }
        if (sx.verfehlt() || sy.verfehlt()) return {};
        blockMelden(ende, n);
    }
    return {sx.ergebnis(verschieben), sy.ergebnis(verschieben)};
}
