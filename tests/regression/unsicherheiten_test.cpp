// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/basis/fehler.h"
#include "kern/regression/chiquadrat.h"
#include "kern/regression/exakt.h"
#include "kern/regression/fitdetailstext.h"
#include "kern/regression/fitdetailsunsicherheit.h"
#include "kern/regression/fitverfahren.h"
#include "kern/regression/gewichtet.h"
#include "kern/regression/konfidenzband.h"
#include "kern/regression/modelle.h"
#include "kern/regression/nichtlinear.h"
#include "kern/regression/tquantil.h"
#include "kern/regression/unsicherheitsfit.h"

#include "datensatz.h"

#include <QFile>
#include <QtTest>
#include <cmath>
#include <gmpxx.h>
#include <limits>
#include <map>
#include <vector>

using Reihe = std::vector<double>;
Q_DECLARE_METATYPE(Reihe)
Q_DECLARE_METATYPE(Kern)

namespace {

long double relativ(long double wert, long double soll) {
    return soll == 0 ? std::fabs(wert) : std::fabs((wert - soll) / soll);
}

QString voll(long double v) {
    return QString::number(double(v), 'g', 17);
}

// The relative error of a double against an exact rational.
double relativExakt(double wert, const mpq_class& soll) {
    if (soll == 0) return std::fabs(wert);
    const mpq_class fehler = (mpq_class(wert) - soll) / soll;
    return std::fabs(fehler.get_d());
}

// The weighted least-squares solution in exact rationals on the raw basis
// (x², x, 1 of the parabola in that order): the coefficients, the inverse
// of the normal matrix (their covariance) and χ².
struct Exakt {
    std::vector<mpq_class> koeffizienten;
    std::vector<std::vector<mpq_class>> kovarianz;
    mpq_class chiQuadrat;
};

Exakt exaktLoesen(Kern k, const Reihe& x, const Reihe& y, const Reihe& dy) {
    const int p = koeffizientenZahl(k);
    const auto basis = [&](const mpq_class& t) {
        switch (k) {
        case Kern::Linear:
            return std::vector<mpq_class>{t, 1};
        case Kern::Ursprung:
            return std::vector<mpq_class>{t};
        case Kern::Polynom:
            return std::vector<mpq_class>{t * t, t, 1};
        }
        return std::vector<mpq_class>{};
    };
    // [G | b | I], reduced by Gauss–Jordan to [I | θ | G⁻¹].
    std::vector<std::vector<mpq_class>> m(p, std::vector<mpq_class>(2 * p + 1));
    for (std::size_t i = 0; i < x.size(); ++i) {
        const mpq_class s(dy[i]);
        const mpq_class w = 1 / (s * s);
        const std::vector<mpq_class> phi = basis(mpq_class(x[i]));
        for (int a = 0; a < p; ++a) {
            for (int b = 0; b < p; ++b) m[a][b] += w * phi[a] * phi[b];
            m[a][p] += w * phi[a] * mpq_class(y[i]);
        }
    }
    for (int a = 0; a < p; ++a) m[a][p + 1 + a] = 1;
    for (int a = 0; a < p; ++a) {
        const mpq_class pivot = m[a][a];
        for (mpq_class& e : m[a]) e /= pivot;
        for (int r = 0; r < p; ++r) {
            if (r == a) continue;
            const mpq_class f = m[r][a];
            for (int c = 0; c < 2 * p + 1; ++c) m[r][c] -= f * m[a][c];
        }
    }
    Exakt e;
    for (int a = 0; a < p; ++a) {
        e.koeffizienten.push_back(m[a][p]);
        e.kovarianz.emplace_back(m[a].begin() + p + 1, m[a].end());
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        const std::vector<mpq_class> phi = basis(mpq_class(x[i]));
        mpq_class rest = mpq_class(y[i]);
        for (int a = 0; a < p; ++a) rest -= e.koeffizienten[a] * phi[a];
        const mpq_class s(dy[i]);
        e.chiQuadrat += rest * rest / (s * s);
    }
    return e;
}

std::vector<long double> langeReihe(const Reihe& r) {
    return {r.begin(), r.end()};
}

// A set of unsicherheiten.txt (see unsicherheiten_referenz.py).
struct ReferenzSatz {
    int modell = 0;
    FitMethode methode = FitMethode::Logarithmen;
    Reihe x, y, dy, dx;
    std::array<long double, 2> koeff{};
    std::array<long double, 3> kovarianz{}; // AA AB BB
    long double chiQuadrat = 0;
};

std::vector<std::pair<QString, ReferenzSatz>> liesReferenz() {
    std::vector<std::pair<QString, ReferenzSatz>> saetze;
    QFile f(QString(KURVALO_DATEN) + "/unsicherheiten.txt");
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read unsicherheiten.txt");
    const auto zahlen = [](const QStringList& t) {
        std::vector<long double> z;
        for (qsizetype i = 1; i < t.size(); ++i)
            z.push_back(std::strtold(t[i].toUtf8().constData(), nullptr));
        return z;
    };
    for (const QByteArray& roh : f.readAll().split('\n')) {
        const QString zeile = QString::fromUtf8(roh).trimmed();
        if (zeile.isEmpty() || zeile.startsWith('#')) continue;
        if (zeile.startsWith("* ")) {
            saetze.push_back({zeile.mid(2), {}});
            continue;
        }
        const QStringList t = zeile.split(' ', Qt::SkipEmptyParts);
        ReferenzSatz& s = saetze.back().second;
        const std::vector<long double> z = zahlen(t);
        const Reihe reihe(z.begin(), z.end());
        if (t[0] == "modell") s.modell = t[1].toInt();
        if (t[0] == "methode")
            s.methode = t[1] == "direkt" ? FitMethode::Direkt : FitMethode::Logarithmen;
        if (t[0] == "x") s.x = reihe;
        if (t[0] == "y") s.y = reihe;
        if (t[0] == "dy") s.dy = reihe;
        if (t[0] == "dx") s.dx = reihe;
        if (t[0] == "koeff") s.koeff = {z[0], z[1]};
        if (t[0] == "kovarianz") s.kovarianz = {z[0], z[1], z[2]};
        if (t[0] == "chi2") s.chiQuadrat = z[0];
    }
    return saetze;
}

// A set of unsicherheiten_texte.txt (see unsicherheiten_texte.py): the data
// and per figure the texts of the exact values, and the band at a few x.
struct TexteSatz {
    int modell = 0;
    FitMethode methode = FitMethode::Logarithmen;
    Reihe x, y, dy, dx;
    std::map<QString, QStringList> texte;
    std::vector<std::array<long double, 3>> band; // x, lower, upper
};

std::vector<std::pair<QString, TexteSatz>> liesTexte() {
    std::vector<std::pair<QString, TexteSatz>> saetze;
    QFile f(QString(KURVALO_DATEN) + "/unsicherheiten_texte.txt");
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read unsicherheiten_texte.txt");
    for (const QByteArray& roh : f.readAll().split('\n')) {
        const QString zeile = QString::fromUtf8(roh).trimmed();
        if (zeile.isEmpty() || zeile.startsWith('#')) continue;
        if (zeile.startsWith("* ")) {
            saetze.push_back({zeile.mid(2), {}});
            continue;
        }
        QStringList t = zeile.split(' ', Qt::SkipEmptyParts);
        TexteSatz& s = saetze.back().second;
        const QString art = t.takeFirst();
        Reihe reihe;
        for (const QString& w : t) reihe.push_back(w.toDouble());
        if (art == "modell") {
            s.modell = t[0].toInt();
        } else if (art == "methode") {
            s.methode = t[0] == "direkt" ? FitMethode::Direkt : FitMethode::Logarithmen;
        } else if (art == "x") {
            s.x = reihe;
        } else if (art == "y") {
            s.y = reihe;
        } else if (art == "dy") {
            s.dy = reihe;
        } else if (art == "dx") {
            s.dx = reihe;
        } else if (art == "band") {
            std::array<long double, 3> b{};
            for (int i = 0; i < 3; ++i) b[i] = std::strtold(t[i].toUtf8().constData(), nullptr);
            s.band.push_back(b);
        } else if (art == "p") {
            s.texte[art] = {t.join(' ')};
        } else {
            s.texte[art] = t;
        }
    }
    return saetze;
}

// The message of a fit that must fail.
QString meldung(Modell m, const FitDaten& d, const FitOptionen& o) {
    try {
        anpassen(m, d, o);
    } catch (const Datenfehler& f) {
        return QString::fromStdString(f.what());
    }
    return "keine Meldung";
}

// NIST StRD, nonlinear regression, "DanWood" (Daniel and Wood 1980, data of
// Keeping 1962): https://www.itl.nist.gov/div898/strd/nls/data/danwood.shtml
// (the file DanWood.dat), y = b1·x^b2.
const Reihe danWoodX = {1.309, 1.471, 1.490, 1.565, 1.611, 1.680};
const Reihe danWoodY = {2.138, 3.421, 3.597, 4.340, 4.882, 5.660};

} // namespace

