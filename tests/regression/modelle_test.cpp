// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/fehler.h"
#include "kern/regression/exakt.h"
#include "kern/regression/modelle.h"

#include <QtTest>
#include <cmath>

using Reihe = std::vector<double>;
// Lets the data tables carry a Reihe: addColumn, the row stream and QFETCH pass it through Qt's
// metatype system.
Q_DECLARE_METATYPE(Reihe)

namespace {

// Rule lines of the expected reports. The texts are compared whole, so the width counts: the
// parabola's report has 30 dashes, the other models' have 40.
const QString L40(40, '-');
const QString L30(30, '-');

// Joins with CR LF and puts none after the last line, so a report ending in a line break fails the
// comparison.
QString zeilen(const QStringList& z) {
    return z.join("\r\n");
}

} // namespace

// Checks the equation and report texts, first from fits of pairs on each model, then from
// coefficients set by hand to reach large values and the limits of exp.
class ModelleTest : public QObject {
    Q_OBJECT
private slots:
    void texte_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<QString>("gleichung");
        QTest::addColumn<QString>("bericht");
        QTest::newRow("1") << 1 << Reihe{1, 2, 3} << Reihe{2, 4, 6} << "y = 2 x + 0"
                           << zeilen({"Lineare Regression", L40, "y = ax + b", L40, "a = 2",
                                      "b = 0", L40, "r = 1"});
        // A negative intercept keeps its own sign behind the fixed plus, hence "+ -3".
        QTest::newRow("1 negativ") << 1 << Reihe{1, 2, 3} << Reihe{-1, 1, 3} << "y = 2 x + -3"
                                   << zeilen({"Lineare Regression", L40, "y = ax + b", L40, "a = 2",
                                              "b = -3", L40, "r = 1"});
        // The line through the origin reports neither b nor r; the parabola's report has no r
        // either.
        QTest::newRow("2") << 2 << Reihe{1, 2} << Reihe{2, 4} << "y = 2 x"
                           << zeilen({"Lineare Regression", "(Ursprungsgerade)", L40, "y = a x",
                                      L40, "a = 2"});
        // The pairs follow 2 x^3: 2·2^3 = 16 and 2·4^3 = 128. The report shows the factor 2
        // itself, not its logarithm.
        QTest::newRow("3") << 3 << Reihe{1, 2, 4} << Reihe{2, 16, 128} << "y = 2 x ^ 3"
                           << zeilen({"Wurzelregression", L40, "y = a x^b", L40, "a = 2", "b = 3",
                                      L40, "r = 1"});
        QTest::newRow("4") << 4 << Reihe{0, 1, 2} << Reihe{2, 6, 18} << "y = 2 * 3^x"
                           << zeilen({"Exponentielle Regression", L40, "y = a b^x", L40, "a = 2",
                                      "b = 3", L40, "r = 1"});
        QTest::newRow("5") << 5 << Reihe{1, 2, 4}
                           << Reihe{1, 1 + 2 * std::log(2.0), 1 + 2 * std::log(4.0)}
                           << "y = 1 + 2 * ln(x)"
                           << zeilen({"Logarithmische Regression", L40, "y = a + b ln(x)", L40,
                                      "a = 1", "b = 2", L40, "r = 1"});
        // Three pairs fix the three coefficients: 1+2+3 = 6, 4+4+3 = 11, 9+6+3 = 18.
        QTest::newRow("6") << 6 << Reihe{1, 2, 3} << Reihe{6, 11, 18} << "y = 1 x² + 2x +3"
                           << zeilen({"Quadratische Polynomregression", L30, "y=ax²+bx+c", L30,
                                      "a = 1", "b = 2", "c = 3"});
        // Data exactly on a model show its coefficients, zeros included.
        QTest::newRow("6 y = x²") << 6 << Reihe{1, 2, 3} << Reihe{1, 4, 9} << "y = 1 x² + 0x +0"
                                  << zeilen({"Quadratische Polynomregression", L30, "y=ax²+bx+c",
                                             L30, "a = 1", "b = 0", "c = 0"});
        QTest::newRow("6 y = 2x² - 3")
            << 6 << Reihe{1, 2, 3, 4, 5, 6} << Reihe{-1, 5, 15, 29, 47, 69} << "y = 2 x² + 0x +-3"
            << zeilen({"Quadratische Polynomregression", L30, "y=ax²+bx+c", L30, "a = 2", "b = 0",
                       "c = -3"});
        QTest::newRow("1 y = 3x - 7")
            << 1 << Reihe{-2, 0, 1, 4, 5, 9} << Reihe{-13, -7, -4, 5, 8, 20} << "y = 3 x + -7"
            << zeilen(
                   {"Lineare Regression", L40, "y = ax + b", L40, "a = 3", "b = -7", L40, "r = 1"});
        QTest::newRow("6 negativ")
            << 6 << Reihe{0, 1, 2} << Reihe{-1, -2.5, -5} << "y = -0.5 x² + -1x +-1"
            << zeilen({"Quadratische Polynomregression", L30, "y=ax²+bx+c", L30, "a = -0.5",
                       "b = -1", "c = -1"});
    }
    void texte() {
        QFETCH(int, modell);
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        TMessWerte m;
        m.X = x;
        m.Y = y;
        FitErgebnis f;
        // 42 marks the coefficients a model does not have: the checks below expect B untouched by
        // model 2 and C untouched by every model but 6.
        f.KoeffB = f.KoeffC = 42;
        const double r = modellRechnen(*modellAusTag(modell), m, f);
        const ModellTexte t = modellTexte(*modellAusTag(modell), f, r);
        QTEST(QString::fromStdString(t.gleichung), "gleichung");
        QTEST(QString::fromStdString(t.bericht), "bericht");
        if (modell == 2) QCOMPARE(f.KoeffB, 42.0);
        if (modell != 6) QCOMPARE(f.KoeffC, 42.0);
        QCOMPARE(m.XReg.size(), x.size());
        // XReg and YReg hold the values on the kernel's scale. These checks rely on the rows:
        // those of models 3 and 5 have 2 as second x, that of model 4 has 2 as first y.
        if (modell == 3 || modell == 5) QCOMPARE(m.XReg[1], double(std::log(2.0L)));
        if (modell == 4) QCOMPARE(m.YReg[0], double(std::log(2.0L)));
    }

    // The line and the power law print a large KoeffA in full, while the logarithmic equation
    // rounds it to five significant digits. For the power law KoeffA is the exponent.
    void grosseSteigung() {
        FitErgebnis f;
        f.KoeffA = 1234567.891;
        f.KoeffB = 0;
        QVERIFY(modellTexte(Modell::Gerade, f, 1).gleichung.starts_with("y = 1234567.891 x"));
        QVERIFY(modellTexte(Modell::Potenz, f, 1).gleichung.ends_with("x ^ 1234567.891"));
        QCOMPARE(modellTexte(Modell::Logarithmisch, f, 1).gleichung,
                 std::string("y = 0 + 1.2346E6 * ln(x)"));
    }

    void exponentialUeberlauf() {
        FitErgebnis f;
        f.KoeffA = 1;
        // The factor shown is e^KoeffB, here about 10^8686.
        f.KoeffB = 20000; // e^20000 lies beyond every number range
        try {
            modellTexte(Modell::Exponentiell, f, 1);
            QFAIL("no overflow");
        } catch (const Gleitkommafehler& e) {
            QCOMPARE(e.art, Gleitkommafehler::Art::Ueberlauf);
        }
        f.KoeffB = 5000; // beyond double, within the extended range: shown
        // 5000 / ln 10 = 2171.47, and 10^0.47 gives the leading 2.97. The 19 characters include
        // the blank after the exponent, so a longer exponent would not match.
        QCOMPARE(modellTexte(Modell::Exponentiell, f, 1).gleichung.substr(0, 19),
                 std::string("y = 2.9676284E2171 "));
        // e^-20000 would read 0: a power law on x near 1e9 with a tiny spread
        // printed a = 0.
        f.KoeffB = -20000;
        // Both models take their factor from e^KoeffB, so both must report the underflow, as a
        // Datenfehler with its own text and not as the Gleitkommafehler of the overflow above.
        for (Modell m : {Modell::Exponentiell, Modell::Potenz}) {
            try {
                modellTexte(m, f, 1);
                QFAIL("no message");
            } catch (const Datenfehler& e) {
                QCOMPARE(QString(e.what()), QString(unterlaufText));
            }
        }
    }
};

QTEST_GUILESS_MAIN(ModelleTest)
#include "modelle_test.moc"
