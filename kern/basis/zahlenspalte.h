// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers of one column of millions of rows, in half the memory where
// that is exact. Measured values have a few decimals: a column keeps them as
// 32-bit integers k with a common number of decimals s, and a number is
// k / 10^s, a correctly rounded division that gives back exactly the double
// that was stored; every number is checked when it is stored. -0, which
// rounded measurements show now and then, has an integer of its own. A
// number that fits no such k (too many digits, NaN, infinite) turns the
// column into one of doubles for good.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

class Zahlenspalte {
public:
    Zahlenspalte() = default;
    // Takes the numbers of `werte`, as integers when all of them fit.
    explicit Zahlenspalte(std::vector<double> werte);

    std::size_t size() const { return m_kompakt ? m_ganz.size() : m_werte.size(); }
    bool empty() const { return size() == 0; }
    double operator[](std::size_t i) const {
        return m_kompakt ? zahl(m_ganz[i], m_stellen) : m_werte[i];
    }
    void setze(std::size_t i, double wert);
    void anhaengen(double wert) {
        std::int32_t k;
        if (m_kompakt && passt(wert, k))
            m_ganz.push_back(k);
        else
            anhaengenEinpassen(wert);
    }
    // Appends ±ziffern / 10^stellen (a number read from its decimal text)
    // where it fits an integer with the column's decimals as they are;
    // false, appending nothing, otherwise. The value is the correctly
    // rounded quotient either way, so k / 10^s is bit for bit the same.
    bool anhaengenDezimal(std::uint64_t ziffern, int stellen, bool negativ) {
        constexpr auto grenze = static_cast<std::uint64_t>(groesstesGanz);
        if (!m_kompakt || stellen > m_stellen || ziffern > grenze) return false;
        const std::uint64_t k = ziffern * faktoren[m_stellen - stellen];
        if (k > grenze) return false;
        if (negativ && k == 0) {
            m_ganz.push_back(minusNull);
            return true;
        }
        m_betrag = std::max<std::int64_t>(m_betrag, static_cast<std::int64_t>(k));
        m_ganz.push_back(negativ ? -static_cast<std::int32_t>(k) : static_cast<std::int32_t>(k));
        return true;
    }
    // Appends the numbers of `weitere`.
    void anhaengen(const Zahlenspalte& weitere);
    // New rows hold 0.
    void resize(std::size_t n);
    void erase(std::size_t i);
    void reserve(std::size_t n);
    // Appends the first `k` numbers to `aus`.
    void anfangAnhaengen(std::size_t k, std::vector<double>& aus) const {
        bereichAnhaengen(0, k, aus);
    }
    // Appends the numbers from `von` to `bis` - 1 to `aus`.
    void bereichAnhaengen(std::size_t von, std::size_t bis, std::vector<double>& aus) const;
    std::vector<double> alle() const;
    // Whether the numbers are held as integers.
    bool kompakt() const { return m_kompakt; }

private:
    static constexpr int hoechsteStellen = 9;
    static constexpr double potenzen[hoechsteStellen + 1] = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                             1e5, 1e6, 1e7, 1e8, 1e9};
    static constexpr std::uint64_t faktoren[hoechsteStellen + 1] = {
        1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    static constexpr std::int64_t groesstesGanz = 2147483647;
    // The integer that stands for -0; every other k lies in ±(2^31 - 1).
    static constexpr std::int32_t minusNull = INT32_MIN;
    static double zahl(std::int32_t k, int s) {
        return k == minusNull ? -0.0 : static_cast<double>(k) / potenzen[s];
    }
    // k with k / 10^s == wert bit for bit, if there is one.
    static bool ganzzahl(double wert, int s, std::int32_t& k) {
        if (wert == 0 && std::signbit(wert)) {
            k = minusNull;
            return true;
        }
        // Rounded to an integer by the carry of 1.5 * 2^52, without a call;
        // any near integer would do, as the division below decides.
        const double skaliert = wert * potenzen[s];
        const double gerundet = (skaliert + 0x1.8p52) - 0x1.8p52;
        // NaN fails here too.
        if (!(std::fabs(gerundet) <= 2147483647.0)) return false;
        k = static_cast<std::int32_t>(gerundet);
        return std::bit_cast<std::uint64_t>(static_cast<double>(k) / potenzen[s]) ==
               std::bit_cast<std::uint64_t>(wert);
    }
    // The integer of `wert` with the column's decimals, if it has one.
    bool passt(double wert, std::int32_t& k) {
        if (!ganzzahl(wert, m_stellen, k)) return false;
        if (k != minusNull)
            m_betrag = std::max<std::int64_t>(m_betrag, k < 0 ? -std::int64_t{k} : k);
        return true;
    }
    void anhaengenEinpassen(double wert);
    // The integer of `wert`, raising the decimals of the column when it needs
    // more; false when none fits.
    bool einpassen(double wert, std::int32_t& k);
    // Raises the column's decimals to `s`, if its integers take it.
    bool stellenErhoehen(int s);
    void ausbreiten();

    bool m_kompakt = true;
    int m_stellen = 0;
    std::int64_t m_betrag = 0; // at least the largest |k| held
    std::vector<std::int32_t> m_ganz;
    std::vector<double> m_werte;
};
