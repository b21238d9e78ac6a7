// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/zahltexte.h"
#include "kern/diagramm/plotgeometrie.h"
#include "kern/diagramm/zeichnung.h"

#include <QtTest>
#include <cstdio>
#include <limits>
#include <random>

using Reihe = std::vector<double>;
Q_DECLARE_METATYPE(Reihe)
using Punkte = std::vector<std::pair<int, int>>;
Q_DECLARE_METATYPE(Punkte)

namespace {

TMessWerte paare(const Reihe& x, const Reihe& y) {
    TMessWerte m;
    m.X = x;
    m.Y = y;
    return m;
}

std::vector<long long> positionen(const std::vector<Teilstrich>& s) {
    std::vector<long long> p;
    for (const auto& t : s) p.push_back(t.pos);
    return p;
}

// The frame of the worked example: pairs (0, 0) and (10, 20) on 557 x 468.
PlotGeometrie beispiel() {
    return plotGeometrie(paare({0, 10}, {0, 20}), 557, 468, true, 1, 1);
}

using Pixel = std::function<long long(long double)>;

// One axis of a frame: its tick loop and its pixel mapping.
struct Achse {
    StrichAchse a;
    Pixel pixel;
};
Achse xAchse(const PlotRahmen& r, double s) {
    return {xStrichAchse(r, s, 557), [r](long double x) { return punktSpalte(x, r); }};
}
Achse yAchse(const PlotRahmen& r, double s) {
    return {yStrichAchse(r, s, 468), [r](long double y) { return punktZeile(y, r); }};
}

// The index after i in loop order: i +- 1, or where the long double loses
// that, the next integer it holds.
long double weiter(long double i, bool abwaerts) {
    constexpr long double inf = std::numeric_limits<long double>::infinity();
    return abwaerts ? std::min(i - 1, std::nextafter(i, -inf))
                    : std::max(i + 1, std::nextafter(i, inf));
}

// A loop that no longer advances runs into this many calls of the pixel
// mapping instead of hanging the test.
constexpr long long budget = 4'000'000;
struct Erschoepft {};

// The ticks of one axis with the calls of the pixel mapping counted; throws
// Erschoepft beyond the budget.
std::vector<Teilstrich> gezaehlt(const Achse& achse, long long& aufrufe) {
    aufrufe = 0;
    return teilstriche(achse.a, [&](long double v) {
        if (++aufrufe > budget) throw Erschoepft{};
        return achse.pixel(v);
    });
}

// Beyond one call per tick returned, a few per pixel of the band, however
// many indices the loop has.
bool wenigeAufrufe(const StrichAchse& a, const std::vector<Teilstrich>& t, long long aufrufe) {
    return aufrufe <= static_cast<long long>(t.size()) + 16LL * (a.oben - a.unten);
}

// The loop over every index, for index counts small enough to run it; the
// labels are left to the check of the visible ticks.
std::vector<Teilstrich> volleSchleife(const Achse& achse) {
    const StrichAchse& a = achse.a;
    const long double u = std::nearbyint(static_cast<long double>(a.min) / a.s);
    const long double o = std::nearbyint(static_cast<long double>(a.max) / a.s);
    std::vector<Teilstrich> aus;
    auto besuche = [&](long double i) {
        const long long p = achse.pixel(i * a.s);
        if (p > a.unten && p < a.oben) aus.push_back({p, "", i});
    };
    if (a.absteigend) {
        for (long double k = o; k >= u; --k) besuche(k);
    } else {
        for (long double j = u; j <= o; ++j) besuche(j);
    }
    return aus;
}

// What stays visible: of the ticks on one pixel the last one.
std::vector<Teilstrich> sichtbar(const std::vector<Teilstrich>& s) {
    std::vector<Teilstrich> aus;
    for (const auto& t : s) {
        if (!aus.empty() && aus.back().pos == t.pos) aus.pop_back();
        aus.push_back(t);
    }
    return aus;
}

bool gleicheStellen(const std::vector<Teilstrich>& a, const std::vector<Teilstrich>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].pos != b[i].pos || a[i].index != b[i].index) return false;
    }
    return true;
}

