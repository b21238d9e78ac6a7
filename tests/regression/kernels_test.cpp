// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/regression/exakt.h"
#include "kern/regression/kernels.h"

#include "datensatz.h"
#include <QFile>

#include <QtTest>
#include <bit>
#include <cmath>
#include <gmpxx.h>
#include <map>
#include <random>

using Reihe = std::vector<double>;
// Runs the regression kernels for the line, the line through the origin and the parabola, and
// judges their coefficients against known values, exact rational solutions, raw-sum formulas and
// reference files. The helpers at the top read files, build the pairs in XReg and YReg and compute
// the comparison results; the test slots feed both sides the same data. Result variables start at
// a marker value, so after a failed fit the tests can also tell which results were stored.
// Comparisons range from equal bits to equal printed texts, depending on how precise the other
// side is.
Q_DECLARE_METATYPE(Reihe)

namespace {

constexpr double leer = 111; // marks a result parameter that was not written

// A set of a file of exact solution texts (see referenz.py): its pairs and,
// per fit, the texts of the exact solution ("-": the fit is not made).
struct TextSatz {
    // exakteTexte looks up all three keys with at(), which throws on a missing one, so a set needs
    // an entry for each fit, even one that is not made.
    QString name;
    TMessWerte m;
    std::map<QString, QStringList> texte; // "line", "origin", "parabola"
};

// Sorts the lines by how they start: "* " opens a set, a letter starts the texts of a fit, and the
// rest are pairs. Both later kinds go into saetze.back(), so a "* " line must come before them.
std::vector<TextSatz> liesTexte(const QString& name) {
    std::vector<TextSatz> saetze;
    QFile f(QString(KURVALO_DATEN) + "/" + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(name));
    for (const QByteArray& roh : f.readAll().split('\n')) {
        const QString zeile = QString::fromUtf8(roh).trimmed();
        if (zeile.isEmpty() || zeile.startsWith('#')) continue;
        if (zeile.startsWith("* ")) {
            saetze.push_back({zeile.mid(2), {}, {}});
            continue;
        }
        QStringList t = zeile.split(' ', Qt::SkipEmptyParts);
        // Only the first character decides, so a pair starting with a minus sign or a digit is
        // read as numbers. A fit line loses its first word, which becomes the key, and keeps the
        // texts in file order.
        if (t[0][0].isLetter()) {
            const QString art = t.takeFirst();
            saetze.back().texte[art] = t;
        } else {
            paarLesen(t, saetze.back().m.XReg, saetze.back().m.YReg);
        }
    }
    return saetze;
}

// Fills only XReg and YReg, the series the fits read; X and Y stay empty.
TMessWerte paare(const Reihe& x, const Reihe& y) {
    TMessWerte m;
    m.XReg = x;
    m.YReg = y;
    return m;
}

// Returns the kind of the floating-point error f raises. If f returns normally the runtime_error
// fails the test, and exceptions of other types pass through unchanged.
Gleitkommafehler::Art fehlerArt(const std::function<void()>& f) {
    try {
        f();
    } catch (const Gleitkommafehler& e) {
        return e.art;
    }
    throw std::runtime_error("no error raised");
}

// The straight line exactly as the closing formulas over raw sums give it,
// to compare the shown texts on well-conditioned data.
void rohGerade(const TMessWerte& m, double& slope, double& intercept) {
    // Products are formed in long double, but each sum is rounded back to double after every
    // addition. Rounding errors therefore build up in the sums, which is why this serves only for
    // well-conditioned data.
    double sx = 0, sxx = 0, sxy = 0, sy = 0;
    for (size_t i = 0; i < m.XReg.size(); ++i) {
        const long double x = m.XReg[i], y = m.YReg[i];
        sx = double(sx + x);
        sxx = double(sxx + x * x);
        sxy = double(sxy + x * y);
        sy = double(sy + y);
    }
    const double n = double(m.XReg.size());
    const double xq = sx / n, yq = sy / n;
    // For x = 1, 2, 3 and y = 2, 4, 6 the sums are sx = 6, sxx = 14, sxy = 28, giving (28 - 4 * 6)
    // / (14 - 2 * 6) = 2 and the intercept 4 - 2 * 2 = 0. Equal x throughout would make the
    // divisor zero.
    slope = double((sxy - (long double)yq * sx) / (sxx - (long double)xq * sx));
    intercept = double(yq - (long double)slope * xq);
}

// Solves the raw normal equations for y = a x² + b x + c, with s[k] the sum of x^k and t[k] the
// sum of x^k y.
void rohParabel(const TMessWerte& m, double& a, double& b, double& c) {
    double s[5] = {}, t[3] = {};
    for (size_t i = 0; i < m.XReg.size(); ++i) {
        const long double x = m.XReg[i], y = m.YReg[i];
        s[0] = double(s[0] + 1);
        s[1] = double(s[1] + x);
        s[2] = double(s[2] + x * x);
        s[3] = double(s[3] + x * x * x);
        s[4] = double(s[4] + x * x * x * x);
        t[0] = double(t[0] + y);
        t[1] = double(t[1] + x * y);
        t[2] = double(t[2] + x * x * y);
    }
    using E = long double;
    // Eliminating a leaves D b + Ee c = R1 and Ee b + F c = R2. For x = 1, 2, 3 and y = 6, 11, 18
    // this gives D = 76, Ee = 84, F = 98, R1 = 404 and R2 = 462.
    const E D = E(s[2]) * s[4] - E(s[3]) * s[3], Ee = E(s[1]) * s[4] - E(s[3]) * s[2],
            F = E(s[0]) * s[4] - E(s[2]) * s[2], R1 = E(t[1]) * s[4] - E(t[2]) * s[3],
            R2 = E(t[0]) * s[4] - E(t[2]) * s[2];
    // The order matters, since b needs c and a needs both. With the numbers above, c = 1176 / 392
    // = 3, b = (404 - 252) / 76 = 2 and a = (212 - 42 - 72) / 98 = 1.
    c = double((D * R2 - R1 * Ee) / (D * F - Ee * Ee));
    b = double((R1 - Ee * c) / D);
    a = double(((t[2] - E(c) * s[2]) - E(b) * s[3]) / s[4]);
}

// The double nearest to q, ties to even: the rounding the exact fits promise.
double naechsterDouble(const mpq_class& q) {
    double d = q.get_d(); // towards zero, so the nearest is d or its neighbour outwards
    // The outward neighbour must be finite, because an infinity has no rational value to measure a
    // distance to.
    const double weiter = std::nextafter(d, q < 0 ? -INFINITY : INFINITY);
    const mpq_class abstand = abs(q - mpq_class(d)), weiterAbstand = abs(q - mpq_class(weiter));
    if (weiterAbstand < abstand) return weiter;
    // The lowest bit of the pattern is the last bit of the significand, so an odd d has an even
    // neighbour. 1 + 2^-53 lies halfway and stays at 1; 1 + 3 * 2^-53 truncates to the odd 1 +
    // 2^-52 and moves up to 1 + 2^-51.
    if (weiterAbstand == abstand && std::bit_cast<std::uint64_t>(d) % 2 != 0) return weiter;
    return d;
}

// The least-squares parabola through the pairs as exact rationals (Cramer's
// rule on the raw normal equations), each coefficient rounded once.
void rationaleParabel(const Reihe& x, const Reihe& y, double& a, double& b, double& c) {
    mpq_class s[5], t[3];
    for (size_t i = 0; i < x.size(); ++i) {
        // Every finite double converts to a rational without rounding, so the sums and
        // determinants below are exact and rounding happens only in naechsterDouble.
        const mpq_class xi(x[i]), yi(y[i]);
        mpq_class p = 1;
        // At step k, p is x^k. The powers up to 4 fill the matrix, while the right-hand side needs
        // only those up to 2.
        for (int k = 0; k < 5; ++k) {
            s[k] += p;
            if (k < 3) t[k] += p * yi;
            p *= xi;
        }
    }
    const auto det = [](const mpq_class& a1, const mpq_class& a2, const mpq_class& a3,
                        const mpq_class& b1, const mpq_class& b2, const mpq_class& b3,
                        const mpq_class& c1, const mpq_class& c2, const mpq_class& c3) {
        // Building an mpq_class evaluates the expression here; gmpxx operators otherwise return
        // expression objects that refer to their operands, some of them temporaries that end with
        // this statement.
        return mpq_class(a1 * (b2 * c3 - b3 * c2) - a2 * (b1 * c3 - b3 * c1) +
                         a3 * (b1 * c2 - b2 * c1));
    };
    // Rows: A s4 + B s3 + C s2 = t2, A s3 + B s2 + C s1 = t1, A s2 + B s1 + C s0 = t0.
    const mpq_class d = det(s[4], s[3], s[2], s[3], s[2], s[1], s[2], s[1], s[0]);
    // Cramer's rule puts the right-hand side in the first column for a, the second for b and the
    // third for c. At least three different x are needed, since otherwise d is zero and the
    // division fails.
    a = naechsterDouble(det(t[2], s[3], s[2], t[1], s[2], s[1], t[0], s[1], s[0]) / d);
    b = naechsterDouble(det(s[4], t[2], s[2], s[3], t[1], s[1], s[2], t[0], s[0]) / d);
    c = naechsterDouble(det(s[4], s[3], t[2], s[3], s[2], t[1], s[2], s[1], t[0]) / d);
}

} // namespace