Q_DECLARE_METATYPE(ReferenzSatz)
Q_DECLARE_METATYPE(TexteSatz)

class UnsicherheitenTest : public QObject {
    Q_OBJECT
private slots:
    // The weighted kernels against the exact solution of the weighted normal
    // equations: coefficients, covariance and χ², also where x lie far from
    // 0 and plain normal equations would cancel.
    void gewichteteKerne_data() {
        QTest::addColumn<Kern>("kern");
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<Reihe>("dy");
        QTest::newRow("Gerade") << Kern::Linear << Reihe{1, 2, 3, 4, 5}
                                << Reihe{2.1, 3.9, 6.2, 7.8, 10.1}
                                << Reihe{0.1, 0.2, 0.1, 0.3, 0.2};
        QTest::newRow("Gerade, Gewichte über sechs Größenordnungen")
            << Kern::Linear << Reihe{0.3, 1.7, 2.2, 4.9, 6.1, 8.8}
            << Reihe{-1.25, 0.4, 1.1, 3.3, 4.7, 7.9} << Reihe{1e-3, 0.5, 2, 30, 400, 1000};
        QTest::newRow("Gerade bei x um 1e6")
            << Kern::Linear << Reihe{1000000.1, 1000000.4, 1000000.9, 1000001.3, 1000002.0}
            << Reihe{3.1, 3.9, 5.2, 6.1, 7.8} << Reihe{0.05, 0.1, 0.1, 0.2, 0.1};
        QTest::newRow("Gerade durch zwei Punkte")
            << Kern::Linear << Reihe{0.5, 2.5} << Reihe{1, 4} << Reihe{0.1, 0.3};
        QTest::newRow("Ursprungsgerade")
            << Kern::Ursprung << Reihe{0.5, 1, 1.5, 2, -0.7} << Reihe{1.1, 1.9, 3.2, 3.9, -1.3}
            << Reihe{0.1, 0.1, 0.2, 0.2, 0.05};
        QTest::newRow("Parabel") << Kern::Polynom << Reihe{-2, -1, 0, 1, 2, 3}
                                 << Reihe{11.2, 6.1, 2.8, 2.2, 3.9, 8.1}
                                 << Reihe{0.5, 0.2, 0.1, 0.1, 0.2, 0.4};
        QTest::newRow("Parabel bei x um 1e4")
            << Kern::Polynom << Reihe{10000.0, 10000.5, 10001.0, 10001.5, 10002.0, 10003.0}
            << Reihe{5.02, 4.11, 3.53, 3.49, 3.92, 6.01}
            << Reihe{0.02, 0.02, 0.03, 0.03, 0.02, 0.05};
    }
    void gewichteteKerne() {
        QFETCH(Kern, kern);
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(Reihe, dy);
        std::vector<long double> w;
        for (double s : dy) w.push_back(1 / ((long double)s * s));
        const GewichteterKern g = gewichteterKern(kern, langeReihe(x), langeReihe(y), w);
        const Exakt e = exaktLoesen(kern, x, y, dy);
        const int p = koeffizientenZahl(kern);
        for (int i = 0; i < p; ++i) {
            QVERIFY2(
                relativExakt(double(g.koeffizienten[i]), e.koeffizienten[i]) < 1e-15,
                qPrintable(QString("Koeffizient %1: %2").arg(i).arg(voll(g.koeffizienten[i]))));
            for (int j = 0; j < p; ++j) {
                QVERIFY2(relativExakt(double(g.kovarianz[i][j]), e.kovarianz[i][j]) < 1e-14,
                         qPrintable(QString("Kovarianz %1 %2").arg(i).arg(j)));
            }
        }
        // χ² of an exact fit through two points is rounding noise.
        if (x.size() > static_cast<std::size_t>(p)) {
            QVERIFY2(relativExakt(double(g.chiQuadrat), e.chiQuadrat) < 1e-12,
                     qPrintable(voll(g.chiQuadrat)));
        } else {
            QVERIFY(g.chiQuadrat < 1e-20);
        }
    }

