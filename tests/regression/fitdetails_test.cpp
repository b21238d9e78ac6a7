// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/regression/fitdetails.h"
#include "kern/regression/fitdetailstext.h"
#include "kern/regression/modelle.h"
#include "kern/regression/tquantil.h"

#include "datensatz.h"
#include <QFile>

#include <QtTest>
#include <cmath>
#include <map>
#include <numbers>

using Reihe = std::vector<double>;
// Lets a whole series travel as one column of a test table; addColumn<Reihe> and QFETCH(Reihe, …)
// need the type known to Qt's meta-type system.
Q_DECLARE_METATYPE(Reihe)

namespace {

// The fit as the program makes it, then its details.
FitDetails anpassen(int modell, const Reihe& x, const Reihe& y) {
    // modellRechnen fills the fit, and the tag is set before fitDetails, which picks the model by
    // RegTyp. The result of modellAusTag is dereferenced unchecked, so only tags of existing
    // models may come in here; fehler() covers the others without this helper.
    TMessWerte m;
    m.X = x;
    m.Y = y;
    FitErgebnis fit;
    modellRechnen(*modellAusTag(modell), m, fit);
    fit.RegTyp = modell;
    return fitDetails(fit, x, y);
}

// Relative error, or the absolute one where the expected value is 0 and a quotient would be
// undefined. A NaN on either side gives NaN, which fails every "< tolerance" check rather than
// slipping through.
long double relativ(long double wert, long double soll) {
    return soll == 0 ? std::fabs(wert) : std::fabs((wert - soll) / soll);
}

// Text for failure messages. 17 significant digits are what it takes to tell any two neighbouring
// doubles apart, so a miss in the last place stays visible.
QString voll(long double v) {
    return QString::fromStdString(ZahlAllgemein(v, 17));
}

// The t quantile for 2 degrees of freedom in closed form.
long double t2(long double p) {
    // Solves p = 1/2 + t / (2 √(2 + t²)) for t. For p = 0.975 this is 0.95 / √(2 · 0.975 · 0.025)
    // = 0.95 / √0.04875 ≈ 4.30265, the value also listed in tQuantilWerte_data. At p = 0 or 1 the
    // root is 0, so those ends must stay out.
    return (2 * p - 1) / std::sqrt(2 * p * (1 - p));
}

// Pairs whose line on the transformed scale is v = 1 + 0.5 u + d s with
// s = (1, -1, -1, 1), which is orthogonal to 1 and to u = (0, 1, 2, 3) k:
// the fitted line is exactly 1 + 0.5 u, the residuals are d s, and with
// n - p = 2, σ² = 4 d² / 2, the sums Σ(u - ū)² = 5 k² and ū = 1.5 k,
// SE(slope) = σ / (√5 k) and SE(intercept) = σ √(1/4 + 2.25 / 5) = σ √0.7.
constexpr double d = 0.1;
// The signs must keep both sums at 0: 1 - 1 - 1 + 1 = 0 and 0·1 - 1·1 - 2·1 + 3·1 = 0. With
// another pattern the offsets would shift the fitted line and the expected figures below would no
// longer hold.
constexpr std::array<int, 4> s = {1, -1, -1, 1};
// σ² = 4 · 0.1² / 2 = 0.02, hence σ = d √2 ≈ 0.1414. It does not depend on the spacing k.
const long double sigma = d * std::sqrt(2.0L);
// Standard error of the intercept, about 0.1183. The k cancels out of 2.25 k² / 5 k², so the same
// value serves x as it stands and ln(x).
const long double seAchse = sigma * std::sqrt(0.7L);
// Four pairs and two coefficients leave 2 degrees of freedom, so the closed form gives the factor
// of the 95 % intervals, about 4.3027.
const long double t975 = t2(0.975L);

// A set of details.txt (see referenz.py): model, pairs and per figure the
// texts of the exact values.
struct DetailsSatz {
    // Stays at 0, which is the tag of no model, until the set's "modell" line has been read.
    int modell = 0;
    Reihe x, y;
    // "se", "sigma", "r2", "angepasst", "residuen", and "koeff" where given
    std::map<QString, QStringList> texte;
};

// Reads the sets in file order. A line "* name" opens a set, "modell 6" gives its tag, a line
// starting with another word holds the expected texts of that figure, and the remaining lines go
// to paarLesen as pairs. The figures stay texts, because the test compares what is printed and not
// the numbers behind it.
std::vector<std::pair<QString, DetailsSatz>> liesDetails(const QString& datei) {
    std::vector<std::pair<QString, DetailsSatz>> saetze;
    QFile f(QString(KURVALO_DATEN) + "/" + datei);
    // qFatal ends the whole run, so a missing file can't pass as a table without rows.
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(datei));
    for (const QByteArray& roh : f.readAll().split('\n')) {
        const QString zeile = QString::fromUtf8(roh).trimmed();
        if (zeile.isEmpty() || zeile.startsWith('#')) continue;
        if (zeile.startsWith("* ")) {
            saetze.push_back({zeile.mid(2), {}});
            continue;
        }
        QStringList t = zeile.split(' ', Qt::SkipEmptyParts);
        // Data lines belong to the set opened last, so a file must have a "* " line before its
        // first data line; back() on an empty vector is undefined. The reference is taken anew for
        // each line, since a push_back may move the sets.
        DetailsSatz& satz = saetze.back().second;
        // Has to be tested before the general letter case, which "modell" would also meet and
        // which would file the tag as a figure.
        if (t[0] == "modell") {
            satz.modell = t[1].toInt();
        } else if (t[0][0].isLetter()) {
            // Takes the label off the list, so that t holds the values alone. A second line with
            // the same label in one set replaces the first.
            const QString art = t.takeFirst();
            satz.texte[art] = t;
        } else {
            paarLesen(t, satz.x, satz.y);
        }
    }
    return saetze;
}

} // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope.
Q_DECLARE_METATYPE(DetailsSatz)