bool gleich(const std::vector<Teilstrich>& a, const std::vector<Teilstrich>& b) {
    if (!gleicheStellen(a, b)) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].text != b[i].text) return false;
    }
    return true;
}

// Checks the ticks of one axis against the loop over every index; returns
// what is wrong, or an empty text. Where that loop is too long to run, the
// ticks must still be those it leaves visible: each one the last index of
// its pixel, and no pixel in between left out. Every tick that stays
// visible carries the label of its own value.
std::string pruefe(const Achse& achse, const std::vector<Teilstrich>& t) {
    const StrichAchse& a = achse.a;
    const long double s = a.s;
    for (size_t n = 0; n < t.size(); ++n) {
        if (n > 0 && t[n].text == t[n - 1].text) return "zwei Striche mit demselben Text";
        if (t[n].text.starts_with("-") && t[n].text.find_first_not_of("-0.") == std::string::npos)
            return "negative Null";
        if (n + 1 < t.size() && t[n + 1].pos == t[n].pos) continue;
        if (t[n].text != strichText(a, t[n].index)) return "falscher Text";
    }
    const long double u = std::nearbyint(static_cast<long double>(a.min) / s);
    const long double o = std::nearbyint(static_cast<long double>(a.max) / s);
    const bool ab = a.absteigend;
    if (std::fabs(o - u) <= 300000) {
        const std::vector<Teilstrich> voll = volleSchleife(achse);
        if (!gleicheStellen(t, voll) && !gleicheStellen(t, sichtbar(voll)))
            return "nicht wie die volle Schleife";
        return "";
    }
    if (ab ? o < u : u > o) return t.empty() ? "" : "Striche ohne Indizes";
    if (s < 0) return "negativer Schritt mit vielen Indizes";
    for (size_t n = 0; n < t.size(); ++n) {
        const long double i = t[n].index;
        if (t[n].pos <= a.unten || t[n].pos >= a.oben) return "außerhalb des Bandes";
        if (std::floor(i) != i || i < std::min(u, o) || i > std::max(u, o))
            return "kein Index der Schleife";
        if (achse.pixel(i * s) != t[n].pos) return "falsches Pixel";
        // The next index lands on the next tick's pixel: this one is the
        // last of its pixel, and no pixel is skipped.
        const long double naechster = weiter(i, ab);
        const bool amEnde = ab ? naechster < u : naechster > o;
        const long long p = amEnde ? a.oben : achse.pixel(naechster * s);
        if (n + 1 < t.size() ? p != t[n + 1].pos : p > a.unten && p < a.oben)
            return "nicht der letzte Strich seines Pixels";
    }
    // With far less than a pixel per step every pixel of the band between
    // the first and the last index carries exactly one tick.
    const long long von = std::max<long long>(a.unten + 1, achse.pixel((ab ? o : u) * s));
    const long long bis = std::min<long long>(a.oben - 1, achse.pixel((ab ? u : o) * s));
    if (static_cast<long long>(t.size()) != std::max(0LL, bis - von + 1))
        return "nicht ein Strich je Pixel";
    if (!t.empty() && t.front().pos != von) return "erster Strich nicht am Anfang";
    return "";
}

} // namespace

class PlotgeometrieTest : public QObject {
    Q_OBJECT
private slots:
    void schrittweite_data() {
        QTest::addColumn<double>("bereich");
        QTest::addColumn<double>("schritt");
        const std::pair<double, double> faelle[] = {
            {7.3, 0.7},  {1.4, 0.1},  {11, 1.1},     {22, 2.2},  {55, 5.5},   {110, 11},
            {1000, 100}, {0.6, 0.06}, {0.05, 0.005}, {1.1, 0.1}, {0.4, 0.04}, {3e300, 3e299}};
        for (const auto& [r, s] : faelle) QTest::addRow("%g", r) << r << s;
    }
    void schrittweite() {
        QFETCH(double, bereich);
        QFETCH(double, schritt);
        QVERIFY(qFuzzyCompare(automatischeSchrittweite(bereich), schritt));
    }