    // The fits of the models on their scale against the weighted line in
    // ln x or ln y, and the direct fits against Newton's method on the
    // exact gradient, both in 60 digits (unsicherheiten_referenz.py).
    void referenzen_data() {
        QTest::addColumn<ReferenzSatz>("satz");
        for (const auto& [name, satz] : liesReferenz()) QTest::newRow(qPrintable(name)) << satz;
    }
    void referenzen() {
        QFETCH(ReferenzSatz, satz);
        const FitDaten d{satz.x, satz.y, satz.dy, satz.dx};
        const UnsicherheitsFit f = anpassen(*modellAusTag(satz.modell), d, {satz.methode});
        QCOMPARE(f.fit.RegTyp, satz.modell);
        QCOMPARE(f.methode, satz.methode);
        QCOMPARE(f.effektiveVarianz, !satz.dx.empty());
        QCOMPARE(f.gewichtet, !satz.dy.empty() || !satz.dx.empty());
        QCOMPARE(f.mitDy, !satz.dy.empty());
        QCOMPARE(f.freiheitsgrade, static_cast<long long>(satz.x.size()) - 2);
        const std::array<long double, 3> kov = {f.kovarianz[0][0], f.kovarianz[0][1],
                                                f.kovarianz[1][1]};
        QVERIFY2(relativ(f.fit.KoeffA, satz.koeff[0]) < 1e-11, qPrintable(voll(f.fit.KoeffA)));
        QVERIFY2(relativ(f.fit.KoeffB, satz.koeff[1]) < 1e-11, qPrintable(voll(f.fit.KoeffB)));
        for (int i = 0; i < 3; ++i)
            QVERIFY2(relativ(kov[i], satz.kovarianz[i]) < 1e-10, qPrintable(voll(kov[i])));
        QVERIFY2(relativ(f.chiQuadrat, satz.chiQuadrat) < 1e-10, qPrintable(voll(f.chiQuadrat)));
    }