namespace {} // namespace

// Tests tQuantil, fitDetails and fitDetailsText with Qt Test. A slot X_data builds a table and the
// slot X runs once per row, fetching the columns by name, so names and types must agree in both.
// Most tests send their pairs through anpassen and inspect the returned details; the quantile
// tests need no fit, and fehler() calls fitDetails directly. The slots keep no state between them,
// so their order doesn't matter; only the constants above are shared.
class FitDetailsTest : public QObject {
    Q_OBJECT
private slots:
    // Known values, from the distribution function in 50-digit arithmetic.
    void tQuantilWerte_data() {
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("df");
        QTest::addColumn<double>("soll");
        // Infinite degrees of freedom stand for the normal distribution, whose 97.5 % quantile is
        // the familiar 1.95996.
        const double unendlich = std::numeric_limits<double>::infinity();
        QTest::newRow("0.975, 1") << 0.975 << 1.0 << 12.7062047361747;
        QTest::newRow("0.975, 10") << 0.975 << 10.0 << 2.22813885198627;
        QTest::newRow("0.975, unendlich") << 0.975 << unendlich << 1.95996398454005;
        QTest::newRow("0.975, 2") << 0.975 << 2.0 << 4.3026527297494618;
        QTest::newRow("0.975, 3") << 0.975 << 3.0 << 3.1824463052837084;
        QTest::newRow("0.975, 5") << 0.975 << 5.0 << 2.5705818356363148;
        QTest::newRow("0.975, 30") << 0.975 << 30.0 << 2.0422724563012379;
        // For large df the quantile lies only about (z³ + z) / (4 df) above the normal one: some
        // 2.4e-6 for df = 1e6 with z = 1.96. The rows with 1e6 and 1e9 therefore fail if the
        // normal value is simply used in their place.
        QTest::newRow("0.975, 1e6") << 0.975 << 1e6 << 1.9599663568141067;
        QTest::newRow("0.975, 1e9") << 0.975 << 1e9 << 1.9599639869123251;
        QTest::newRow("0.995, 10") << 0.995 << 10.0 << 3.1692726726169507;
        QTest::newRow("0.995, 1e6") << 0.995 << 1e6 << 2.5758342201053338;
        QTest::newRow("0.995, unendlich") << 0.995 << unendlich << 2.5758293035489008;
        QTest::newRow("0.9, 1.5") << 0.9 << 1.5 << 2.1963984175655378;
        // Below p = 0.5 the quantile is negative; this row also has a fractional df.
        QTest::newRow("0.3, 2.5") << 0.3 << 2.5 << -0.59730773825231749;
        QTest::newRow("0.6, 5000") << 0.6 << 5000.0 << 0.25336058396923164;
        QTest::newRow("0.999, 1e5") << 0.999 << 1e5 << 3.0903138094272373;
        QTest::newRow("0.9999999, 30") << 0.9999999 << 30.0 << 6.7013995123793148;
        // Near 1 doubles are 1.1e-16 apart, about 1 % of the tail 1e-14. At the tolerance used
        // here the expected value must therefore belong to the double that p becomes, not to the
        // decimal text.
        QTest::newRow("1 - 1e-14, 10") << 0.99999999999999 << 10.0 << 64.351947200767449;
        // A small p keeps its full relative precision as a double, so the lower tail can be tested
        // much further out than the upper one.
        QTest::newRow("1e-30, 10") << 1e-30 << 10.0 << -2564.5239317426153;
        QTest::newRow("1e-300, 1e6") << 1e-300 << 1e6 << -37.059820872774391;
        QTest::newRow("0.9999, 0.2") << 0.9999 << 0.2 << 7.5082859345871269e17;
    }
    void tQuantilWerte() {
        QFETCH(double, p);
        QFETCH(double, df);
        QFETCH(double, soll);
        const double t = tQuantil(p, df);
        // The three values of 15 digits are met to their last digit.
        QVERIFY2(relativ(t, soll) < 1e-14, qPrintable(voll(t)));
    }

    // Closed forms: the Cauchy distribution for 1 degree of freedom and
    // (2p - 1) / √(2p(1 - p)) for 2.
    void tQuantilGeschlossen() {
        // Runs from just beside the centre, where t is nearly 0, to tails as small as 1e-100,
        // where forming 1 - p would lose p altogether.
        for (double p : {0.5000001, 0.51, 0.6, 0.75, 0.9, 0.975, 0.995, 0.9999, 1 - 1e-12, 0.4, 0.1,
                         1e-5, 1e-100}) {
            // tan(π (p - 1/2)), away from the centre as 1 / tan(π q) with the
            // exact tail q, so that the reference keeps its digits near the pole.
            const long double pi = std::numbers::pi_v<long double>;
            // Traced: p = 0.975 takes the first branch, 1 / tan(0.025 π) ≈ 12.706; p = 0.1 the
            // second, -1 / tan(0.1 π) ≈ -3.078; p = 0.6 the last, tan(0.1 π) ≈ 0.325.
            const long double cauchy = p > 0.75   ? 1 / std::tan(pi * (1 - (long double)p))
                                       : p < 0.25 ? -1 / std::tan(pi * p)
                                                  : std::tan(pi * (p - 0.5L));
            QVERIFY2(relativ(tQuantil(p, 1), cauchy) < 1e-14, qPrintable(QString::number(p)));
            QVERIFY2(relativ(tQuantil(p, 2), t2(p)) < 1e-14, qPrintable(QString::number(p)));
        }
    }