    void beispielRahmen() {
        const PlotGeometrie g = beispiel();
        QCOMPARE(g.rahmen.XMin, -1.0);
        QCOMPARE(g.rahmen.XMax, 10.0);
        QCOMPARE(g.rahmen.YMin, -2.0);
        QCOMPARE(g.rahmen.YMax, 20.0);
        QCOMPARE(g.rahmen.XFaktor, 537.0 / 11);
        QCOMPARE(g.rahmen.YFaktor, 448.0 / 22);
        QCOMPARE(g.x0, 59LL);
        QCOMPARE(g.y0, 417LL);
        QCOMPARE(punktSpalte(0, g.rahmen), 59LL);
        QCOMPARE(punktZeile(0, g.rahmen), 417LL);
        QCOMPARE(punktSpalte(10, g.rahmen), 547LL);
        QCOMPARE(punktZeile(20, g.rahmen), 10LL);
        QVERIFY(qFuzzyCompare(g.XSkal, 1.1));
        QVERIFY(qFuzzyCompare(g.YSkal, 2.2));
    }

    void beispielStriche() {
        const PlotGeometrie g = beispiel();
        QCOMPARE(positionen(g.xStriche),
                 std::vector<long long>({59, 113, 166, 220, 274, 327, 381, 435, 488, 542}));
        QCOMPARE(g.xStriche.front().text, std::string("0.0"));
        QCOMPARE(g.xStriche[3].text, std::string("3.3"));
        QCOMPARE(g.xStriche.back().text, std::string("9.9"));
        QCOMPARE(positionen(g.yStriche),
                 std::vector<long long>({14, 59, 104, 148, 193, 238, 283, 328, 372, 417, 462}));
        QCOMPARE(g.yStriche.front().text, std::string("19.80"));
        QCOMPARE(g.yStriche[9].text, std::string("0.00"));
        QCOMPARE(g.yStriche.back().text, std::string("-2.20"));
    }

    // The range rules keep both axes inside the picture.
    void bereiche_data() {
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<Reihe>("rahmen"); // XMin, XMax, YMin, YMax
        QTest::newRow("alle positiv") << Reihe{2, 4} << Reihe{1, 3} << Reihe{-0.4, 4, -0.3, 3};
        QTest::newRow("alle x negativ") << Reihe{-3, -1} << Reihe{1, 2} << Reihe{-3, 0.3, -0.2, 2};
        QTest::newRow("alle y negativ") << Reihe{1, 2} << Reihe{-5, -2} << Reihe{-0.2, 2, -5, 0.5};
        QTest::newRow("alle x null") << Reihe{0, 0} << Reihe{1, 2} << Reihe{-0.1, 1, -0.2, 2};
        QTest::newRow("ein Paar null") << Reihe{0} << Reihe{0} << Reihe{-0.1, 1, -0.1, 1};
        QTest::newRow("gemischt") << Reihe{-5, 10} << Reihe{-1, 1} << Reihe{-5, 10, -1, 1};
    }
    void bereiche() {
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(Reihe, rahmen);
        const PlotGeometrie g = plotGeometrie(paare(x, y), 557, 468, true, 1, 1);
        QCOMPARE(g.rahmen.XMin, rahmen[0]);
        QCOMPARE(g.rahmen.XMax, rahmen[1]);
        QCOMPARE(g.rahmen.YMin, rahmen[2]);
        QCOMPARE(g.rahmen.YMax, rahmen[3]);
        QVERIFY(g.x0 >= 10 && g.x0 <= 547);
        QVERIFY(g.y0 >= 10 && g.y0 <= 458);
    }