// Specialises a Qt template, so it must stand outside the unnamed namespace, yet before the first
// column or QFETCH of this type.
Q_DECLARE_METATYPE(TextSatz)

class KernelsTest : public QObject {
    Q_OBJECT
private slots:
    void gerade_data() {
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<Reihe>("erwartet"); // slope, intercept, r; `leer` if not stored
        QTest::addColumn<int>("fehler");     // -1: none, else the Art
        const int keiner = -1, ungueltig = int(Gleitkommafehler::Art::Ungueltig);
        QTest::newRow("durch Ursprung")
            << Reihe{1, 2, 3} << Reihe{2, 4, 6} << Reihe{2, 0, 1} << keiner;
        QTest::newRow("mit Achsenabschnitt")
            << Reihe{1, 2, 3} << Reihe{-1, 1, 3} << Reihe{2, -3, 1} << keiner;
        QTest::newRow("fallend") << Reihe{0, 1, 2} << Reihe{4, 2, 0} << Reihe{-2, 4, -1} << keiner;
        QTest::newRow("ein Paar") << Reihe{3} << Reihe{5} << Reihe{leer, leer, leer} << ungueltig;
        QTest::newRow("alle x gleich")
            << Reihe{2, 2, 2} << Reihe{1, 2, 3} << Reihe{leer, leer, leer} << ungueltig;
        // The line y = 5 exists, so slope 0 and intercept 5 are expected to be stored; only r,
        // which would be 0 / 0, raises the error and stays unwritten.
        QTest::newRow("alle y gleich")
            << Reihe{1, 2, 3} << Reihe{5, 5, 5} << Reihe{0, 5, leer} << ungueltig;
    }
    void gerade() {
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(Reihe, erwartet);
        QFETCH(int, fehler);
        double s = leer, b = leer, r = leer;
        const TMessWerte m = paare(x, y);
        // On an expected error the call still gets the same variables, so the comparisons after it
        // also check which results were stored before the error.
        if (fehler < 0)
            LineareRegression(m, s, b, r);
        else
            QCOMPARE(int(fehlerArt([&] { LineareRegression(m, s, b, r); })), fehler);
        // For doubles QCOMPARE allows a small relative difference, which shrinks to nothing at
        // zero. An expected 0, such as the intercept of the first row, must therefore come out as
        // exactly 0.
        QCOMPARE(s, erwartet[0]);
        QCOMPARE(b, erwartet[1]);
        QCOMPARE(r, erwartet[2]);
    }

