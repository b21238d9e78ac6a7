// SPDX-License-Identifier: GPL-3.0-or-later
// The column store that keeps numbers with few decimals as integers: every
// number reads back with its exact bits, however the column was filled and
// whether it stayed integers or had to turn into doubles.

#include "kern/basis/zahlenspalte.h"

#include <QtTest>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace {

bool gleicheBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

QString bitsFehlen(const Zahlenspalte& s, const std::vector<double>& soll) {
    if (s.size() != soll.size()) return QString("Länge %1 statt %2").arg(s.size()).arg(soll.size());
    std::vector<double> angehaengt{7.5};
    s.anfangAnhaengen(s.size(), angehaengt);
    for (size_t i = 0; i < soll.size(); ++i) {
        if (!gleicheBits(s[i], soll[i]) || !gleicheBits(angehaengt[i + 1], soll[i]))
            return QString("Stelle %1: %2 statt %3")
                .arg(i)
                .arg(s[i], 0, 'g', 17)
                .arg(soll[i], 0, 'g', 17);
    }
    return angehaengt.front() == 7.5 ? QString() : QString("vorderer Wert überschrieben");
}

} // namespace

class ZahlenspalteTest : public QObject {
    Q_OBJECT
private slots:
    void genau_data() {
        QTest::addColumn<std::vector<double>>("werte");
        QTest::addColumn<bool>("kompakt");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("drei Stellen, -0")
            << std::vector<double>{12.345, -0.0, 0.0, -7.001, 100} << true;
        // Each value needs more decimals than the ones before: the integers grow.
        QTest::newRow("Stellen wachsen") << std::vector<double>{1, 0.5, 0.25, 0.125, -1e-9} << true;
        QTest::newRow("Rand der Ganzzahlen")
            << std::vector<double>{2147483.647, -2147483.647} << true;
        QTest::newRow("zu viele Ziffern") << std::vector<double>{1.5, 0.1 + 0.2, 2.25} << false;
        QTest::newRow("zu groß nach Stellen") << std::vector<double>{1e7, 0.001} << false;
        QTest::newRow("zu klein") << std::vector<double>{1, 1e-10} << false;
        QTest::newRow("unendlich") << std::vector<double>{1, inf, -inf} << false;
        QTest::newRow("NaN") << std::vector<double>{1, std::nan("")} << false;
        QTest::newRow("kleinste Zahl")
            << std::vector<double>{std::numeric_limits<double>::denorm_min()} << false;
    }
    // Filled at once, appended one by one and written in place, in any order.
    void genau() {
        QFETCH(std::vector<double>, werte);
        QFETCH(bool, kompakt);
        const Zahlenspalte ganz(werte);
        QCOMPARE(bitsFehlen(ganz, werte), QString());
        QCOMPARE(ganz.kompakt(), kompakt);

        Zahlenspalte angehaengt;
        for (double w : werte) angehaengt.anhaengen(w);
        QCOMPARE(bitsFehlen(angehaengt, werte), QString());
        QCOMPARE(angehaengt.kompakt(), kompakt);

        Zahlenspalte rueckwaerts;
        rueckwaerts.resize(werte.size());
        for (size_t i = werte.size(); i-- > 0;) rueckwaerts.setze(i, werte[i]);
        QCOMPARE(bitsFehlen(rueckwaerts, werte), QString());

        // Filled in two parts, joined at any row.
        for (size_t k = 0; k <= werte.size(); ++k) {
            Zahlenspalte vorn, hinten;
            for (size_t i = 0; i < werte.size(); ++i) (i < k ? vorn : hinten).anhaengen(werte[i]);
            vorn.anhaengen(hinten);
            QCOMPARE(bitsFehlen(vorn, werte), QString());
            QCOMPARE(vorn.kompakt(), kompakt);
        }

        // Removing a row keeps the others' bits.
        std::vector<double> ohne = werte;
        ohne.erase(ohne.begin());
        rueckwaerts.erase(0);
        QCOMPARE(bitsFehlen(rueckwaerts, ohne), QString());
    }

    // Numbers read from their digits go in as integers where the column's
    // decimals hold them, and are refused, for the long way, where not.
    void dezimalAngehaengt() {
        struct Zahl {
            std::uint64_t ziffern;
            int stellen;
            bool negativ, direkt;
        };
        const Zahl zahlen[] = {
            {12345, 3, false, false}, // a fresh column has no decimals yet
            {12345, 3, true, true},   // -12.345
            {7, 1, false, true},      // 0.7, as 700 thousandths
            {0, 2, true, true},       // -0
            {0, 0, false, true},      // 0
            {5, 4, false, false},     // more decimals than the column's,
            {5, 4, false, true},      // which the long way gave it
            {214748364, 4, false, true},
            {214748365, 3, false, false}, // beyond the integers: doubles from here
            {1, 0, false, false},
        };
        Zahlenspalte s;
        std::vector<double> soll;
        for (const Zahl& z : zahlen) {
            const double wert =
                (z.negativ ? -1.0 : 1.0) * static_cast<double>(z.ziffern) / std::pow(10, z.stellen);
            const bool direkt = s.anhaengenDezimal(z.ziffern, z.stellen, z.negativ);
            QCOMPARE(direkt, z.direkt);
            if (!direkt) s.anhaengen(wert);
            soll.push_back(wert);
        }
        QCOMPARE(bitsFehlen(s, soll), QString());
        QVERIFY(!s.kompakt());

        // Digits that would wrap around when scaled to nine decimals.
        Zahlenspalte neun;
        neun.anhaengen(1e-9);
        QVERIFY(!neun.anhaengenDezimal(18446744074, 0, false));
        QCOMPARE(neun.size(), size_t(1));
    }

    // Rounded readings as a logger writes them, with growing decimals part way
    // through, and a column that turns into doubles after a million integers.
    void vieleWerte() {
        std::mt19937_64 zufall(7);
        std::uniform_real_distribution<double> gleich(-100, 100);
        std::vector<double> werte;
        for (int i = 0; i < 200000; ++i) {
            const double stellen = i < 100000 ? 1e2 : 1e4;
            werte.push_back(std::round(gleich(zufall) * stellen) / stellen);
        }
        Zahlenspalte s(werte);
        QVERIFY(s.kompakt());
        QCOMPARE(bitsFehlen(s, werte), QString());
        s.anhaengen(1.0 / 3);
        werte.push_back(1.0 / 3);
        QVERIFY(!s.kompakt());
        QCOMPARE(bitsFehlen(s, werte), QString());
        s.resize(3);
        werte.resize(3);
        s.resize(5);
        werte.resize(5, 0.0);
        QCOMPARE(bitsFehlen(s, werte), QString());
    }
};

QTEST_GUILESS_MAIN(ZahlenspalteTest)
#include "zahlenspalte_test.moc"