    void tQuantilRaender() {
        const double inf = std::numeric_limits<double>::infinity();
        // QCOMPARE compares doubles with a relative tolerance, which shrinks to nothing against
        // 0.0: the median has to be exactly 0.
        QCOMPARE(tQuantil(0.5, 3), 0.0);
        QCOMPARE(tQuantil(1, 3), inf);
        QCOMPARE(tQuantil(0, 3), -inf);
        // A p outside 0 to 1, a df that is not above 0 and a NaN in either place must all give
        // NaN. The first element names std::pair because the bare braces after it have no type
        // from which the list could be deduced.
        for (auto [p, df] : {std::pair{-0.1, 3.0},
                             {1.1, 3.0},
                             {0.975, 0.0},
                             {0.975, -1.0},
                             {NAN, 3.0},
                             {0.975, NAN}}) {
            QVERIFY(std::isnan(tQuantil(p, df)));
        }
        // Quantiles beyond the double range, reached without endless steps.
        QCOMPARE(tQuantil(0.975, 0.001), inf);
        // For df near 0 the upper tail falls roughly like t^-df / 2. Even df = 0.001 puts t in the
        // order of (0.5 / 0.025)^1000 = 20^1000, about 10^1301, while a double ends near 1.8 ·
        // 10^308.
        QCOMPARE(tQuantil(0.975, 1e-300), inf);
        // 5e-324 is the smallest positive double. It is not 0, so the -inf here comes from the
        // size of the quantile and not from the edge case p = 0 above.
        QCOMPARE(tQuantil(5e-324, 0.1), -inf);
        // Symmetric, and growing as the degrees of freedom shrink.
        for (double df : {0.7, 4.0, 17.0, 250.0, 3e4, 1e7}) {
            // As doubles, 0.025 and 1 - 0.975 differ in their last digits, so the two sides need
            // not agree bit for bit; the relative tolerance of QCOMPARE, 1e-12, absorbs that.
            QCOMPARE(tQuantil(0.025, df), -tQuantil(0.975, df));
            // A strict comparison still works at df = 1e7: 1 % more df lowers the quantile by
            // about 2e-9, far above the rounding of a double.
            QVERIFY(tQuantil(0.975, df) > tQuantil(0.975, df * 1.01));
        }
    }

    // The certified values of NIST's StRD and the exact rational solutions
    // of the ill-conditioned sets (tests/regression/referenz.py): standard
    // deviations of the estimates, residual standard deviation and R².
    void referenz_data() {
        // vorsilbe selects one solution inside a data file, as the keys there start with it, and
        // stellen is the number of digits that must agree: 13 means a relative error below 1e-13.
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("vorsilbe");
        QTest::addColumn<int>("modell");
        QTest::addColumn<int>("stellen");
        QTest::newRow("Norris") << "norris.txt"
                                << "certified" << 1 << 13;
        QTest::newRow("NoInt1") << "noint1.txt"
                                << "certified" << 2 << 13;
        QTest::newRow("NoInt2") << "noint2.txt"
                                << "certified" << 2 << 13;
        QTest::newRow("Pontius") << "pontius.txt"
                                 << "certified" << 6 << 13;
        // These two files are each used for three models, told apart by the prefix. The file name
        // goes into the row name to keep the rows distinct.
        for (const char* datei : {"dezimaljahre.txt", "nahe1e6.txt"}) {
            QTest::addRow("%s line", datei) << datei << "line" << 1 << 13;
            QTest::addRow("%s origin", datei) << datei << "origin" << 2 << 13;
            QTest::addRow("%s parabola", datei) << datei << "parabola" << 6 << 13;
        }
    }
    void referenz() {
        QFETCH(QString, datei);
        QFETCH(QString, vorsilbe);
        QFETCH(int, modell);
        QFETCH(int, stellen);
        const Datensatz daten = lies(datei);
        const FitDetails d = anpassen(modell, daten.x, daten.y);
        // The details list coefficients from the highest power down, while the reference numbers
        // them by power. So index 0 of a line is looked up as "SD(B1)" and index 0 of a parabola
        // as "SD(B2)".
        const std::map<int, QStringList> namen = {
            {1, {"B1", "B0"}}, {2, {"B1"}}, {6, {"B2", "B1", "B0"}}};
        // Optional, so that a figure the details leave out can still be listed; it fails below
        // only if the file has a value for it.
        std::vector<std::pair<QString, std::optional<double>>> figuren;
        for (size_t i = 0; i < d.koeffizienten.size(); ++i) {
            figuren.push_back(
                {"SD(" + namen.at(modell)[i] + ")", d.koeffizienten[i].standardfehler});
        }
        figuren.push_back({"residual SD", d.reststandardabweichung.wert});
        figuren.push_back({"R-squared", d.bestimmtheit[0].wert});
        figuren.push_back({"R-squared in y", d.bestimmtheit[1].wert});
        int geprueft = 0;
        QStringList bericht;
        for (const auto& [schluessel, wert] : figuren) {
            // The full key is prefix, blank and figure, for example "certified SD(B1)".
            const auto it = daten.werte.find(vorsilbe + " " + schluessel);
            if (it == daten.werte.end()) continue; // NIST certifies R² in y for none
            QVERIFY2(wert.has_value(), qPrintable(schluessel));
            const long double fehler = relativ(*wert, TextZahl(it->second.toStdString()));
            bericht << QString("%1 %2").arg(schluessel, QString::number(double(fehler), 'g', 2));
            QVERIFY2(fehler < std::pow(10.0L, -stellen),
                     qPrintable(schluessel + ": " + voll(*wert) + " instead of " + it->second));
            ++geprueft;
        }
        // Figures without a reference are skipped, so a misspelt prefix would skip all of them and
        // pass. A line through the origin has the fewest: SD(B1), residual SD and R-squared.
        QVERIFY(geprueft >= 3);
        qInfo("relative errors: %s", qPrintable(bericht.join(", ")));
    }

