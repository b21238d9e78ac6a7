// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/regression/konfidenzband.h"
#include "kern/regression/modelle.h"
#include "kern/regression/unsicherheitsfit.h"

#include <QtTest>
#include <cmath>

using Reihe = std::vector<double>;
Q_DECLARE_METATYPE(Reihe)

namespace {

// The fit as the program makes it.
FitErgebnis anpassen(int modell, const Reihe& x, const Reihe& y) {
    TMessWerte m;
    m.X = x;
    m.Y = y;
    FitErgebnis fit;
    modellRechnen(*modellAusTag(modell), m, fit);
    fit.RegTyp = modell;
    return fit;
}

long double relativ(long double wert, long double soll) {
    return std::fabs((wert - soll) / soll);
}

// Pairs whose line on the kernel's scale is v = 1 + 0.5 u + d s with
// u = 0, 1, 2, 3 and s = (1, -1, -1, 1), which is orthogonal to 1 and to u:
// the fitted line is exactly 1 + 0.5 u and the residuals are d s. With
// n - p = 2 degrees of freedom σ² = 4 d² / 2, and with ū = 1.5 and
// Σ(u - ū)² = 5 the variance of the mean response at u0 is
// σ² (1/4 + (u0 - 1.5)² / 5). t(0.975, 2) = (2p - 1) / sqrt(2p (1 - p))
// in closed form.
constexpr double d = 0.1;
constexpr std::array<int, 4> s = {1, -1, -1, 1};
const long double t975 = (2 * 0.975L - 1) / std::sqrt(2 * 0.975L * (1 - 0.975L));
const long double sigma = d * std::sqrt(2.0L);

// The normal distribution's 97.5 % quantile.
constexpr long double z975 = 1.95996398454005423552L;

// NIST StRD "DanWood", y = b1·x^b2, and its band from the certified values
// (bandreferenz.py).
const Reihe danWoodX = {1.309, 1.471, 1.490, 1.565, 1.611, 1.680};
const Reihe danWoodY = {2.138, 3.421, 3.597, 4.340, 4.882, 5.660};

} // namespace