    // The slope is the sum of x y over the sum of x²: 28 / 14 = 2 for the first pairs. With all x
    // zero the divisor is zero, which must raise the error and leave a alone.
    void ursprung() {
        double a = leer;
        UrsprungsRegression(paare({1, 2, 3}, {2, 4, 6}), a);
        QCOMPARE(a, 2.0);
        a = leer;
        QCOMPARE(fehlerArt([&] {
                     UrsprungsRegression(paare({0, 0}, {1, 2}), a);
                 }),
                 Gleitkommafehler::Art::Ungueltig);
        QCOMPARE(a, leer);
    }

    void parabel_data() {
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<Reihe>("erwartet"); // a, b, c
        // Three pairs with different x fix the parabola completely: x² + 2x + 3 gives 6, 11 and 18
        // at 1, 2 and 3.
        QTest::newRow("1 2 3") << Reihe{1, 2, 3} << Reihe{6, 11, 18} << Reihe{1, 2, 3};
        QTest::newRow("ab null") << Reihe{0, 1, 2, 3} << Reihe{1, 2, 5, 10} << Reihe{1, 0, 1};
        QTest::newRow("unsortiert negativ")
            << Reihe{3, -2, 0, 1} << Reihe{-13, -8, 2, 1} << Reihe{-2, 1, 2};
    }
    void parabel() {
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(Reihe, erwartet);
        double a = leer, b = leer, c = leer;
        PolynomRegression(paare(x, y), a, b, c);
        // The bound is absolute because one row expects b = 0, where the relative comparison of
        // QCOMPARE would accept nothing but an exact zero.
        QVERIFY(std::fabs(a - erwartet[0]) < 1e-13);
        QVERIFY(std::fabs(b - erwartet[1]) < 1e-13);
        QVERIFY(std::fabs(c - erwartet[2]) < 1e-13);
    }

