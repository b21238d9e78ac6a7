// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The binary grid a series of doubles lies on. When every value is a
// multiple of 2^exponent and no value is more than 2^112 grid steps from 0,
// the series reads as integers of one or two 56-bit limbs without any loss,
// and sums of their products can be formed exactly.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

__extension__ using Int128 = __int128;

struct Raster {
    bool passt = false;    // the series lies on a grid of at most 112 bits
    int glieder = 1;       // 56-bit limbs a value needs: 1 or 2
    int exponent = 0;      // every value is a multiple of 2^exponent
    Int128 mitte = 0;      // the shift, in grid steps
    double k1 = 1, k2 = 1; // 2^-exponent as two factors that are doubles
    // Every deviation from the shift lies within ±2^83, so that its square
    // fits three limbs instead of four.
    bool kurz = false;

    // The value in grid steps, less the shift; exact for every value of the
    // series when it needs one limb.
    std::int64_t schritte1(double v) const {
        return static_cast<std::int64_t>(v * k1 * k2) - static_cast<std::int64_t>(mitte);
    }
    // The same for values of two limbs: the integer v * 2^-exponent has at
    // most 53 significant bits, so both of its parts are exact doubles.
    Int128 schritte2(double v) const {
        const double ganz = v * k1 * k2;
        const double hoch = static_cast<double>(static_cast<std::int64_t>(ganz * 0x1p-62));
        const double tief = ganz - hoch * 0x1p62;
        return (Int128(static_cast<std::int64_t>(hoch)) << 62) + static_cast<std::int64_t>(tief) -
               mitte;
    }
};

// Reads the extent and the finest bit of a series, one value at a time.
class RasterSuche {
public:
    void nimm(double v) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(v) & ~(std::uint64_t{1} << 63);
        const int feld = static_cast<int>(bits >> 52);
        const std::uint64_t mantisse = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1}
                                                                                     << 52;
        // Subnormals share the exponent of the smallest normal numbers.
        const int unterstes = std::max(feld, 1) - 1075 + std::countr_zero(mantisse);
        if (bits != 0) m_feinstes = std::min(m_feinstes, unterstes);
        m_endlich = m_endlich && feld != 2047;
        if (m_leer) m_kleinster = m_groesster = v;
        m_kleinster = std::min(m_kleinster, v);
        m_groesster = std::max(m_groesster, v);
        m_leer = false;
    }
    // verschieben: shift by the middle of the range, so that the deviations
    // need as few bits as the spread allows.
    Raster ergebnis(bool verschieben) const;
    // True once the values read so far cannot lie on a grid of 112 bits;
    // more values never make them fit again.
    bool verfehlt() const { return glieder() == 0; }

private:
    int glieder() const; // 1 or 2, 0 when the values do not fit
    int exponent() const;

    double m_kleinster = 0, m_groesster = 0;
    int m_feinstes = 1 << 20; // exponent of the lowest set bit over all nonzero values
    bool m_endlich = true;
    bool m_leer = true;
};

// The grid of both series of a fit, read in one pass.
struct RasterPaar {
    Raster x, y;
    int glieder() const { return x.glieder > y.glieder ? x.glieder : y.glieder; }
};
RasterPaar raster(const std::vector<double>& x, const std::vector<double>& y, bool verschieben);