    // The 95 % band of every reference fit against the one from its
    // 60-digit covariance K: on the scale fitted the variance of the curve
    // at x0 is gᵀKg with g = (u0, 1), u0 = ln x0 or x0, for a direct fit in
    // ln y times f(x0)²; as given with the normal quantile, scaled by χ²/f
    // with t(0.975, f). Fits on ln y take their band back by exp.
    void bandReferenzen_data() {
        QTest::addColumn<ReferenzSatz>("satz");
        QTest::addColumn<bool>("skalieren");
        for (const auto& [name, satz] : liesReferenz()) {
            QTest::addRow("%s, wie gegeben", qPrintable(name)) << satz << false;
            QTest::addRow("%s, skaliert", qPrintable(name)) << satz << true;
        }
    }
    void bandReferenzen() {
        QFETCH(ReferenzSatz, satz);
        QFETCH(bool, skalieren);
        const Modell modell = *modellAusTag(satz.modell);
        const ModellEintrag& m = modellEintrag(modell);
        const UnsicherheitsFit f =
            anpassen(modell, {satz.x, satz.y, satz.dy, satz.dx}, {satz.methode});
        const std::optional<Konfidenzband> band = konfidenzband(f, skalieren);
        QVERIFY(band);
        const long double freiheitsgrade = satz.x.size() - 2;
        const bool skaliert = skalieren || (satz.dy.empty() && satz.dx.empty());
        const long double quantil =
            skaliert ? tQuantil(0.975, double(freiheitsgrade)) : 1.95996398454005423552L;
        const long double faktor = skaliert ? satz.chiQuadrat / freiheitsgrade : 1;
        const bool direkt = satz.methode == FitMethode::Direkt;
        const auto& [A, B] = satz.koeff;
        const auto& [kAA, kAB, kBB] = satz.kovarianz;
        for (double x0 : {satz.x.front(), satz.x[satz.x.size() / 2], 1.5 * satz.x.back()}) {
            const long double u0 = !m.x->identisch ? std::log((long double)x0) : x0;
            const long double kurve = m.kurve({A, B, 0, std::exp(A), std::exp(B)}, x0);
            long double halb = quantil * std::sqrt(faktor * (u0 * u0 * kAA + 2 * u0 * kAB + kBB));
            if (direkt && !m.y->identisch) halb *= kurve;
            const bool inLn = !m.y->identisch && !direkt;
            const long double unten = inLn ? kurve * std::exp(-halb) : kurve - halb;
            const long double oben = inLn ? kurve * std::exp(halb) : kurve + halb;
            const auto b = bandBei(*band, x0);
            QVERIFY(b);
            QVERIFY2(relativ(b->second - b->first, oben - unten) < 1e-9,
                     qPrintable(voll(b->second - b->first) + " " + voll(oben - unten)));
            QVERIFY2(relativ(b->first, unten) < 1e-10, qPrintable(voll(b->first)));
            QVERIFY2(relativ(b->second, oben) < 1e-10, qPrintable(voll(b->second)));
        }
    }

    // Every figure the details print of a weighted or direct fit is the text
    // of the exact value, and the band lies where the exact one does, also
    // for x far from 0 (Unix times), x that differ in the sixth decimal
    // only, and ln x of x = 10^6 + k/4. With the stored coefficients,
    // rounded to double, a parabola on Unix times printed the residual
    // -0.05666627359 for -0.05666666667, and y = a b^x against Unix time
    // kept six digits of its residuals.
    void gedruckteZahlen_data() {
        QTest::addColumn<TexteSatz>("satz");
        for (const auto& [name, satz] : liesTexte()) QTest::newRow(qPrintable(name)) << satz;
    }
    void gedruckteZahlen() {
        QFETCH(TexteSatz, satz);
        const Modell modell = *modellAusTag(satz.modell);
        const UnsicherheitsFit f =
            anpassen(modell, {satz.x, satz.y, satz.dy, satz.dx}, {satz.methode});
        const FitDetails d = unsicherheitsDetails(f, satz.x, satz.y, false);
        const auto zahl = [](const auto& v) { return QString::fromStdString(fitDetailsZahl(v)); };
        const auto kennzahl = [&](const Kennzahl& k) {
            if (k.winzig) return QString::fromStdString(fitDetailsWinzig);
            return k.wert ? zahl(*k.wert) : QString("fehlt");
        };
        QStringList angepasst, residuen, koeff;
        for (const PaarDetails& p : d.paare) {
            angepasst << zahl(p.angepasst);
            residuen << zahl(p.residuum);
        }
        for (const KoeffizientDetails& k : d.koeffizienten) koeff << zahl(k.wert);
        QCOMPARE(d.bestimmtheit.size(), std::size_t(2));
        QCOMPARE(d.chiQuadrat.size(), std::size_t(3));
        const std::map<QString, QStringList> gedruckt = {
            {"angepasst", angepasst},
            {"residuen", residuen},
            {"sigma", {kennzahl(d.reststandardabweichung)}},
            {"r2w", {kennzahl(d.bestimmtheit[0])}},
            {"r2y", {kennzahl(d.bestimmtheit[1])}},
            {"chi2", {kennzahl(d.chiQuadrat[0])}},
            {"p", {kennzahl(d.chiQuadrat[2])}},
            {"koeff", koeff}};
        for (const auto& [was, texte] : gedruckt) {
            const QString fehler = vergleiche(was, texte, satz.texte.at(was));
            QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        }
        const std::optional<Konfidenzband> band = konfidenzband(f, false);
        QVERIFY(band);
        for (const auto& [x0, unten, oben] : satz.band) {
            const auto b = bandBei(*band, double(x0));
            QVERIFY(b);
            // Within 1e-9 of the band's width, and of the rounding to double.
            const long double toleranz = 1e-9L * (oben - unten) + 2.5e-16L * std::fabs(oben);
            QVERIFY2(std::fabs(b->first - unten) < toleranz &&
                         std::fabs(b->second - oben) < toleranz,
                     qPrintable(voll(b->first) + " .. " + voll(b->second) + " statt " +
                                voll(unten) + " .. " + voll(oben)));
        }
    }