    void festeSchritte_data() {
        QTest::addColumn<double>("xSkal");
        QTest::addColumn<double>("ySkal");
        QTest::addColumn<int>("xAnzahl");
        QTest::addColumn<int>("yAnzahl");
        QTest::newRow("null") << 0.0 << 0.0 << 0 << 0;
        QTest::newRow("negativ") << -1.0 << -2.0 << 0 << 0;
        QTest::newRow("eins") << 1.0 << 5.0 << 10 << 4;
        // One tick per x unit over 1e-6: only those inside are visited, and
        // of the many on one pixel the last one stands.
        QTest::newRow("winzig") << 1e-6 << 1e-7 << 526 << 448;
    }
    void festeSchritte() {
        QFETCH(double, xSkal);
        QFETCH(double, ySkal);
        const PlotGeometrie g =
            plotGeometrie(paare({0, 10}, {0, 20}), 557, 468, false, xSkal, ySkal);
        QCOMPARE(g.XSkal, xSkal);
        QTEST(int(g.xStriche.size()), "xAnzahl");
        QTEST(int(g.yStriche.size()), "yAnzahl");
        for (const auto& t : g.xStriche) QVERIFY(t.pos > 20 && t.pos < 547);
        for (const auto& t : g.yStriche) QVERIFY(t.pos > 10 && t.pos < 468);
    }

    // Labels carry the decimals the step needs, at least 1 on x and 2 on y:
    // a spring stretched by 5 to 35 mm, currents of 1.2 to 4.9 mA and times
    // of 0.05 to 0.6 s each gave labels that repeated one text ("0.0",
    // "0.00", "0.1 0.1 0.2"). The steps stay the automatic ones.
    void beschriftungNachSchritt_data() {
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<QStringList>("xTexte");
        QTest::addColumn<QStringList>("yTexte");
        QTest::newRow("Feder in m")
            << Reihe{0.005, 0.015, 0.025, 0.035} << Reihe{0.1, 0.3, 0.5, 0.7}
            << QStringList{"0.000", "0.004", "0.008", "0.012", "0.016",
                           "0.020", "0.024", "0.028", "0.032"}
            << QStringList{"0.64", "0.56", "0.48", "0.40", "0.32",
                           "0.24", "0.16", "0.08", "0.00", "-0.08"};
        QTest::newRow("Stromstärke in A")
            << Reihe{1, 2, 3, 4} << Reihe{0.0012, 0.0025, 0.0037, 0.0049}
            << QStringList{"0.0", "0.4", "0.8", "1.2", "1.6", "2.0", "2.4", "2.8", "3.2", "3.6"}
            << QStringList{"0.0045", "0.0040", "0.0035", "0.0030", "0.0025", "0.0020",
                           "0.0015", "0.0010", "0.0005", "0.0000", "-0.0005"};
        QTest::newRow("Zeit in s")
            << Reihe{0.05, 0.2, 0.4, 0.6} << Reihe{1, 2, 3, 4}
            << QStringList{"0.00", "0.07", "0.14", "0.21", "0.28", "0.35", "0.42", "0.49", "0.56"}
            << QStringList{"3.60", "3.20", "2.80", "2.40", "2.00", "1.60",
                           "1.20", "0.80", "0.40", "0.00", "-0.40"};
        QTest::newRow("alles negativ, keine -0")
            << Reihe{-5, -1} << Reihe{-0.004, -0.001}
            << QStringList{"-4.8", "-4.2", "-3.6", "-3.0", "-2.4", "-1.8", "-1.2", "-0.6", "0.0"}
            << QStringList{"0.0000",  "-0.0004", "-0.0008", "-0.0012", "-0.0016", "-0.0020",
                           "-0.0024", "-0.0028", "-0.0032", "-0.0036", "-0.0040"};
        QTest::newRow("Beispiel, wie festgelegt")
            << Reihe{0, 10} << Reihe{0, 20}
            << QStringList{"0.0", "1.1", "2.2", "3.3", "4.4", "5.5", "6.6", "7.7", "8.8", "9.9"}
            << QStringList{"19.80", "17.60", "15.40", "13.20", "11.00", "8.80",
                           "6.60",  "4.40",  "2.20",  "0.00",  "-2.20"};
    }
    void beschriftungNachSchritt() {
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(QStringList, xTexte);
        QFETCH(QStringList, yTexte);
        const PlotGeometrie g = plotGeometrie(paare(x, y), 557, 468, true, 1, 1);
        const auto texte = [](const std::vector<Teilstrich>& s) {
            QStringList t;
            for (const Teilstrich& strich : s) t << QString::fromStdString(strich.text);
            return t;
        };
        QCOMPARE(texte(g.xStriche), xTexte);
        QCOMPARE(texte(g.yStriche), yTexte);
    }