    // Every figure the details print equals the text of the exactly computed
    // value: data on a model give standard errors, residual SD and residuals
    // of exactly 0 (y = 2x² - 3x + 1 on -3..5 printed an SE of 3.5E-20 and
    // residuals of 8.7E-19), and y - exp(…) of the models on ln y keeps its
    // digits (a perfect power law printed 4.748978988E-14 for 4.749407875E-14).
    // Logarithms whose spread is small beside their size are fitted as the
    // exact logarithms are: rounded to double, those of x = 10^6 + k/4 made a
    // power law print a = 8.971887133E-13 for 8.971887179E-13.
    void gedruckteZahlen_data() {
        QTest::addColumn<DetailsSatz>("satz");
        // The rows come from the files, so a new case is added there, without a change to the
        // code.
        for (const char* datei : {"details.txt", "details_ln.txt"}) {
            for (const auto& [name, satz] : liesDetails(datei)) {
                QTest::newRow(qPrintable(name)) << satz;
            }
        }
    }
    void gedruckteZahlen() {
        QFETCH(DetailsSatz, satz);
        const FitDetails d = anpassen(satz.modell, satz.x, satz.y);
        // Takes whatever can be dereferenced, so optional figures and, by their address, plain
        // ones share one path. An empty optional must not get here: the sets in the files need
        // more pairs than coefficients and a defined R².
        const auto zahl = [](const auto& v) { return QString::fromStdString(fitDetailsZahl(*v)); };
        QStringList se, angepasst, residuen;
        for (const KoeffizientDetails& k : d.koeffizienten) se << zahl(k.standardfehler);
        for (const PaarDetails& p : d.paare) {
            angepasst << zahl(&p.angepasst);
            residuen << zahl(&p.residuum);
        }
        QStringList koeff;
        for (const KoeffizientDetails& k : d.koeffizienten) koeff << zahl(&k.wert);
        std::map<QString, QStringList> gedruckt = {{"se", se},
                                                   {"sigma", {zahl(d.reststandardabweichung.wert)}},
                                                   {"r2", {zahl(d.bestimmtheit[0].wert)}},
                                                   {"angepasst", angepasst},
                                                   {"residuen", residuen}};
        // Coefficients are compared only for sets that state them. The other five figures are
        // required, since at() below throws if a set lacks one.
        if (satz.texte.contains("koeff")) gedruckt["koeff"] = koeff;
        for (const auto& [was, texte] : gedruckt) {
            // An empty string from vergleiche means agreement; otherwise it is the message to
            // show.
            const QString fehler = vergleiche(was, texte, satz.texte.at(was));
            QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        }
    }