    // The certified values of DanWood, to more than the 9 digits asked of a
    // direct fit: unweighted, so the uncertainties are scaled by the residual
    // variance.
    void danWood() {
        const UnsicherheitsFit f =
            anpassen(Modell::Potenz, {danWoodX, danWoodY, {}, {}}, {FitMethode::Direkt});
        QVERIFY(!f.gewichtet);
        QCOMPARE(f.freiheitsgrade, 4LL);
        const KoeffizientenUnsicherheiten u = koeffizientenUnsicherheiten(f, false);
        QVERIFY(u.skaliert);
        QCOMPARE(u.koeffizienten.size(), std::size_t(2));
        const KoeffizientDetails& b1 = u.koeffizienten[0]; // a
        const KoeffizientDetails& b2 = u.koeffizienten[1]; // b
        QCOMPARE(b1.name, std::string("a"));
        QVERIFY(!b1.logarithmisch);
        QVERIFY2(relativ(b1.wert, 7.6886226176E-01L) < 1e-10, qPrintable(voll(b1.wert)));
        QVERIFY2(relativ(b2.wert, 3.8604055871E+00L) < 1e-10, qPrintable(voll(b2.wert)));
        QVERIFY2(relativ(*b1.standardfehler, 1.8281973860E-02L) < 1e-10,
                 qPrintable(voll(*b1.standardfehler)));
        QVERIFY2(relativ(*b2.standardfehler, 5.1726610913E-02L) < 1e-10,
                 qPrintable(voll(*b2.standardfehler)));
        const long double reststreuung = std::sqrt(f.chiQuadrat / f.freiheitsgrade);
        QVERIFY2(relativ(reststreuung, 3.2853114039E-02L) < 1e-10, qPrintable(voll(reststreuung)));
        QVERIFY2(relativ(f.chiQuadrat, 4.3173084083E-03L) < 1e-10, qPrintable(voll(f.chiQuadrat)));
        // The interval is symmetric about a itself, with the t quantile for 4
        // degrees of freedom.
        const long double t = tQuantil(0.975, 4);
        QVERIFY(relativ(*b1.obereGrenze - b1.wert, t * *b1.standardfehler) < 1e-12);
        QVERIFY(relativ(b1.wert - *b1.untereGrenze, t * *b1.standardfehler) < 1e-12);
        // The certified values from NIST's second start point as well.
        const UnsicherheitsFit g = direkterFit(Modell::Potenz, {danWoodX, danWoodY, {}, {}},
                                               {FitMethode::Direkt}, {4, std::log(0.7L)});
        QVERIFY(relativ(g.fit.KoeffA, 3.8604055871E+00L) < 1e-10);
        QVERIFY(relativ(std::exp((long double)g.fit.KoeffB), 7.6886226176E-01L) < 1e-10);
    }

    // By hand: y = a x through (1, 2) and (2, 1) with Δy = 2, 3 and Δx = 1.
    // σ² = Δy² + a², and Σ x (y - a x) / σ² = 0 becomes
    // (a - 1)(5a² + a + 26) = 0, so a = 1 with σ² = 5 and 10; then
    // var(a) = 1 / Σ x²/σ² = 5/3 and χ² = 1/5 + 1/10 with f = 1. The first
    // round, weighted with Δy alone, gives a = (2/4 + 2/9) / (1/4 + 4/9) = 26/25.
    void effektiveVarianzVonHand() {
        const Reihe x = {1, 2}, y = {2, 1}, dy = {2, 3}, dx = {1, 1};
        const UnsicherheitsFit f = anpassen(Modell::Ursprungsgerade, {x, y, dy, dx});
        QVERIFY(f.effektiveVarianz);
        QVERIFY(f.runden > 2);
        QVERIFY2(relativ(f.fit.KoeffA, 1) < 1e-13, qPrintable(voll(f.fit.KoeffA)));
        QVERIFY2(relativ(f.kovarianz[0][0], 5.0L / 3) < 1e-12, qPrintable(voll(f.kovarianz[0][0])));
        QVERIFY2(relativ(f.chiQuadrat, 0.3L) < 1e-12, qPrintable(voll(f.chiQuadrat)));
        QCOMPARE(f.freiheitsgrade, 1LL);
        const UnsicherheitsFit ohneDx = anpassen(Modell::Ursprungsgerade, {x, y, dy, {}});
        QCOMPARE(ohneDx.runden, 1);
        QVERIFY(relativ(ohneDx.fit.KoeffA, 26.0L / 25) < 1e-15);

        // Uncertainties as given with the normal quantile, or scaled by
        // χ²/f = 0.3 with the t quantile of 1 degree of freedom.
        const KoeffizientenUnsicherheiten roh = koeffizientenUnsicherheiten(f, false);
        QVERIFY(!roh.skaliert);
        QVERIFY(relativ(*roh.koeffizienten[0].standardfehler, std::sqrt(5.0L / 3)) < 1e-12);
        QVERIFY(relativ(*roh.quantil, 1.959963984540054L) < 1e-14);
        const KoeffizientenUnsicherheiten skaliert = koeffizientenUnsicherheiten(f, true);
        QVERIFY(skaliert.skaliert);
        QVERIFY(relativ(*skaliert.koeffizienten[0].standardfehler, std::sqrt(0.5L)) < 1e-12);
        QVERIFY(relativ(*skaliert.quantil, 12.706204736174707L) < 1e-14);
        QVERIFY(relativ(*skaliert.koeffizienten[0].obereGrenze,
                        1 + 12.706204736174707L * std::sqrt(0.5L)) < 1e-12);

        const ChiQuadratKennzahlen k = chiQuadratKennzahlen(f);
        QCOMPARE(k.freiheitsgrade, 1LL);
        QVERIFY(relativ(*k.proFreiheitsgrad, 0.3L) < 1e-12);
        QVERIFY(relativ(*k.wahrscheinlichkeit, std::erfc(std::sqrt(0.15L))) < 1e-12);
    }

