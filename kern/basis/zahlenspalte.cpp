// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/zahlenspalte.h"

#include <algorithm>
#include <bit>
#include <cmath>

// Holds a column as 32-bit integers with one shared count of decimals while each number comes back
// bit for bit, and as doubles otherwise. setze and the appends try einpassen, which may raise the
// decimals of the whole column; when that fails, ausbreiten moves the numbers from m_ganz to
// m_werte. m_kompakt tells which of the two vectors is in use, and m_betrag bounds the integers,
// so an overflow is ruled out without a scan.
bool Zahlenspalte::einpassen(double wert, std::int32_t& k) {
    if (passt(wert, k)) return true;
    // k / 10^s is k 10^d / 10^(s + d): a number that fits no integer with
    // the column's decimals fits none with fewer.
    for (int s = m_stellen + 1; s <= hoechsteStellen; ++s) {
        if (!ganzzahl(wert, s, k)) continue;
        // A larger s would only multiply the held integers by more, so the search ends here.
        if (!stellenErhoehen(s)) return false;
        m_betrag = std::max<std::int64_t>(m_betrag, std::abs(std::int64_t{k}));
        return true;
    }
    return false;
}

bool Zahlenspalte::stellenErhoehen(int s) {
    const auto faktor = static_cast<std::int64_t>(faktoren[s - m_stellen]);
    // Checked before any integer changes, so a refusal leaves the column as it was. With m_betrag
    // 30000000, two more decimals would give 3000000000, above the limit; the product itself fits
    // 64 bits.
    if (m_betrag * faktor > groesstesGanz) return false;
    for (std::int32_t& g : m_ganz)
        if (g != minusNull) g = static_cast<std::int32_t>(g * faktor);
    m_betrag *= faktor;
    m_stellen = s;
    return true;
}

void Zahlenspalte::ausbreiten() {
    // The room reserved for integers is kept for doubles.
    m_werte.reserve(std::max(m_ganz.capacity(), size()));
    // Reads m_ganz because m_kompakt is still true; both may change only afterwards.
    anfangAnhaengen(size(), m_werte);
    m_ganz = {};
    m_kompakt = false;
}

Zahlenspalte::Zahlenspalte(std::vector<double> werte) {
    m_ganz.reserve(werte.size());
    for (const double w : werte) {
        std::int32_t k;
        if (!einpassen(w, k)) {
            m_ganz = {};
            m_kompakt = false;
            m_werte = std::move(werte);
            return;
        }
        m_ganz.push_back(k);
    }
}

void Zahlenspalte::setze(std::size_t i, double wert) {
    std::int32_t k;
    if (m_kompakt && einpassen(wert, k)) {
        // m_betrag stays even if the largest number was replaced: it is an upper bound.
        m_ganz[i] = k;
        return;
    }
    if (m_kompakt) ausbreiten();
    m_werte[i] = wert;
}

void Zahlenspalte::anhaengenEinpassen(double wert) {
    std::int32_t k;
    if (m_kompakt && einpassen(wert, k)) {
        m_ganz.push_back(k);
        return;
    }
    if (m_kompakt) ausbreiten();
    m_werte.push_back(wert);
}

void Zahlenspalte::anhaengen(const Zahlenspalte& weitere) {
    // The decimals the numbers appended need, where this column's integers
    // take them.
    if (m_kompakt && weitere.m_kompakt && weitere.m_stellen > m_stellen)
        stellenErhoehen(weitere.m_stellen);
    // 0 marks decimals this column could not take on. Otherwise 12.5, held as 125 with one
    // decimal, becomes 1250 in a column with two.
    const std::int64_t faktor =
        weitere.m_stellen <= m_stellen
            ? static_cast<std::int64_t>(faktoren[m_stellen - weitere.m_stellen])
            : 0;
    if (m_kompakt && weitere.m_kompakt && faktor && weitere.m_betrag * faktor <= groesstesGanz) {
        // Integers with as many decimals as this column's or fewer.
        m_ganz.reserve(m_ganz.size() + weitere.size());
        for (const std::int32_t k : weitere.m_ganz)
            m_ganz.push_back(k == minusNull ? k : static_cast<std::int32_t>(k * faktor));
        m_betrag = std::max(m_betrag, weitere.m_betrag * faktor);
        return;
    }
    reserve(size() + weitere.size());
    // Single numbers may still fit where the block as a whole did not; the first that does not
    // turns the column into doubles.
    for (std::size_t i = 0; i < weitere.size(); ++i) anhaengen(weitere[i]);
}

void Zahlenspalte::resize(std::size_t n) {
    if (m_kompakt)
        m_ganz.resize(n, 0);
    else
        m_werte.resize(n, 0.0);
}

void Zahlenspalte::erase(std::size_t i) {
    if (m_kompakt)
        m_ganz.erase(m_ganz.begin() + static_cast<std::ptrdiff_t>(i));
    else
        m_werte.erase(m_werte.begin() + static_cast<std::ptrdiff_t>(i));
}

void Zahlenspalte::reserve(std::size_t n) {
    if (m_kompakt)
        m_ganz.reserve(n);
    else
        m_werte.reserve(n);
}

void Zahlenspalte::bereichAnhaengen(std::size_t von, std::size_t bis,
                                    std::vector<double>& aus) const {
    if (!m_kompakt) {
        aus.insert(aus.end(), m_werte.begin() + static_cast<std::ptrdiff_t>(von),
                   m_werte.begin() + static_cast<std::ptrdiff_t>(bis));
        return;
    }
    const std::size_t alt = aus.size(), k = bis - von;
    aus.resize(alt + k);
    double* ziel = aus.data() + alt;
    const std::int32_t* quelle = m_ganz.data() + von;
    const double teiler = potenzen[m_stellen];
    // The same division that ganzzahl checked; multiplying by a rounded 1 / 10^s could miss the
    // stored double.
    for (std::size_t i = 0; i < k; ++i)
        ziel[i] = quelle[i] == minusNull ? -0.0 : static_cast<double>(quelle[i]) / teiler;
}

std::vector<double> Zahlenspalte::alle() const {
    std::vector<double> werte;
    werte.reserve(size());
    anfangAnhaengen(size(), werte);
    return werte;
}