    // Data on the model: residuals, standard errors and 1 - R² are exactly 0.
    void exakt_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        // The rows lie exactly on y = 2x - 3, y = 2x, y = x² + 2x + 3 and y = (x - 10^6)². The
        // last has coefficients 1, -2·10^6 and 10^12, so its small y values arise from the
        // cancelling of huge terms.
        QTest::newRow("Gerade") << 1 << Reihe{1, 2, 3, 4} << Reihe{-1, 1, 3, 5};
        QTest::newRow("Ursprungsgerade") << 2 << Reihe{1, 2, 3, 4} << Reihe{2, 4, 6, 8};
        QTest::newRow("Parabel") << 6 << Reihe{1, 2, 3, 4, 0} << Reihe{6, 11, 18, 27, 3};
        QTest::newRow("Parabel weit von 0")
            << 6 << Reihe{1e6, 1e6 + 1, 1e6 + 2, 1e6 + 4} << Reihe{0, 1, 4, 16};
    }
    void exakt() {
        QFETCH(int, modell);
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        const FitDetails d = anpassen(modell, x, y);
        // Must hold before the loop: without degrees of freedom the interval bounds are absent and
        // dereferencing them would be undefined.
        QVERIFY(d.freiheitsgrade > 0);
        for (const KoeffizientDetails& k : d.koeffizienten) {
            // Optionals are compared with ==, with no tolerance, so the standard error has to be
            // exactly 0. The interval then shrinks to the coefficient itself.
            QCOMPARE(k.standardfehler, std::optional<long double>(0.0L));
            QCOMPARE(*k.untereGrenze, k.wert);
            QCOMPARE(*k.obereGrenze, k.wert);
        }
        QCOMPARE(d.reststandardabweichung.wert, std::optional<double>(0.0));
        QCOMPARE(d.bestimmtheit[0].wert, std::optional<double>(1.0));
        QCOMPARE(d.bestimmtheit[1].wert, std::optional<double>(1.0));
        for (size_t i = 0; i < x.size(); ++i) {
            // Against 0.0 QCOMPARE allows no deviation, so a residual of 1e-19 would fail here.
            QCOMPARE(d.paare[i].residuum, 0.0);
            QCOMPARE(d.paare[i].angepasst, y[i]);
        }
    }

    // n = p: standard errors, intervals and the residual standard deviation
    // are absent with their reason; R² and the residuals are there.
    void ohneFreiheitsgrade_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<bool>("r2InY"); // one pair has no spread in y
        // Each row has as many pairs as coefficients, so the curve meets every point: 3x - 2,
        // 2.5x, 2x² as a power law, 2 · 3^x, and a parabola through three points.
        QTest::newRow("Gerade durch zwei Punkte") << 1 << Reihe{1, 3} << Reihe{1, 7} << true;
        QTest::newRow("Ursprungsgerade durch einen Punkt") << 2 << Reihe{2} << Reihe{5} << false;
        QTest::newRow("Potenz durch zwei Punkte") << 3 << Reihe{1, 4} << Reihe{2, 32} << true;
        QTest::newRow("Exponential durch zwei Punkte") << 4 << Reihe{0, 1} << Reihe{2, 6} << true;
        QTest::newRow("Parabel durch drei Punkte")
            << 6 << Reihe{0, 1, 3} << Reihe{1, 0.3, 10} << true;
    }
    void ohneFreiheitsgrade() {
        QFETCH(int, modell);
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(bool, r2InY);
        const FitDetails d = anpassen(modell, x, y);
        const std::string grund = "keine Freiheitsgrade (n = p)";
        QCOMPARE(d.freiheitsgrade, 0);
        QCOMPARE(d.ohneFehlerGrund, grund);
        QVERIFY(!d.tQuantil);
        for (const KoeffizientDetails& k : d.koeffizienten) {
            QVERIFY(!k.standardfehler && !k.untereGrenze && !k.obereGrenze);
        }
        // Without intervals there is nothing to explain, so even the models on ln(y) give none of
        // the notes that logarithmisch() expects.
        QVERIFY(d.hinweise.empty());
        QVERIFY(!d.reststandardabweichung.wert);
        QCOMPARE(d.reststandardabweichung.grund, grund);
        // Close to 1 rather than equal to it, because the models on logarithms work with rounded
        // values of ln.
        QVERIFY(std::fabs(*d.bestimmtheit[0].wert - 1) < 1e-15);
        QCOMPARE(d.bestimmtheit[1].wert.has_value(), r2InY);
        if (r2InY) QVERIFY(std::fabs(*d.bestimmtheit[1].wert - 1) < 1e-15);
        for (size_t i = 0; i < x.size(); ++i) {
            // The tolerance scales with |y|, which works only because no row contains y = 0; there
            // the strict "<" could not be met.
            QVERIFY(std::fabs(d.paare[i].residuum) < 1e-14 * std::fabs(y[i]));
            QVERIFY(std::fabs(d.paare[i].angepasst - y[i]) < 1e-14 * std::fabs(y[i]));
        }
        const QString t = QString::fromStdString(fitDetailsText(d));
        // A missing figure is printed as a dash, followed by its reason in the next tab column.
        QVERIFY(t.contains("\nt-Quantil (97,5 %)\t–\tkeine Freiheitsgrade (n = p)\n"));
        QVERIFY(t.contains("\nHinweis\tkeine Freiheitsgrade (n = p)\n"));
        // In a coefficient's row the dashes replace the standard error and both bounds, while the
        // column between them still says what the error would refer to.
        QVERIFY(t.contains("\t–\t" + QString::fromStdString(d.koeffizienten[0].fehlerBezug) +
                           "\t–\t–\n"));
        QVERIFY(t.contains(QString::fromStdString(d.reststandardabweichung.bezeichnung) +
                           "\t–\tkeine Freiheitsgrade (n = p)\n"));
    }

    // Models fitted on logarithms, against hand-computed figures: the line
    // v = 1 + 0.5 u + d s on the transformed scale (see s above).
    void logarithmisch_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<QStringList>("bezug");
        QTest::addColumn<Reihe>("wert");
        QTest::addColumn<Reihe>("fehler");
        QTest::addColumn<Reihe>("unten");
        QTest::addColumn<Reihe>("oben");
        QTest::addColumn<double>("r2Gerade");
        const long double e = std::exp(1.0L), ln2 = std::numbers::ln2_v<long double>;
        // Standard error of the slope for u = x with k = 1, about 0.0632. For x = 1, 2, 4, 8 the
        // values ln(x) are ln 2 apart, so k = ln 2 and the error grows to about 0.0912.
        const long double steigung = sigma / std::sqrt(5.0L);
        const long double steigungLn = steigung / ln2;
        // Interval of a coefficient that is itself a parameter of the line: symmetric about its
        // value.
        const auto lin = [](long double w, long double f) {
            return std::pair{double(w - t975 * f), double(w + t975 * f)};
        };
        // Interval of a coefficient fitted as its logarithm: formed around ln and then raised to
        // e, so it is lopsided. For a = e the half width is 4.3027 · 0.1183 ≈ 0.509, which gives
        // about 1.634 to 4.523 around 2.718.
        const auto log = [](long double lnW, long double f) {
            return std::pair{double(std::exp(lnW - t975 * f)), double(std::exp(lnW + t975 * f))};
        };
        const Reihe zweierPotenzen = {1, 2, 4, 8};
        // R² = 1 - RSS / (RSS + explained part), with RSS = 4 d² = 0.04 and the explained part
        // 0.5² · 5 k² = 1.25 ln²2 ≈ 0.6006, hence about 0.9376. With k = 1, in the y = a b^x row,
        // it is 1 - 0.04 / 1.29 ≈ 0.969.
        const double r2Ln = double(1 - 4 * d * d / (1.25L * ln2 * ln2 + 4 * d * d));
        {
            // ln(y) = ln(a) + x ln(b), so both coefficients are fitted as logarithms: a = e^1 and
            // b = e^0.5.
            const auto [au, ao] = log(1, seAchse);
            const auto [bu, bo] = log(0.5L, steigung);
            QTest::newRow("y = a b^x")
                << 4 << Reihe{0, 1, 2, 3} << QStringList{"ln(a)", "ln(b)"}
                << Reihe{double(e), double(std::sqrt(e))}
                << Reihe{double(seAchse), double(steigung)} << Reihe{au, bu} << Reihe{ao, bo}
                << double(1 - 4 * d * d / (1.25L + 4 * d * d));
        }
        {
            // ln(y) = ln(a) + b ln(x): a is fitted as a logarithm, but b is the slope itself, so
            // the two intervals are built differently.
            const auto [au, ao] = log(1, seAchse);
            const auto [bu, bo] = lin(0.5L, steigungLn);
            QTest::newRow("y = a x^b")
                << 3 << zweierPotenzen << QStringList{"ln(a)", "b"} << Reihe{double(e), 0.5}
                << Reihe{double(seAchse), double(steigungLn)} << Reihe{au, bu} << Reihe{ao, bo}
                << r2Ln;
        }
        {
            const auto [au, ao] = lin(1, seAchse);
            const auto [bu, bo] = lin(0.5L, steigungLn);
            QTest::newRow("y = a + b ln(x)")
                << 5 << zweierPotenzen << QStringList{"a", "b"} << Reihe{1, 0.5}
                << Reihe{double(seAchse), double(steigungLn)} << Reihe{au, bu} << Reihe{ao, bo}
                << r2Ln;
        }
    }
    void logarithmisch() {
        QFETCH(int, modell);
        QFETCH(Reihe, x);
        QFETCH(QStringList, bezug);
        QFETCH(Reihe, wert);
        QFETCH(Reihe, fehler);
        QFETCH(Reihe, unten);
        QFETCH(Reihe, oben);
        QFETCH(double, r2Gerade);
        // Model 3 takes logarithms of both series, 4 of y only and 5 of x only.
        const bool lnX = modell != 4, lnY = modell != 5;
        Reihe y, yDach;
        for (size_t i = 0; i < x.size(); ++i) {
            const long double u = lnX ? std::log((long double)x[i]) : x[i];
            const long double v = 1 + 0.5L * u;
            // The offset is added on the scale of the fit, before exp. Added to y afterwards, it
            // would spoil the orthogonality on which the expected values rest.
            y.push_back(double(lnY ? std::exp(v + d * s[i]) : v + d * s[i]));
            yDach.push_back(double(lnY ? std::exp(v) : v));
        }
        // Not named d as in the other tests, since that would hide the offset d used above.
        const FitDetails det = anpassen(modell, x, y);
        QCOMPARE(det.freiheitsgrade, 2);
        QVERIFY(relativ(*det.tQuantil, t975) < 1e-15);
        QStringList hinweise;
        for (int i = 0; i < 2; ++i) {
            const KoeffizientDetails& k = det.koeffizienten[i];
            QCOMPARE(QString::fromStdString(k.fehlerBezug), bezug[i]);
            QCOMPARE(k.logarithmisch, bezug[i].startsWith("ln"));
            QVERIFY2(relativ(k.wert, wert[i]) < 1e-13, qPrintable(voll(k.wert)));
            // Looser than the check on the coefficient: the error comes from residuals of only
            // 0.1, in which the rounding of y to double weighs more.
            QVERIFY2(relativ(*k.standardfehler, fehler[i]) < 1e-12,
                     qPrintable(voll(*k.standardfehler)));
            QVERIFY2(relativ(*k.untereGrenze, unten[i]) < 1e-12, qPrintable(voll(*k.untereGrenze)));
            QVERIFY2(relativ(*k.obereGrenze, oben[i]) < 1e-12, qPrintable(voll(*k.obereGrenze)));
            // Only coefficients fitted as logarithms get a note, in the order of the coefficients.
            // arg() fills every %1, so a gives "a: Standardfehler von ln(a); …".
            if (k.logarithmisch) {
                hinweise << QString("%1: Standardfehler von ln(%1); Konfidenzintervall = "
                                    "exp(Intervall von ln(%1))")
                                .arg(QString::fromStdString(k.name));
            }
        }
        QStringList gefunden;
        for (const std::string& h : det.hinweise) gefunden << QString::fromStdString(h);
        QCOMPARE(gefunden, hinweise);
        QVERIFY(relativ(*det.reststandardabweichung.wert, sigma) < 1e-12);
        QCOMPARE(det.reststandardabweichung.bezeichnung,
                 std::string(lnY ? "Reststandardabweichung in ln(y)" : "Reststandardabweichung"));
        QVERIFY(relativ(*det.bestimmtheit[0].wert, r2Gerade) < 1e-14);

        // In y: the residuals from the curve, and R² from them.
        long double rss = 0, mittel = 0, syy = 0;
        // The expected values in y are summed in long double, straight from the known curve and
        // independent of the fit.
        for (double yi : y) mittel += yi / y.size();
        for (size_t i = 0; i < x.size(); ++i) {
            QVERIFY(relativ(det.paare[i].angepasst, yDach[i]) < 1e-13);
            // Residuals are measured in y, not on the scale of the fit: for y = a b^x at x = 0 it
            // is e^1.1 - e ≈ 0.286 and not the offset 0.1.
            QVERIFY(relativ(det.paare[i].residuum, y[i] - (long double)yDach[i]) < 1e-12);
            rss += (y[i] - (long double)yDach[i]) * (y[i] - (long double)yDach[i]);
            syy += (y[i] - mittel) * (y[i] - mittel);
        }
        QCOMPARE(det.bestimmtheit[1].bezeichnung, std::string("R² in y"));
        QVERIFY(relativ(*det.bestimmtheit[1].wert, 1 - rss / syy) < 1e-12);
    }

    // R² with no spread to explain is undefined and says why.
    void unbestimmt_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<QString>("grundModell"); // empty: defined
        QTest::addColumn<QString>("grundInY");
        // A parabola's R² is centred, so with equal y the sum it divides by is 0. Through the
        // origin it is not centred: four times y = 3 gives Σy² = 36, a = 30 / 30 = 1, RSS = 6 and
        // a defined R² of 1 - 6/36. Only y = 0 throughout leaves that one undefined too, while R²
        // in y fails in all three rows.
        QTest::newRow("Parabel, alle y gleich") << 6 << Reihe{5, 5, 5, 5} << "alle y gleich"
                                                << "alle y gleich";
        QTest::newRow("Ursprungsgerade, alle y gleich") << 2 << Reihe{3, 3, 3, 3} << ""
                                                        << "alle y gleich";
        QTest::newRow("Ursprungsgerade, alle y 0") << 2 << Reihe{0, 0, 0, 0} << "alle y gleich 0"
                                                   << "alle y gleich";
    }
    void unbestimmt() {
        QFETCH(int, modell);
        QFETCH(Reihe, y);
        QFETCH(QString, grundModell);
        QFETCH(QString, grundInY);
        const FitDetails d = anpassen(modell, {1, 2, 3, 4}, y);
        const QString t = QString::fromStdString(fitDetailsText(d));
        for (const auto& [k, grund] :
             {std::pair{d.bestimmtheit[0], grundModell}, {d.bestimmtheit[1], grundInY}}) {
            QCOMPARE(k.wert.has_value(), grund.isEmpty());
            if (grund.isEmpty()) continue;
            QCOMPARE(QString::fromStdString(k.grund), "nicht definiert: " + grund);
            QVERIFY(t.contains(QString::fromStdString(k.bezeichnung) +
                               "\t–\tnicht definiert: " + grund + "\n"));
        }
        // An undefined R² must not take the standard errors with it: four pairs leave degrees of
        // freedom for both models.
        for (const KoeffizientDetails& k : d.koeffizienten) {
            QVERIFY(k.standardfehler && std::isfinite(*k.standardfehler));
        }
    }

    void fehler_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<QString>("meldung");
        const QString keine = "Es liegt keine Regression vor.";
        const QString zwei = "Für dieses Modell sind mindestens 2 verschiedene x nötig.";
        const QString ursprung = "Für dieses Modell ist ein x ungleich 0 nötig.";
        QTest::newRow("kein Modell") << 0 << Reihe{1, 2} << Reihe{1, 2} << keine;
        // Tags count from 1, so the table size plus 1 is the first unused tag, and it stays so
        // when models are added.
        QTest::newRow("nach dem letzten Modell")
            << static_cast<int>(modellTabelle().size()) + 1 << Reihe{1, 2} << Reihe{1, 2} << keine;
        QTest::newRow("Längen") << 1 << Reihe{1, 2, 3} << Reihe{1, 2}
                                << "Die Reihen x und y sind verschieden lang.";
        QTest::newRow("ln x = ln 0") << 3 << Reihe{1, 0, 2} << Reihe{1, 2, 3}
                                     << "Für dieses Modell müssen alle x größer als 0 sein.";
        QTest::newRow("ln x < 0") << 5 << Reihe{1, -1} << Reihe{1, 2}
                                  << "Für dieses Modell müssen alle x größer als 0 sein.";
        QTest::newRow("ln y") << 4 << Reihe{1, 2, 3} << Reihe{1, -2, 3}
                              << "Für dieses Modell müssen alle y größer als 0 sein.";
        // NaN is not greater than 0 and gets the same message as 0 and negative values.
        QTest::newRow("ln NaN") << 3 << Reihe{1, NAN} << Reihe{1, 2}
                                << "Für dieses Modell müssen alle x größer als 0 sein.";
        // Distinct x values count, not pairs: three pairs at x = 2 still don't determine a line.
        // The empty series get the same message.
        QTest::newRow("Gerade, ein x") << 1 << Reihe{2, 2, 2} << Reihe{1, 2, 3} << zwei;
        QTest::newRow("Gerade, leer") << 1 << Reihe{} << Reihe{} << zwei;
        QTest::newRow("Potenz, ein x") << 3 << Reihe{2, 2} << Reihe{1, 2} << zwei;
        QTest::newRow("Parabel, zwei x")
            << 6 << Reihe{1, 1, 2, 2} << Reihe{1, 2, 3, 4}
            << "Für dieses Modell sind mindestens 3 verschiedene x nötig.";
        // Three distinct x, two of them a rounding step apart, and so far
        // from a common binary grid that the exact way is closed.
        QTest::newRow("Parabel, x zu dicht")
            << 6 << Reihe{1e-30, 3724, 3724.0000000000005} << Reihe{1, 2, 3}
            << "Die x-Werte liegen zu dicht beieinander, um die Koeffizienten zu bestimmen.";
        // One pair is enough for a line through the origin, but its slope Σxy / Σx² needs some x
        // other than 0.
        QTest::newRow("Ursprungsgerade, x = 0") << 2 << Reihe{0, 0} << Reihe{1, 2} << ursprung;
        QTest::newRow("Ursprungsgerade, leer") << 2 << Reihe{} << Reihe{} << ursprung;
    }
    void fehler() {
        QFETCH(int, modell);
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(QString, meldung);
        // The fit carries only its tag and is never calculated, so the errors expected here must
        // come from fitDetails itself. That also allows tags without a model.
        FitErgebnis fit;
        fit.RegTyp = modell;
        try {
            fitDetails(fit, x, y);
            // Reached only if nothing was thrown; QFAIL records the failure and leaves the
            // function. An exception of another type is not caught here and fails the test as
            // well.
            QFAIL("no error");
        } catch (const Datenfehler& f) {
            QCOMPARE(QString::fromUtf8(f.what()), meldung);
        }
    }

    // What the details say of each model: its equation form, the label of
    // its own R², and its coefficients with what their standard errors
    // belong to.
    void modellAngaben_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("bestimmtheit");
        QTest::addColumn<QStringList>("bezug");
        QTest::newRow("Gerade") << 1 << "y = ax + b"
                                << "R² (zentriert)" << QStringList{"a", "b"};
        QTest::newRow("Ursprungsgerade") << 2 << "y = a x"
                                         << "R² (unzentriert)" << QStringList{"a"};
        QTest::newRow("Potenz") << 3 << "y = a x^b"
                                << "R² der Geraden in ln(y) über ln(x)"
                                << QStringList{"ln(a)", "b"};
        QTest::newRow("Exponentiell")
            << 4 << "y = a b^x"
            << "R² der Geraden in ln(y) über x" << QStringList{"ln(a)", "ln(b)"};
        QTest::newRow("Logarithmisch") << 5 << "y = a + b ln(x)"
                                       << "R² der Geraden in y über ln(x)" << QStringList{"a", "b"};
        QTest::newRow("Parabel") << 6 << "y=ax²+bx+c"
                                 << "R² (zentriert)" << QStringList{"a", "b", "c"};
    }
    void modellAngaben() {
        QFETCH(int, modell);
        QFETCH(QStringList, bezug);
        // One data set for all six models, so every x and y must be above 0 for the logarithms,
        // and five pairs leave even the parabola 2 degrees of freedom.
        const FitDetails d = anpassen(modell, {1, 2, 3, 4, 5}, {2, 3, 5, 4, 7});
        QCOMPARE(d.modell, *modellAusTag(modell));
        // QTEST fetches the expected value from the named column itself, which is why form and
        // bestimmtheit have no QFETCH above.
        QTEST(QString::fromStdString(d.gleichungsform), "form");
        QTEST(QString::fromStdString(d.bestimmtheit.at(0).bezeichnung), "bestimmtheit");
        QCOMPARE(d.p, int(bezug.size()));
        QCOMPARE(d.freiheitsgrade, 5 - bezug.size());
        QStringList gefunden;
        for (const KoeffizientDetails& k : d.koeffizienten) {
            gefunden << QString::fromStdString(k.fehlerBezug);
        }
        QCOMPARE(gefunden, bezug);
    }

    // The whole text of a small case, figured by hand: a = 0.5, b = 1,
    // residuals (-0.5, 1, -0.5), σ² = 1.5, SE(a) = √0.75, SE(b) = √3.5.
    void textForm() {
        // With means 2 and 2, Σ(x - 2)² = 2 and Σ(x - 2)(y - 2) = 1 give a = 0.5. RSS = 1.5
        // against a total of 2 gives R² = 0.25, and 0.5 ± 12.7062 · 0.8660 gives the bounds
        // -10.5039 and 11.5039. Tabs, blank lines and the ten printed digits are part of the
        // expected text.
        const FitDetails d = anpassen(1, {1, 2, 3}, {1, 3, 2});
        const std::string soll = "Modell\ty = ax + b\n"
                                 "n\t3\n"
                                 "Koeffizienten p\t2\n"
                                 "Freiheitsgrade\t1\n"
                                 "t-Quantil (97,5 %)\t12.70620474\n"
                                 "\n"
                                 "Koeffizient\tWert\tStandardfehler\tStandardfehler von\t"
                                 "95-%-Konfidenzintervall von\tbis\n"
                                 "a\t0.5\t0.8660254038\ta\t-10.50389609\t11.50389609\n"
                                 "b\t1\t1.870828693\tb\t-22.7711324\t24.7711324\n"
                                 "\n"
                                 "R² (zentriert)\t0.25\n"
                                 "R² in y\t0.25\n"
                                 "Reststandardabweichung\t1.224744871\n"
                                 "\n"
                                 "Residuen\n"
                                 "x\ty\ty angepasst\tResiduum\n"
                                 "1\t1\t1.5\t-0.5\n"
                                 "2\t3\t2\t1\n"
                                 "3\t2\t2.5\t-0.5\n";
        QCOMPARE(QString::fromStdString(fitDetailsText(d)), QString::fromStdString(soll));
    }
};

// Supplies a main() that runs the slots without a GUI. The moc file has to be included here
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(FitDetailsTest)
#include "datensatz.h"
#include "fitdetails_test.moc"