    // Fixed steps: as many decimals as the step shows; one finer than 18
    // decimals can show is labelled in the general format.
    void kommastellen_data() {
        QTest::addColumn<double>("schritt");
        QTest::addColumn<int>("mindestens");
        QTest::addColumn<int>("kommastellen");
        QTest::newRow("1 auf x") << 1.0 << 1 << 1;
        QTest::newRow("2.5 auf y") << 2.5 << 2 << 2;
        QTest::newRow("0.025 auf x") << 0.025 << 1 << 3;
        QTest::newRow("0.07 auf x") << 0.07 << 1 << 2;
        QTest::newRow("5E-5 auf y") << 5e-5 << 2 << 5;
        QTest::newRow("1.25E-7 auf x") << 1.25e-7 << 1 << 9;
        QTest::newRow("negativ") << -0.125 << 1 << 3;
        QTest::newRow("3E299") << 3e299 << 1 << 1;
    }
    void kommastellen() {
        QFETCH(double, schritt);
        QFETCH(int, mindestens);
        QFETCH(int, kommastellen);
        QCOMPARE(kommastellenFuer(schritt, mindestens), kommastellen);
    }

    // Skipping the indices outside the picture leaves exactly the ticks of
    // the loop over every index.
    void wieVolleSchleife_data() {
        QTest::addColumn<double>("schritt");
        for (double s : {0.01, 0.3, 1.1, 7.0, 1e-3, 2.0, 25.0}) QTest::addRow("%g", s) << s;
    }
    void wieVolleSchleife() {
        QFETCH(double, schritt);
        const TMessWerte m = paare({-3, 10}, {-40, 20});
        const PlotGeometrie g = plotGeometrie(m, 557, 468, false, schritt, schritt);
        const PlotRahmen& r = g.rahmen;
        std::vector<Teilstrich> x, y;
        for (long double j = std::nearbyint(r.XMin / schritt);
             j <= std::nearbyint(r.XMax / schritt); ++j) {
            const long long c = rnd((j * schritt - r.XMin) * r.XFaktor) + 10;
            if (c > 20 && c < 547)
                x.push_back({c, ZahlFest(j * schritt + 0.0L, 7, kommastellenFuer(schritt, 1))});
        }
        for (long double k = std::nearbyint(r.YMax / schritt);
             k >= std::nearbyint(r.YMin / schritt); --k) {
            const long long z = rnd((r.YMax - k * schritt) * r.YFaktor) + 10;
            if (z > 10 && z < 468)
                y.push_back({z, ZahlFest(k * schritt + 0.0L, 7, kommastellenFuer(schritt, 2))});
        }
        QCOMPARE(positionen(g.xStriche), positionen(x));
        QCOMPARE(positionen(g.yStriche), positionen(y));
        for (size_t i = 0; i < x.size(); ++i) QCOMPARE(g.xStriche[i].text, x[i].text);
        for (size_t i = 0; i < y.size(); ++i) QCOMPARE(g.yStriche[i].text, y[i].text);
    }