    // With Δx alone on a line, σ = |a| Δx: the effective variance is the fit
    // weighted with 1/Δx², which does not depend on a, so a second round
    // confirms the first weighted one.
    void nurDx() {
        const Reihe x = {0, 1, 2, 3}, y = {0.1, 2.2, 3.8, 6.1}, dx = {0.1, 0.2, 0.1, 0.4};
        const UnsicherheitsFit f = anpassen(Modell::Gerade, {x, y, {}, dx});
        Reihe dy;
        for (double s : dx) dy.push_back(s * f.fit.KoeffA);
        const UnsicherheitsFit g = anpassen(Modell::Gerade, {x, y, dy, {}});
        QVERIFY(f.gewichtet);
        QVERIFY(relativ(f.fit.KoeffA, g.fit.KoeffA) < 1e-14);
        QVERIFY(relativ(f.fit.KoeffB, g.fit.KoeffB) < 1e-14);
        QVERIFY(relativ(f.chiQuadrat, g.chiQuadrat) < 1e-12);
    }

    // Without any Δ the fit is the plain least-squares fit on the kernel's
    // scale, with every σ = 1.
    void ohneUnsicherheiten() {
        TMessWerte m;
        m.X = {1, 2, 3, 4, 6};
        m.Y = {2.7, 7.1, 20.5, 54, 400};
        for (Modell modell : {Modell::Gerade, Modell::Potenz, Modell::Exponentiell,
                              Modell::Logarithmisch, Modell::Parabel}) {
            FitErgebnis alt;
            modellRechnen(modell, m, alt);
            const UnsicherheitsFit f = anpassen(modell, {m.X, m.Y, {}, {}});
            QVERIFY(!f.gewichtet);
            QVERIFY(relativ(f.fit.KoeffA, alt.KoeffA) < 1e-13);
            QVERIFY(relativ(f.fit.KoeffB, alt.KoeffB) < 1e-13);
            QVERIFY(relativ(f.fit.KoeffC, alt.KoeffC) < 1e-11);
        }
    }