    // The parabola on the grid is the exact solution rounded once, whether
    // the deviations take one limb, two with a square of three limbs (below
    // 2^83 grid steps) or two with one of four.
    void parabelGenau_data() {
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        Reihe x, y;
        // A fixed seed keeps the data the same from run to run, so a failure can be repeated.
        std::mt19937_64 zufall(11);
        std::uniform_real_distribution<double> gleich(0, 100), rauschen(-1, 1);
        for (int i = 0; i < 2000; ++i) {
            x.push_back(std::round(gleich(zufall) * 1000) / 1000);
            y.push_back(
                std::round((2 + 0.5 * x.back() - 0.01 * x.back() * x.back() + rauschen(zufall)) *
                           1000) /
                1000);
        }
        QTest::newRow("drei Stellen, Quadrat in drei Gliedern") << x << y;
        QTest::newRow("ein Glied") << Reihe{1, 2, 3, 4.5, 7} << Reihe{2, 3, 7, 11.25, 30};
        // Counted in units of the smallest x, 2^-58, the largest is 2^82, just inside the limit.
        // The next row reaches 2^48 in units of 2^-60, which is 2^108 and well beyond it.
        QTest::newRow("knapp unter 2^83 Schritten")
            << Reihe{0x1p-58, 1, 3, 0x1p23, 0x1p24} << Reihe{1, 5, 2, 7, 3};
        QTest::newRow("über 2^83 Schritten")
            << Reihe{0x1p-60, 1, 3, 0x1p40 + 1, 0x1p48} << Reihe{1, 5, 2, 7, 3};
        QTest::newRow("über 2^83, negativ")
            << Reihe{-0x1p48, -3 * 0x1p-60, 0.75, 0x1p20, 0x1p47} << Reihe{-4, 0.5, 9, 1, 2};
    }
    void parabelGenau() {
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        double a = leer, b = leer, c = leer, a0, b0, c0;
        PolynomRegression(paare(x, y), a, b, c);
        rationaleParabel(x, y, a0, b0, c0);
        // Comparing the bits rules out even a difference in the last place, which QCOMPARE on the
        // doubles would let through; it also tells 0 from -0.
        QCOMPARE(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(a0));
        QCOMPARE(std::bit_cast<std::uint64_t>(b), std::bit_cast<std::uint64_t>(b0));
        QCOMPARE(std::bit_cast<std::uint64_t>(c), std::bit_cast<std::uint64_t>(c0));
    }

    // Each set has fewer than three different x, so infinitely many parabolas fit equally well.
    // Four pairs do not help when they share two x.
    void parabelEntartet() {
        for (const auto& [x, y] :
             {std::pair{Reihe{1, 1, 2, 2}, Reihe{1, 2, 3, 4}},
              std::pair{Reihe{5, 5, 5}, Reihe{1, 2, 3}}, std::pair{Reihe{1, 2}, Reihe{1, 2}}}) {
            double a = leer, b = leer, c = leer;
            QCOMPARE(fehlerArt([&] { PolynomRegression(paare(x, y), a, b, c); }),
                     Gleitkommafehler::Art::Ungueltig);
            QVERIFY(a == leer && b == leer && c == leer);
        }
    }