    // Steps so far below the range that the indices pass 2^64, where a
    // long double index no longer counts up by one; and steps at the other
    // end, whose outer indices stand for values beyond the double range.
    void grosseIndizes_data() {
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<double>("schritt");
        QTest::addColumn<int>("xAnzahl");
        QTest::addColumn<int>("yAnzahl");
        // Every pixel of the band carries the last of its many ticks.
        QTest::newRow("6.022e23 mit Schritt 1")
            << Reihe{6.022e23} << Reihe{6.022e23} << 1.0 << 526 << 448;
        QTest::newRow("Bereich 10, Schritt 1e-30")
            << Reihe{-5, 5} << Reihe{-5, 5} << 1e-30 << 526 << 448;
        QTest::newRow("um 2^64") << Reihe{0, 10} << Reihe{0, 20} << 11 / 0x1p64 << 526 << 448;
        QTest::newRow("subnormaler Schritt")
            << Reihe{-5, 5} << Reihe{0, 1e-300} << 5e-324 << 526 << 448;
        QTest::newRow("ganzer double-Bereich")
            << Reihe{-1.7e308, 1.7e308} << Reihe{-1.7e308, 1.7e308} << 1e-300 << 526 << 448;
        // Indices -2 to 2; the values of -2 and 2 lie outside the picture.
        QTest::newRow("Werte jenseits von double")
            << Reihe{-1.7e308, 1.7e308} << Reihe{-1.7e308, 1.7e308} << 1e308 << 3 << 3;
        // A negative step leaves index 0 alone when the range lies within
        // half a step of 0, and no index otherwise.
        QTest::newRow("negativer Schritt, nur 0") << Reihe{1} << Reihe{1} << -3.0 << 1 << 1;
        QTest::newRow("negativer Schritt") << Reihe{0, 10} << Reihe{0, 20} << -1e-30 << 0 << 0;
    }
    void grosseIndizes() {
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(double, schritt);
        const TMessWerte m = paare(x, y);
        const PlotRahmen r = plotGeometrie(m, 557, 468, true, 1, 1).rahmen;
        long long aufrufe = 0;
        std::vector<Teilstrich> striche[2];
        const Achse achsen[2] = {xAchse(r, schritt), yAchse(r, schritt)};
        for (int n = 0; n < 2; ++n) {
            try {
                striche[n] = gezaehlt(achsen[n], aufrufe);
            } catch (const Erschoepft&) {
                QFAIL("the tick loop does not come to an end");
            }
            QVERIFY(wenigeAufrufe(achsen[n].a, striche[n], aufrufe));
            const std::string fehler = pruefe(achsen[n], striche[n]);
            QVERIFY2(fehler.empty(), fehler.c_str());
        }
        QTEST(int(striche[0].size()), "xAnzahl");
        QTEST(int(striche[1].size()), "yAnzahl");

        const PlotGeometrie g = plotGeometrie(m, 557, 468, false, schritt, schritt);
        QVERIFY(gleich(g.xStriche, striche[0]));
        QVERIFY(gleich(g.yStriche, striche[1]));
    }

    // Ranges and steps anywhere from 1e-300 to 1e300, either sign, down to
    // subnormal steps: every plot ends, with the ticks the loop over every
    // index leaves visible.
    void zufall() {
        std::mt19937_64 zufall(20240611);
        const auto gleichverteilt = [&](double a, double b) {
            return a + (b - a) * static_cast<double>(zufall() >> 11) * 0x1p-53;
        };
        const auto zahl = [&] {
            const double betrag = std::pow(10.0, gleichverteilt(-300, 300));
            return zufall() % 2 ? betrag : -betrag;
        };
        for (int fall = 0; fall < 1000; ++fall) {
            Reihe x, y;
            for (int n = 1 + zufall() % 3; n > 0; --n) {
                x.push_back(zufall() % 8 ? zahl() : 0);
                y.push_back(zufall() % 8 ? zahl() : 0);
            }
            const PlotRahmen r = plotGeometrie(paare(x, y), 557, 468, true, 1, 1).rahmen;
            for (const bool istY : {false, true}) {
                const long double bereich = istY ? static_cast<long double>(r.YMax) - r.YMin
                                                 : static_cast<long double>(r.XMax) - r.XMin;
                // Index counts: mostly few or far too many to visit; now and
                // then about as many as are still all kept.
                const auto teile = [&](double von, double bis) {
                    return static_cast<double>(bereich / std::pow(10.0L, gleichverteilt(von, bis)));
                };
                const unsigned art = zufall() % 256;
                double s = 0;
                if (art < 2) {
                    s = teile(4.95, 5.1);
                } else if (art < 96) {
                    s = zahl();
                } else if (art < 160) {
                    s = teile(-1, 4.3);
                } else if (art < 224) {
                    s = teile(6, 40);
                } else {
                    s = std::numeric_limits<double>::denorm_min() *
                        std::floor(gleichverteilt(1, 0x1p52));
                }
                if (s == 0) continue;
                const Achse achse = istY ? yAchse(r, s) : xAchse(r, s);
                char fallText[200];
                std::snprintf(fallText, sizeof fallText,
                              "Fall %d %c: Bereich %.17g bis %.17g, Schritt %.17g", fall,
                              istY ? 'y' : 'x', achse.a.min, achse.a.max, s);
                long long aufrufe = 0;
                std::vector<Teilstrich> t;
                try {
                    t = gezaehlt(achse, aufrufe);
                } catch (const Erschoepft&) {
                    QFAIL(fallText);
                }
                QVERIFY2(wenigeAufrufe(achse.a, t, aufrufe), fallText);
                const std::string fehler = pruefe(achse, t);
                QVERIFY2(fehler.empty(), (fehler + " — " + fallText).c_str());
            }
        }
    }