class KonfidenzbandTest : public QObject {
    Q_OBJECT

private slots:
    // The four models fitted as a straight line with an intercept, on the
    // same line in their kernel's variables: the band in y, ln y, of x or
    // ln x, transformed back by exp for ln y.
    void gerade_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<double>("u0");
        QTest::newRow("gerade in der mitte") << 1 << 1.5;
        QTest::newRow("gerade am rand") << 1 << 3.0;
        QTest::newRow("gerade weit draussen") << 1 << -10.0;
        QTest::newRow("potenz") << 3 << 0.25;
        QTest::newRow("potenz draussen") << 3 << 4.0;
        QTest::newRow("exponentiell") << 4 << 1.5;
        QTest::newRow("exponentiell draussen") << 4 << 6.0;
        QTest::newRow("logarithmisch") << 5 << 2.0;
        QTest::newRow("logarithmisch bei x kleiner 1") << 5 << -3.0;
    }
    void gerade() {
        QFETCH(int, modell);
        QFETCH(double, u0);
        const ModellEintrag& m = modellEintrag(*modellAusTag(modell));
        Reihe x, y;
        for (int i = 0; i < 4; ++i) {
            const long double v = 1 + 0.5L * i + d * s[i];
            x.push_back(!m.x->identisch ? double(std::exp(static_cast<long double>(i))) : i);
            y.push_back(!m.y->identisch ? double(std::exp(v)) : double(v));
        }
        const std::optional<Konfidenzband> band = konfidenzband(anpassen(modell, x, y), x, y);
        QVERIFY(band);
        const double x0 = !m.x->identisch ? double(std::exp(static_cast<long double>(u0))) : u0;
        const std::optional<std::pair<double, double>> b = bandBei(*band, x0);
        QVERIFY(b);

        const long double mitte = 1 + 0.5L * u0;
        const long double halb = t975 * sigma * std::sqrt(0.25L + (u0 - 1.5L) * (u0 - 1.5L) / 5);
        const long double unten = !m.y->identisch ? std::exp(mitte - halb) : mitte - halb;
        const long double oben = !m.y->identisch ? std::exp(mitte + halb) : mitte + halb;
        QVERIFY2(relativ(b->first, unten) < 1e-12, qPrintable(QString::number(b->first, 'g', 17)));
        QVERIFY2(relativ(b->second, oben) < 1e-12, qPrintable(QString::number(b->second, 'g', 17)));
        if (!m.y->identisch) {
            // exp makes the band wider above the curve than below.
            const double kurve = double(std::exp(mitte));
            QVERIFY(b->second - kurve > kurve - b->first);
        }
    }

    // Through the origin, u = 1, 2, 3 and s = (1, 1, -1) orthogonal to u: the
    // slope is exactly 2, σ² = 3 d² / 2, and the variance at u0 is
    // σ² u0² / Σu² = σ² u0² / 14; the band closes at 0.
    void ursprungsgerade() {
        const Reihe x = {1, 2, 3};
        const Reihe y = {2 + d, 4 + d, 6 - d};
        const std::optional<Konfidenzband> band = konfidenzband(anpassen(2, x, y), x, y);
        QVERIFY(band);
        const long double sig = d * std::sqrt(1.5L);
        for (double u0 : {-2.0, 0.5, 4.0}) {
            const auto b = bandBei(*band, u0);
            QVERIFY(b);
            const long double halb = t975 * sig * std::fabs(u0) / std::sqrt(14.0L);
            QVERIFY(relativ(b->first, 2 * u0 - halb) < 1e-12);
            QVERIFY(relativ(b->second, 2 * u0 + halb) < 1e-12);
        }
        const auto null = bandBei(*band, 0);
        QVERIFY(null);
        QCOMPARE(null->first, 0.0);
        QCOMPARE(null->second, 0.0);
    }

    // Parabolas against bandreferenz.py (rational least squares on the
    // doubles, 40 digits); the second lies near 10^6, where the normal
    // equations in the raw x lose every digit in double.
    void parabel_data() {
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("unten");
        QTest::addColumn<double>("oben");
        QTest::addColumn<double>("mitteToleranz");
        const Reihe x1 = {0, 1, 2, 3, 4, 5};
        const Reihe y1 = {1.3, 0.2, 1.1, 3.2, 8.4, 14.9};
        QTest::newRow("mitte") << x1 << y1 << 2.5 << 1.427391414635227739 << 2.5226085853647725462
                               << 1e-12;
        QTest::newRow("draussen") << x1 << y1 << 7.0 << 31.442527698059087813
                                  << 36.780329444798056427 << 1e-12;
        QTest::newRow("links") << x1 << y1 << -1.0 << 3.0204312180870625184 << 6.1395687819129374794
                               << 1e-12;
        Reihe x2;
        for (int i = 0; i < 8; ++i) x2.push_back(1e6 + 0.25 * i);
        const Reihe y2 = {3.0, 3.4, 4.1, 4.3, 5.2, 5.9, 6.2, 7.4};
        // The curve there is the drawn one from the stored coefficients,
        // which are rounded to double: its value carries their rounding.
        QTest::newRow("bei 1e6") << x2 << y2 << 1e6 << 2.58753795163723383 << 3.4374620483627659702
                                 << 1e-3;
        QTest::newRow("bei 1e6 mitten")
            << x2 << y2 << 1e6 + 0.875 << 4.5129016613208308011 << 5.0558483386791691489 << 1e-3;
        QTest::newRow("bei 1e6 draussen")
            << x2 << y2 << 1e6 + 2.0 << 7.4080494016675803708 << 8.8169505983324208758 << 1e-3;
    }
    void parabel() {
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(double, x0);
        QFETCH(double, unten);
        QFETCH(double, oben);
        QFETCH(double, mitteToleranz);
        const FitErgebnis fit = anpassen(6, x, y);
        const std::optional<Konfidenzband> band = konfidenzband(fit, x, y);
        QVERIFY(band);
        const auto b = bandBei(*band, x0);
        QVERIFY(b);
        const double halb = (b->second - b->first) / 2;
        QVERIFY2(relativ(halb, (oben - unten) / 2) < 1e-9,
                 qPrintable(QString::number(halb, 'g', 17)));
        const double mitte = (b->second + b->first) / 2;
        QVERIFY2(relativ(mitte, (oben + unten) / 2) < mitteToleranz,
                 qPrintable(QString::number(mitte, 'g', 17)));
        // The band lies around the curve as it is drawn.
        const long double A = fit.KoeffA, B = fit.KoeffB, C = fit.KoeffC;
        const double kurve = double(modellEintrag(Modell::Parabel).kurve({A, B, C, 0, 0}, x0));
        QVERIFY(std::fabs(mitte - kurve) < 1e-12 * std::fabs(kurve) + 1e-12 * halb);
    }

    // Without degrees of freedom, or where the model has no value, there is
    // no band.
    void ohneBand_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::newRow("gerade n = p") << 1 << Reihe{1, 2} << Reihe{3, 5};
        QTest::newRow("ursprung n = p") << 2 << Reihe{2} << Reihe{3};
        QTest::newRow("parabel n = p") << 6 << Reihe{0, 1, 2} << Reihe{1, 0, 3};
        QTest::newRow("keine regression") << 0 << Reihe{1, 2, 3} << Reihe{1, 2, 4};
        QTest::newRow("ln y von 0") << 4 << Reihe{1, 2, 3} << Reihe{1, 0, 4};
        QTest::newRow("ln x von -1") << 5 << Reihe{-1, 2, 3} << Reihe{1, 2, 4};
        QTest::newRow("ungleich lang") << 1 << Reihe{1, 2, 3} << Reihe{1, 2};
        QTest::newRow("gleiche x") << 1 << Reihe{2, 2, 2} << Reihe{1, 2, 4};
        QTest::newRow("parabel auf zwei x")
            << 6 << Reihe{0.1, 0.3, 0.1, 0.3, 0.1} << Reihe{1, 2, 4, 3, 1};
        QTest::newRow("ursprung nur bei 0") << 2 << Reihe{0, 0} << Reihe{1, 2};
    }
    void ohneBand() {
        QFETCH(int, modell);
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        FitErgebnis fit;
        fit.RegTyp = modell;
        fit.KoeffA = 1;
        fit.KoeffB = 1;
        QVERIFY(!konfidenzband(fit, x, y));
    }

    // A weighted line on the kernel's scale, v = 1 + 0.5 u + d s with
    // u = 0, 1, 2, 3, σ(v) = (1, 1/2, 1/2, 1), so weights w = (1, 4, 4, 1),
    // and s = (4, -1, -1, 4), orthogonal to 1 and to u under these weights:
    // the fit is exactly 1 + 0.5 u and χ² = 40 d². With Σw = 10, ū = 1.5 and
    // Σw(u - ū)² = 6.5 the variance of the mean response at u0 is
    // 1/10 + (u0 - 1.5)²/6.5 for the σ as given (normal quantile), times
    // χ²/2 when scaled (t quantile for 2 degrees of freedom). For ln y the
    // Δy are y·σ(v), and the band is taken back by exp.
    void gewichteteGerade_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<bool>("skalieren");
        QTest::addColumn<double>("u0");
        for (bool skalieren : {false, true}) {
            const char* art = skalieren ? "skaliert" : "wie gegeben";
            QTest::addRow("gerade in der mitte %s", art) << 1 << skalieren << 1.5;
            QTest::addRow("gerade draussen %s", art) << 1 << skalieren << 5.0;
            QTest::addRow("exponentiell %s", art) << 4 << skalieren << 0.25;
            QTest::addRow("exponentiell links %s", art) << 4 << skalieren << -2.0;
            QTest::addRow("logarithmisch %s", art) << 5 << skalieren << 2.5;
        }
    }
    void gewichteteGerade() {
        QFETCH(int, modell);
        QFETCH(bool, skalieren);
        QFETCH(double, u0);
        const ModellEintrag& m = modellEintrag(*modellAusTag(modell));
        const std::array<long double, 4> sv = {1, 0.5L, 0.5L, 1};
        const std::array<int, 4> sw = {4, -1, -1, 4};
        constexpr double dw = 0.05;
        Reihe x, y, dy;
        for (int i = 0; i < 4; ++i) {
            const long double v = 1 + 0.5L * i + dw * sw[i];
            x.push_back(!m.x->identisch ? double(std::exp(static_cast<long double>(i))) : i);
            y.push_back(!m.y->identisch ? double(std::exp(v)) : double(v));
            dy.push_back(double(!m.y->identisch ? y.back() * sv[i] : sv[i]));
        }
        const UnsicherheitsFit f = anpassen(*modellAusTag(modell), {x, y, dy, {}});
        const std::optional<Konfidenzband> band = konfidenzband(f, skalieren);
        QVERIFY(band);
        const double x0 = !m.x->identisch ? double(std::exp(static_cast<long double>(u0))) : u0;
        const auto b = bandBei(*band, x0);
        QVERIFY(b);

        const long double chi2 = 40 * dw * dw;
        const long double varianz = 0.1L + (u0 - 1.5L) * (u0 - 1.5L) / 6.5L;
        const long double halb =
            skalieren ? t975 * std::sqrt(chi2 / 2 * varianz) : z975 * std::sqrt(varianz);
        const long double mitte = 1 + 0.5L * u0;
        const long double unten = !m.y->identisch ? std::exp(mitte - halb) : mitte - halb;
        const long double oben = !m.y->identisch ? std::exp(mitte + halb) : mitte + halb;
        QVERIFY2(relativ(b->first, unten) < 1e-12, qPrintable(QString::number(b->first, 'g', 17)));
        QVERIFY2(relativ(b->second, oben) < 1e-12, qPrintable(QString::number(b->second, 'g', 17)));
    }

    // The power law fitted directly in y to NIST's DanWood data: its band
    // against the one from the certified values, symmetric about the curve
    // (in y, where the fit was made), with t(0.975, 4) since the covariance
    // comes from the residuals.
    void direktDanWood_data() {
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("unten");
        QTest::addColumn<double>("oben");
        QTest::newRow("erstes x") << 1.309 << 2.1128162359495882303 << 2.2354187435969023218;
        QTest::newRow("mitten") << 1.5 << 3.6359808126173455386 << 3.7203664250203865666;
        QTest::newRow("letztes x") << 1.68 << 5.6241388128993335704 << 5.7695341747552108166;
        QTest::newRow("draussen") << 2.0 << 10.773147239849917961 << 11.561362184115889556;
    }
    void direktDanWood() {
        QFETCH(double, x0);
        QFETCH(double, unten);
        QFETCH(double, oben);
        const UnsicherheitsFit f =
            anpassen(Modell::Potenz, {danWoodX, danWoodY, {}, {}}, {FitMethode::Direkt});
        for (bool skalieren : {false, true}) {
            const std::optional<Konfidenzband> band = konfidenzband(f, skalieren);
            QVERIFY(band);
            const auto b = bandBei(*band, x0);
            QVERIFY(b);
            QVERIFY2(relativ(b->second - b->first, oben - unten) < 1e-9,
                     qPrintable(QString::number(b->second - b->first, 'g', 17)));
            QVERIFY2(relativ(b->first, unten) < 1e-10,
                     qPrintable(QString::number(b->first, 'g', 17)));
            QVERIFY2(relativ(b->second, oben) < 1e-10,
                     qPrintable(QString::number(b->second, 'g', 17)));
        }
    }

    // A fit with uncertainties through as many pairs as it has coefficients
    // has no band, whether its Δ are taken as given or scaled.
    void gewichtetOhneFreiheitsgrad() {
        const Reihe x = {1, 2}, y = {3, 5}, dy = {0.1, 0.2};
        for (FitMethode methode : {FitMethode::Logarithmen, FitMethode::Direkt}) {
            for (int modell : {1, 3}) {
                const UnsicherheitsFit f =
                    anpassen(*modellAusTag(modell), {x, y, dy, {}}, {methode});
                QVERIFY(!konfidenzband(f, false));
                QVERIFY(!konfidenzband(f, true));
            }
        }
    }

    // One degree of freedom suffices; ln x has no value at x <= 0.
    void einFreiheitsgrad() {
        const Reihe x = {1, 2, 4};
        const Reihe y = {1.1, 1.9, 3.2};
        const std::optional<Konfidenzband> band = konfidenzband(anpassen(5, x, y), x, y);
        QVERIFY(band);
        QVERIFY(bandBei(*band, 3));
        QVERIFY(bandBei(*band, 3)->first < bandBei(*band, 3)->second);
        QVERIFY(!bandBei(*band, 0));
        QVERIFY(!bandBei(*band, -2));
    }
};

QTEST_GUILESS_MAIN(KonfidenzbandTest)
#include "konfidenzband_test.moc"