    // Each way a fit can fail names its reason.
    void meldungen_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<int>("methode");
        QTest::addColumn<Reihe>("x");
        QTest::addColumn<Reihe>("y");
        QTest::addColumn<Reihe>("dy");
        QTest::addColumn<Reihe>("dx");
        QTest::addColumn<int>("grenze"); // steps and rounds allowed; 0: the defaults
        QTest::addColumn<QString>("soll");
        const int log = int(FitMethode::Logarithmen), direkt = int(FitMethode::Direkt);
        QTest::newRow("zu wenige Schritte")
            << 3 << direkt << danWoodX << danWoodY << Reihe{} << Reihe{} << 2
            << "Die direkte Anpassung in y konvergiert nicht: nach 2 Schritten ändern sich die "
               "Koeffizienten noch um mehr als 1e-12.";
        QTest::newRow("zu wenige Runden")
            << 4 << log << Reihe{0.5, 1.1, 1.9, 2.6} << Reihe{1.3, 1.9, 3.2, 4.9}
            << Reihe{0.1, 0.1, 0.2, 0.3} << Reihe{0.05, 0.05, 0.1, 0.1} << 2
            << "Die Methode der effektiven Varianz kommt nach 2 Runden nicht zur Ruhe.";
        QTest::newRow("Kurve waagerecht ohne Δy")
            << 1 << log << Reihe{1, 2, 3} << Reihe{4, 4, 4} << Reihe{} << Reihe{0.1, 0.1, 0.1} << 0
            << "Paar 1 hat keine Unsicherheit: ohne Δy zählt nur Δx, und die Kurve verläuft "
               "dort waagerecht.";
        QTest::newRow("Δy gleich 0")
            << 1 << log << Reihe{1, 2, 3} << Reihe{1, 2, 4} << Reihe{0.1, 0, 0.1} << Reihe{} << 0
            << "Paar 2: Δy muss eine positive endliche Zahl sein.";
        QTest::newRow("Δx negativ")
            << 1 << log << Reihe{1, 2, 3} << Reihe{1, 2, 4} << Reihe{} << Reihe{0.1, 0.1, -1} << 0
            << "Paar 3: Δx muss eine positive endliche Zahl sein.";
        QTest::newRow("Δy unendlich")
            << 6 << log << Reihe{1, 2, 3} << Reihe{1, 2, 4}
            << Reihe{std::numeric_limits<double>::infinity(), 1, 1} << Reihe{} << 0
            << "Paar 1: Δy muss eine positive endliche Zahl sein.";
        QTest::newRow("Δy zu kurz")
            << 1 << log << Reihe{1, 2, 3} << Reihe{1, 2, 4} << Reihe{0.1, 0.1} << Reihe{} << 0
            << "Die Reihen x, y, Δy und Δx sind verschieden lang.";
        QTest::newRow("y nicht positiv")
            << 4 << direkt << Reihe{1, 2, 3} << Reihe{1, -2, 4} << Reihe{} << Reihe{} << 0
            << "Für dieses Modell müssen alle y größer als 0 sein.";
        QTest::newRow("ein x") << 3 << direkt << Reihe{2, 2, 2} << Reihe{1, 2, 4} << Reihe{}
                               << Reihe{} << 0
                               << "Für dieses Modell sind mindestens 2 verschiedene x nötig.";
        // ln a = ln y - b ln x near -10^6: a is no double, and was printed 0.
        const Reihe milliarde = {1e9, 1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4, 1e9 + 5};
        const Reihe kaumSteigend = {2, 2.0002, 2.0004, 2.0006, 2.0008, 2.001};
        const Reihe winzigDy(6, 1e-6);
        QTest::newRow("a unter dem Zahlenbereich, auf Logarithmen")
            << 3 << log << milliarde << kaumSteigend << winzigDy << Reihe{} << 0
            << QString(unterlaufText);
        QTest::newRow("a unter dem Zahlenbereich, direkt")
            << 3 << direkt << milliarde << kaumSteigend << winzigDy << Reihe{} << 0
            << QString(unterlaufText);
        // χ² near 10^600 was printed INF.
        QTest::newRow("χ² über dem Zahlenbereich")
            << 1 << log << Reihe{1, 2, 3, 4} << Reihe{1, 3, 2, 5} << Reihe(4, 1e-300) << Reihe{}
            << 0
            << "χ² liegt über 1.8E+308: die Unsicherheiten sind für die Streuung der Werte um die "
               "Kurve viel zu klein.";
        QTest::newRow("χ² über dem Zahlenbereich, direkt")
            << 4 << direkt << Reihe{1, 2, 3, 4} << Reihe{1, 3, 2, 5} << Reihe(4, 1e-300) << Reihe{}
            << 0
            << "χ² liegt über 1.8E+308: die Unsicherheiten sind für die Streuung der Werte um die "
               "Kurve viel zu klein.";
        QTest::newRow("Parabel mit zwei x")
            << 6 << log << Reihe{1, 2, 1, 2} << Reihe{1, 2, 4, 3} << Reihe{1, 1, 1, 1} << Reihe{}
            << 0 << "Für dieses Modell sind mindestens 3 verschiedene x nötig.";
    }
    void meldungen() {
        QFETCH(int, modell);
        QFETCH(int, methode);
        QFETCH(Reihe, x);
        QFETCH(Reihe, y);
        QFETCH(Reihe, dy);
        QFETCH(Reihe, dx);
        QFETCH(int, grenze);
        QFETCH(QString, soll);
        FitOptionen o;
        o.methode = FitMethode(methode);
        if (grenze > 0) o.hoechstRunden = o.hoechstSchritte = grenze;
        QCOMPARE(meldung(*modellAusTag(modell), {x, y, dy, dx}, o), soll);
    }

    // A standard error below the smallest normal double keeps its digits:
    // y = 2x + 1 with Δy = 1e-318 gives σ(a) = Δy / √5, which a double holds
    // to five digits only.
    void winzigerStandardfehler() {
        const Reihe x = {1, 2, 3, 4}, y = {3, 5, 7, 9}, dy(4, 1e-318);
        const UnsicherheitsFit f = anpassen(Modell::Gerade, {x, y, dy, {}});
        const FitDetails d = unsicherheitsDetails(f, x, y, false);
        const long double soll = (long double)dy[0] / std::sqrt(5.0L);
        QVERIFY(d.koeffizienten[0].standardfehler);
        QCOMPARE(QString::fromStdString(fitDetailsZahl(*d.koeffizienten[0].standardfehler)),
                 QString::fromStdString(fitDetailsZahl(soll)));
        QCOMPARE(d.chiQuadrat[0].wert, std::optional<double>(0));
    }

    // A start where y = a x^b runs beyond the number range, and one where it
    // vanishes for every pair so that the Jacobian has no rank.
    void direktAmRand() {
        const FitDaten gross{danWoodX, danWoodY, {}, {}};
        const auto grund = [](const FitDaten& d, std::array<long double, 2> start) {
            try {
                direkterFit(Modell::Potenz, d, {FitMethode::Direkt}, start);
            } catch (const Datenfehler& f) {
                return QString::fromStdString(f.what());
            }
            return QString("keine Meldung");
        };
        QCOMPARE(grund(gross, {1e6, 0}),
                 "Die direkte Anpassung in y konvergiert nicht: ein Wert ist übergelaufen.");
        const Reihe x = {0.1, 0.2, 0.3}, y = {1, 2, 3};
        QCOMPARE(grund({x, y, {}, {}}, {1e6, 0}),
                 "Die direkte Anpassung in y konvergiert nicht: die Jacobi-Matrix ist singulär, "
                 "die Daten bestimmen die Koeffizienten nicht.");
    }

    // The report's line on how the fit was made.
    void verfahren_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<int>("methode");
        QTest::addColumn<bool>("mitDy");
        QTest::addColumn<bool>("mitDx");
        QTest::addColumn<QString>("soll");
        const int log = int(FitMethode::Logarithmen), direkt = int(FitMethode::Direkt);
        QTest::newRow("Gerade ohne Δ") << 1 << log << false << false << "";
        QTest::newRow("Parabel mit Δy") << 6 << log << true << false << "Methode: gewichtet mit Δy";
        QTest::newRow("Gerade direkt mit Δx")
            << 1 << direkt << false << true << "Methode: effektive Varianz mit Δx";
        QTest::newRow("Potenz ohne Δ") << 3 << log << false << false << "Methode: auf Logarithmen";
        QTest::newRow("Exponentiell mit Δy und Δx")
            << 4 << log << true << true
            << "Methode: auf Logarithmen, gewichtet mit Δy, effektive Varianz mit Δx";
        QTest::newRow("Exponentiell direkt ohne Δ")
            << 4 << direkt << false << false << "Methode: direkt in y (nichtlinear)";
        QTest::newRow("Logarithmisch direkt mit Δy und Δx")
            << 5 << direkt << true << true
            << "Methode: direkt in y (nichtlinear), gewichtet mit Δy, effektive Varianz mit Δx";
    }
    void verfahren() {
        QFETCH(int, modell);
        QFETCH(int, methode);
        QFETCH(bool, mitDy);
        QFETCH(bool, mitDx);
        QFETCH(QString, soll);
        const Reihe x = {1, 2, 3, 4}, y = {1.1, 3.9, 9.2, 15.8}, d = {0.1, 0.2, 0.3, 0.4};
        const std::span<const double> mit(d), ohne;
        const FitDaten daten{x, y, mitDy ? mit : ohne, mitDx ? mit : ohne};
        const UnsicherheitsFit f = anpassen(*modellAusTag(modell), daten, {FitMethode(methode)});
        QCOMPARE(QString::fromStdString(verfahrensZeile(f)), soll);
    }

    // P(χ² >= x) against values in 30 digits (mpmath) and closed forms.
    void chiQuadratWahrscheinlichkeit_data() {
        QTest::addColumn<double>("f");
        QTest::addColumn<double>("chi2");
        QTest::addColumn<double>("soll");
        QTest::newRow("f = 1, 95 %") << 1.0 << 3.841458820694124 << 0.050000000000000058397;
        QTest::newRow("f = 10, 95 %") << 10.0 << 18.307038053275146 << 0.050000000000000013496;
        QTest::newRow("f = 4, 95 %") << 4.0 << 9.487729036781154 << 0.050000000000000056816;
        QTest::newRow("f = 100, 95 %") << 100.0 << 124.34211340400407 << 0.050000000000000074007;
        QTest::newRow("f = 3, klein") << 3.0 << 0.5 << 0.91889141165467585936;
        QTest::newRow("f = 5, nahe f") << 5.0 << 4.999 << 0.41600224072060237308;
        QTest::newRow("f = 7, weit draußen") << 7.0 << 30.0 << 0.000094959725081341837597;
        QTest::newRow("f = 1, fast 0") << 1.0 << 1e-8 << 0.99992021154405269422;
        QTest::newRow("f = 2, winzig") << 2.0 << 1400.0 << 9.8596765437597708567e-305;
        QTest::newRow("f = 1, winzig") << 1.0 << 400.0 << 5.5072482372124673902e-89;
        QTest::newRow("f = 500, fast 1") << 500.0 << 300.0 << 0.99999999999994235434;
        QTest::newRow("f = 1e6") << 1e6 << 1e6 << 0.49981193680339449952;
        QTest::newRow("χ² = 0") << 3.0 << 0.0 << 1.0;
    }
    void chiQuadratWahrscheinlichkeit() {
        QFETCH(double, f);
        QFETCH(double, chi2);
        QFETCH(double, soll);
        const double q = ::chiQuadratWahrscheinlichkeit(chi2, f);
        QVERIFY2(relativ(q, soll) < 1e-13, qPrintable(voll(q)));
    }
    void chiQuadratGeschlossen() {
        for (double x : {0.01, 0.3, 1.0, 2.0, 2.9, 3.1, 7.5, 40.0, 200.0}) {
            // f = 2: e^(-x/2); f = 1: erfc(√(x/2)).
            QVERIFY(relativ(::chiQuadratWahrscheinlichkeit(x, 2), std::exp(-x / 2)) < 1e-14);
            QVERIFY(relativ(::chiQuadratWahrscheinlichkeit(x, 1), std::erfc(std::sqrt(x / 2))) <
                    1e-13);
        }
        QVERIFY(std::isnan(::chiQuadratWahrscheinlichkeit(1, 0)));
        QVERIFY(std::isnan(::chiQuadratWahrscheinlichkeit(-1, 3)));
    }
};

QTEST_GUILESS_MAIN(UnsicherheitenTest)
#include "unsicherheiten_test.moc"