    // Certified and exact reference results: each coefficient to the digits asked.
    void referenz_data() {
        // The model text picks both the fit and the keys: "certified" alone means the line,
        // "certified origin" and "certified parabola" the other fits, and names without that word
        // refer to the exact solutions.
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("modell");
        QTest::addColumn<int>("stellen");
        QTest::newRow("Norris") << "norris.txt"
                                << "certified" << 12;
        QTest::newRow("NoInt1") << "noint1.txt"
                                << "certified origin" << 12;
        QTest::newRow("NoInt2") << "noint2.txt"
                                << "certified origin" << 12;
        QTest::newRow("Pontius") << "pontius.txt"
                                 << "certified parabola" << 12;
        for (const char* datei : {"dezimaljahre.txt", "nahe1e6.txt"}) {
            for (const char* modell : {"line", "origin", "parabola"})
                QTest::addRow("%s %s", datei, modell) << datei << modell << 12;
        }
    }
    void referenz() {
        QFETCH(QString, datei);
        QFETCH(QString, modell);
        QFETCH(int, stellen);
        const Datensatz d = lies(datei);
        TMessWerte m;
        m.XReg = d.x;
        m.YReg = d.y;
        const bool zertifiziert = modell.startsWith("certified");
        // "certified " has 10 characters, so "certified origin" becomes "origin" and plain
        // "certified" becomes empty, which the next branch takes as the line.
        const QString art = zertifiziert ? modell.mid(10) : modell;
        std::vector<std::pair<QString, double>> ergebnisse;
        if (art.isEmpty() || art == "line") {
            double s = leer, b = leer, r = leer;
            LineareRegression(m, s, b, r);
            ergebnisse = {{"B1", s}, {"B0", b}};
            // The certified values give the squared correlation, the others r itself, so only the
            // latter check its sign.
            if (zertifiziert)
                ergebnisse.push_back({"R-squared", r * r});
            else
                ergebnisse.push_back({"r", r});
        } else if (art == "origin") {
            double a = leer;
            UrsprungsRegression(m, a);
            ergebnisse = {{"B1", a}};
        } else {
            double a = leer, b = leer, c = leer;
            PolynomRegression(m, a, b, c);
            ergebnisse = {{"B2", a}, {"B1", b}, {"B0", c}};
        }
        // Completes the key, for example "certified B1" or "parabola B2".
        const QString vorsilbe = zertifiziert ? "certified " : modell + " ";
        for (const auto& [schluessel, wert] : ergebnisse) {
            const auto it = d.werte.find(vorsilbe + schluessel);
            if (it == d.werte.end()) continue; // NoInt2 has no R-squared
            const long double soll = TextZahl(it->second.toStdString());
            // A relative error, so the reference value must not be zero. The reference is read and
            // compared in long double to keep its own rounding well below the tolerance, which is
            // 5e-12 for 12 digits.
            const long double fehler = std::fabs((wert - soll) / soll);
            if (fehler > 5 * std::pow(10.0L, -stellen)) {
                QFAIL(
                    qPrintable(QString("%1: %2 instead of %3")
                                   .arg(schluessel, QString::fromStdString(ZahlAllgemein(wert, 17)),
                                        it->second)));
            }
        }
    }

    // On well-conditioned data the shown texts are those of the closing
    // formulas over raw sums.
    void gutKonditioniert() {
        std::mt19937_64 zufall(7);
        std::uniform_real_distribution<double> x(0, 10), rauschen(-1, 1);
        for (int satz = 0; satz < 300; ++satz) {
            TMessWerte m;
            // Set sizes run from 3 to 22 pairs, as satz % 20 goes from 0 to 19.
            const int n = 3 + satz % 20;
            for (int i = 0; i < n; ++i) {
                const double xi = std::round(x(zufall) * 100) / 100;
                m.XReg.push_back(xi);
                m.YReg.push_back(std::round((3 - 2 * xi + 0.5 * xi * xi + rauschen(zufall)) * 100) /
                                 100);
            }
            double s, b, r, s0, b0;
            LineareRegression(m, s, b, r);
            rohGerade(m, s0, b0);
            // Texts are compared because the raw sums carry rounding errors in the last places.
            // This must happen before the parabola fit, which reuses b for its linear coefficient.
            QCOMPARE(ZahlAllgemein(s, 10), ZahlAllgemein(s0, 10));
            QCOMPARE(ZahlAllgemein(b, 10), ZahlAllgemein(b0, 10));
            double a, c, a0, bb0, c0;
            PolynomRegression(m, a, b, c);
            rohParabel(m, a0, bb0, c0);
            QCOMPARE(ZahlAllgemein(a, 5), ZahlAllgemein(a0, 5));
            QCOMPARE(ZahlAllgemein(b, 5), ZahlAllgemein(bb0, 5));
            QCOMPARE(ZahlAllgemein(c, 5), ZahlAllgemein(c0, 5));
        }
    }