    void kurveGerade() {
        const PlotGeometrie g = beispiel();
        FitErgebnis f;
        f.RegTyp = 1;
        f.KoeffA = 2;
        f.KoeffB = 0;
        const auto punkte = kurvenPunkte(f, g.rahmen, 557, 468);
        std::map<int, int> zeile;
        for (const auto& p : punkte) zeile[p.spalte - 10] = p.zeile;
        QCOMPARE(zeile.at(0), 458);
        QCOMPARE(zeile.at(49), 417);
        QCOMPARE(zeile.at(100), 375);
        QCOMPARE(zeile.at(300), 208);
        QCOMPARE(zeile.at(537), 10);
        QCOMPARE(zeile.at(546), 2);
        QCOMPARE(punkte.back().spalte, 557); // half of the last dot shows in column 556
    }

    // Each model's curve on a frame where column c shows x = c / 100 and row
    // r shows y = 10 - (r - 10) / 40; the rows were computed apart from the
    // program, at the first and last column that show and in between.
    void kurveJeModell_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<Punkte>("stichproben");
        QTest::addColumn<int>("anzahl");
        QTest::newRow("y = 0.5 x + 1")
            << 1 << 0.5 << 1.0 << 0.0
            << Punkte{{10, 370}, {47, 363}, {133, 345}, {260, 320}, {557, 261}} << 548;
        QTest::newRow("y = 1.5 x")
            << 2 << 1.5 << 0.0 << 0.0
            << Punkte{{10, 410}, {47, 388}, {133, 336}, {260, 260}, {557, 82}} << 548;
        QTest::newRow("y = e^0.25 x^0.5")
            << 3 << 0.5 << 0.25 << 0.0
            << Punkte{{11, 405}, {47, 379}, {133, 353}, {260, 329}, {557, 290}} << 547;
        QTest::newRow("y = e^0.1 (e^0.25)^x")
            << 4 << 0.25 << 0.1 << 0.0
            << Punkte{{10, 366}, {47, 362}, {133, 350}, {260, 327}, {557, 236}} << 548;
        QTest::newRow("y = 1 + 2 ln x")
            << 5 << 2.0 << 1.0 << 0.0
            << Punkte{{39, 469}, {47, 450}, {133, 353}, {260, 297}, {557, 234}} << 519;
        QTest::newRow("y = -0.5 x² + 2 x + 1")
            << 6 << -0.5 << 2.0 << 1.0
            << Punkte{{10, 370}, {47, 343}, {133, 302}, {260, 295}, {509, 469}} << 500;
    }
    void kurveJeModell() {
        QFETCH(int, modell);
        QFETCH(Punkte, stichproben);
        PlotRahmen r;
        r.XMin = 0;
        r.XFaktor = 100;
        r.YMax = 10;
        r.YFaktor = 40;
        FitErgebnis f;
        f.RegTyp = modell;
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        f.KoeffA = a;
        f.KoeffB = b;
        f.KoeffC = c;
        const auto punkte = kurvenPunkte(f, r, 557, 468);
        std::map<int, int> zeile;
        for (const auto& p : punkte) zeile[p.spalte] = p.zeile;
        QTEST(int(punkte.size()), "anzahl");
        QCOMPARE(punkte.front().spalte, stichproben.front().first);
        QCOMPARE(punkte.back().spalte, stichproben.back().first);
        for (const auto& [spalte, soll] : stichproben) QCOMPARE(zeile.at(spalte), soll);
    }

    void kurveLogarithmen_data() {
        QTest::addColumn<int>("modell");
        QTest::newRow("3") << 3;
        QTest::newRow("5") << 5;
    }
    void kurveLogarithmen() {
        QFETCH(int, modell);
        const PlotGeometrie g = beispiel();
        FitErgebnis f;
        f.RegTyp = modell;
        f.KoeffA = 0.5;
        f.KoeffB = 1;
        const auto punkte = kurvenPunkte(f, g.rahmen, 557, 468);
        QVERIFY(!punkte.empty());
        // The curve starts at the y axis (column 59), at the first x > 0.
        QCOMPARE(punkte.front().spalte, 59);
    }

    void kurveFernDerDaten() {
        const PlotGeometrie g = beispiel();
        FitErgebnis f;
        f.RegTyp = 4;
        f.KoeffA = 5000; // b = e^5000: beyond every range right of x = 0.15
        f.KoeffB = 0;
        const auto punkte = kurvenPunkte(f, g.rahmen, 557, 468);
        for (const auto& p : punkte) QVERIFY(p.zeile > -2 && p.zeile < 470);
        f.RegTyp = 0;
        QVERIFY(kurvenPunkte(f, g.rahmen, 557, 468).empty());
    }

    // The circles placed in double must sit where the long double pixel
    // rules put them, also for values a hair from a half pixel.
    void kreiseWieLangeRechnung() {
        std::mt19937_64 zufall(7);
        std::uniform_real_distribution<double> gleich(-1e3, 1e3);
        for (int runde = 0; runde < 40; ++runde) {
            PlotRahmen r;
            r.XMin = gleich(zufall);
            r.YMax = gleich(zufall);
            r.XFaktor = std::ldexp(1.0, runde % 20 - 8) * (1 + gleich(zufall) * 1e-4);
            r.YFaktor = runde % 2 ? 0.37 : std::ldexp(1.0, -runde % 9);
            TMessWerte m;
            for (int i = 0; i < 2000; ++i) {
                // Half-pixel positions and their neighbours in both directions.
                const double halb = (std::floor(gleich(zufall) / 2) + 0.5) / r.XFaktor;
                const double x = r.XMin + halb;
                const double y = r.YMax - (std::floor(gleich(zufall) / 2) + 0.5) / r.YFaktor;
                m.X.push_back(i % 3 == 0 ? x : std::nextafter(x, i % 3 == 1 ? 1e9 : -1e9));
                m.Y.push_back(i % 2 ? y : std::nextafter(y, 1e9));
            }
            constexpr int W = 600, H = 500;
            std::vector<Bildpunkt> erwartet;
            std::vector<unsigned char> gesehen((W + 6) * (H + 6));
            for (size_t i = m.X.size(); i-- > 0;) {
                const long long px = punktSpalte(m.X[i], r), py = punktZeile(m.Y[i], r);
                if (px < -3 || py < -3 || px >= W + 3 || py >= H + 3) continue;
                unsigned char& g = gesehen[size_t((py + 3) * (W + 6) + px + 3)];
                if (!g) erwartet.push_back({int(px), int(py)});
                g = 1;
            }
            std::reverse(erwartet.begin(), erwartet.end());
            const std::vector<Bildpunkt> kreise = sichtbareKreise(m, r, W, H);
            QCOMPARE(kreise.size(), erwartet.size());
            for (size_t i = 0; i < kreise.size(); ++i) {
                QCOMPARE(kreise[i].x, erwartet[i].x);
                QCOMPARE(kreise[i].y, erwartet[i].y);
            }
        }
    }
};

QTEST_GUILESS_MAIN(PlotgeometrieTest)
#include "plotgeometrie_test.moc"