    // Data whose bits span more than the exact sums hold (1e-30 beside 3)
    // take the centred formulas in extended precision.
    void abseitsDesRasters() {
        // The pairs lie on y = 2x + 1 up to a shift in x of 1e-30, far too small to show in 10
        // digits. The true quadratic coefficient is practically zero, so a is only bounded and not
        // compared as text.
        const TMessWerte m = paare({1e-30, 1, 2, 3}, {1, 3, 5, 7});
        double s = leer, b = leer, r = leer;
        LineareRegression(m, s, b, r);
        QCOMPARE(ZahlAllgemein(s, 10), std::string("2"));
        QCOMPARE(ZahlAllgemein(b, 10), std::string("1"));
        QCOMPARE(ZahlAllgemein(r, 5), std::string("1"));
        double a = leer, c = leer;
        PolynomRegression(m, a, b, c);
        QVERIFY(std::fabs(a) < 1e-15);
        QCOMPARE(ZahlAllgemein(b, 10), std::string("2"));
        QCOMPARE(ZahlAllgemein(c, 10), std::string("1"));
        UrsprungsRegression(paare({1e-30, 1, 2}, {3e-30, 3, 6}), a);
        QCOMPARE(ZahlAllgemein(a, 10), std::string("3"));
    }

    // A coefficient that no double holds ends the fit with a message and
    // stores nothing: an underflow would print "y = 0 x + 0" and draw a
    // wrong curve. 1e-30 beside 1 takes the extended path, the others the
    // exact one.
    void koeffizientAusserhalb_data() {
        QTest::addColumn<int>("kern"); // 1 line, 2 origin, 6 parabola
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<bool>("ueberlauf"); // else the underflow message
        // klein over gross gives slopes near 1e-600, below the smallest double of about 4.9e-324,
        // and the reverse near 1e600, above the largest of about 1.8e308. The 3.5 bends the data,
        // so the parabola has a quadratic coefficient that really differs from zero.
        const Reihe gross{1e300, 2e300, 3e300}, klein{1e-300, 2e-300, 3.5e-300};
        QTest::newRow("Gerade, Steigung unter dem Zahlbereich") << 1 << gross << klein << false;
        QTest::newRow("Ursprungsgerade, unter dem Zahlbereich") << 2 << gross << klein << false;
        QTest::newRow("Parabel, a unter dem Zahlbereich") << 6 << gross << klein << false;
        QTest::newRow("Gerade, Steigung über dem Zahlbereich") << 1 << klein << gross << true;
        QTest::newRow("Ursprungsgerade, über dem Zahlbereich") << 2 << klein << gross << true;
        // The slope is 2.5e-310 / 2 = 1.25e-310. A double can hold it, but only as a subnormal
        // with fewer digits, and that counts as underflow too.
        QTest::newRow("Gerade, subnormale Steigung")
            << 1 << Reihe{1, 2, 3} << Reihe{0, 1e-310, 2.5e-310} << false;
        // The slope is about 1.3e-400, so the extended path has to notice the underflow when the
        // result is turned into a double.
        QTest::newRow("Gerade abseits des Rasters, unter dem Zahlbereich")
            << 1 << Reihe{1e-30, 1e200, 2e200, 3e200} << Reihe{1e-200, 2e-200, 3e-200, 5e-200}
            << false;
    }
    void koeffizientAusserhalb() {
        QFETCH(int, kern);
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(bool, ueberlauf);
        const TMessWerte m = paare(x, y);
        double a = leer, b = leer, c = leer;
        QString meldung;
        // If no error is raised meldung stays empty, and the comparison with the expected text
        // fails the test.
        try {
            if (kern == 1) LineareRegression(m, a, b, c);
            if (kern == 2) UrsprungsRegression(m, a);
            if (kern == 6) PolynomRegression(m, a, b, c);
        } catch (const Fehler& e) {
            meldung = QString::fromUtf8(e.what());
        }
        QCOMPARE(meldung, QString::fromUtf8(ueberlauf ? "Gleitkommaüberlauf" : unterlaufText));
        // c is left out because it stands for r in the line fit and for a coefficient in the
        // parabola.
        QCOMPARE(a, leer);
        QCOMPARE(b, leer);
    }

    // Every coefficient text equals the text of the exact least-squares
    // solution of the stored doubles, at the report's precision and with 13
    // digits, except for values marked '~' that lie at a rounding boundary.
    // exakt.txt holds textbook data that lie exactly on a model; zufall.txt
    // random whole, decimal and ill-conditioned sets (decimal years, x near
    // 1e5..1e6).
    void exakteTexte_data() {
        QTest::addColumn<TextSatz>("satz");
        for (const char* datei : {"exakt.txt", "zufall.txt"}) {
            for (const TextSatz& s : liesTexte(datei))
                QTest::addRow("%s: %s", datei, qPrintable(s.name)) << s;
        }
    }
    void exakteTexte() {
        QFETCH(TextSatz, satz);
        const TMessWerte& m = satz.m;
        // The texts of the results, at the precisions of the file's columns.
        const auto vergleiche = [](const QStringList& soll, const std::vector<double>& werte,
                                   const std::vector<int>& stellen) {
            // A failing QCOMPARE or QFAIL leaves only this lambda, so the test function has to ask
            // currentTestFailed() before it goes on to the next fit.
            QCOMPARE(soll.size(), qsizetype(stellen.size()));
            for (size_t i = 0; i < stellen.size(); ++i) {
                if (soll[i].startsWith('~')) continue;
                // The texts list all results at report precision and then again with 13 digits, so
                // the index wraps round: with three results, text 3 is the first result again.
                const QString ist =
                    QString::fromStdString(ZahlAllgemein(werte[i % werte.size()], stellen[i]));
                if (ist != soll[i]) {
                    QFAIL(qPrintable(
                        QString("result %1: %2 instead of %3").arg(i).arg(ist, soll[i])));
                }
            }
        };
        const QStringList gerade = satz.texte.at("line");
        if (gerade != QStringList{"-"}) {
            double s = leer, b = leer, r = leer;
            // "Fehler" in place of r marks data whose line exists but whose correlation is
            // undefined.
            if (gerade[2] == "Fehler") {
                QCOMPARE(fehlerArt([&] { LineareRegression(m, s, b, r); }),
                         Gleitkommafehler::Art::Ungueltig);
                // Slope and intercept are stored before the error and still have to be right. The
                // entry "Fehler" is dropped, leaving four texts for two values so that the
                // wrapping index in vergleiche still matches.
                vergleiche({gerade[0], gerade[1], gerade[3], gerade[4]}, {s, b}, {10, 10, 13, 13});
            } else {
                LineareRegression(m, s, b, r);
                vergleiche(gerade, {s, b, r}, {10, 10, 5, 13, 13, 13});
            }
            if (QTest::currentTestFailed()) return;
        }
        const QStringList ursprung = satz.texte.at("origin");
        if (ursprung != QStringList{"-"}) {
            double a = leer;
            UrsprungsRegression(m, a);
            vergleiche(ursprung, {a}, {10, 13});
            if (QTest::currentTestFailed()) return;
        }
        const QStringList parabel = satz.texte.at("parabola");
        if (parabel != QStringList{"-"}) {
            double a = leer, b = leer, c = leer;
            PolynomRegression(m, a, b, c);
            vergleiche(parabel, {a, b, c}, {5, 5, 5, 13, 13, 13});
        }
    }
};

// Starts the tests with a QCoreApplication, so they run without a display.
QTEST_GUILESS_MAIN(KernelsTest)
#include "datensatz.h"
#include "kernels_test.moc"
