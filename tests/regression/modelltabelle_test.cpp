// SPDX-License-Identifier: GPL-3.0-or-later
// Every row of the model table through the same cases: which data grey it,
// the plain fit and its details on data on the model, the confidence band,
// the project file and the command line. A new model is tested by adding its
// row to `faelle`.

#include "kern/basis/fehler.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/messdatei.h"
#include "kern/dateien/projektdatei.h"
#include "kern/regression/fitdetails.h"
#include "kern/regression/konfidenzband.h"
#include "kern/regression/modelle.h"
#include "kern/regression/unsicherheitsfit.h"
#include "programmlauf.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {

using Reihe = std::vector<double>;

struct Fall {
    Modell modell;
    Reihe x, y;            // pairs exactly on the model
    const char* gleichung; // the equation field of their fit
    // Pairs outside the domain of the model's transforms, each greying it,
    // and what the command line says the model needs; none for a model
    // that takes every pair.
    std::vector<std::pair<double, double>> ausserhalb;
    const char* verlangt;
};

// One row per model of the table.
const std::vector<Fall>& faelle() {
    static const std::vector<Fall> f = {
        {Modell::Gerade, {1, 2, 3, 4}, {3, 5, 7, 9}, "y = 2 x + 1", {}, ""},
        {Modell::Ursprungsgerade, {1, 2, 3}, {2, 4, 6}, "y = 2 x", {}, ""},
        {Modell::Potenz,
         {1, 2, 4},
         {2, 16, 128},
         "y = 2 x ^ 3",
         {{0, 1}, {1, -1}},
         "x > 0 und y > 0"},
        {Modell::Exponentiell, {0, 1, 2, 3}, {3, 6, 12, 24}, "y = 3 * 2^x", {{1, 0}}, "y > 0"},
        {Modell::Logarithmisch,
         {1, 4, 16},
         {1, 5, 9},
         "y = 1 + 2.8854 * ln(x)",
         {{-1, 1}},
         "x > 0"},
        {Modell::Parabel, {0, 1, 2, 3}, {1, 2, 5, 10}, "y = 1 x² + 0x +1", {}, ""},
    };
    return f;
}

const Fall& fallVon(int tag) {
    const auto& f = faelle();
    const auto i =
        std::find_if(f.begin(), f.end(), [&](const Fall& c) { return modellTag(c.modell) == tag; });
    if (i == f.end()) throw std::logic_error("kein Fall für das Modell " + std::to_string(tag));
    return *i;
}

TMessWerte messWerte(const Reihe& x, const Reihe& y) {
    TMessWerte m;
    m.X = x;
    m.Y = y;
    return m;
}

} // namespace

class ModelltabelleTest : public QObject {
    Q_OBJECT

    // One row per model, named by its menu text.
    static void jedesModell() {
        QTest::addColumn<int>("tag");
        for (const ModellEintrag& e : modellTabelle())
            QTest::newRow(e.menueText) << modellTag(e.modell);
    }

private slots:
    void jedesModellHatEinenFall() {
        QCOMPARE(faelle().size(), modellTabelle().size());
        for (const ModellEintrag& e : modellTabelle()) {
            QCOMPARE(modellAusTag(modellTag(e.modell)), std::optional(e.modell));
            QCOMPARE(&modellEintrag(e.modell), &e);
            fallVon(modellTag(e.modell));
        }
        QVERIFY(!modellAusTag(0));
        QVERIFY(!modellAusTag(static_cast<int>(modellTabelle().size()) + 1));
    }

    // The data on the model allow it; each pair outside its domain greys it
    // and only the models whose transforms refuse that pair, and the fit with
    // uncertainties refuses it as the details do.
    void ausgegraut_data() { jedesModell(); }
    void ausgegraut() {
        QFETCH(int, tag);
        const Fall& f = fallVon(tag);
        const ModellFreigabe aufDemModell = modellFreigabe(f.x, f.y);
        QVERIFY(modellErlaubt(f.modell, aufDemModell));
        QCOMPARE(QString(f.verlangt).isEmpty(), f.ausserhalb.empty());
        for (const auto& [xa, ya] : f.ausserhalb) {
            Reihe x = f.x, y = f.y;
            x.push_back(xa);
            y.push_back(ya);
            const ModellFreigabe freigabe = modellFreigabe(x, y);
            QVERIFY(!modellErlaubt(f.modell, freigabe));
            for (const ModellEintrag& e : modellTabelle()) {
                const bool nimmt =
                    modellErlaubt(e.modell, aufDemModell) && e.x->erlaubt(xa) && e.y->erlaubt(ya);
                QCOMPARE(modellErlaubt(e.modell, freigabe), nimmt);
            }
            QVERIFY_THROWS_EXCEPTION(Datenfehler, anpassen(f.modell, {x, y, {}, {}}));
            FitErgebnis fit;
            TMessWerte m = messWerte(f.x, f.y);
            modellRechnen(f.modell, m, fit);
            fit.RegTyp = tag;
            QVERIFY_THROWS_EXCEPTION(Datenfehler, fitDetails(fit, x, y));
        }
    }

    // On pairs on the model: the equation, and details with residuals of 0,
    // R² of 1 and the model's number of coefficients.
    void details_data() { jedesModell(); }
    void details() {
        QFETCH(int, tag);
        const Fall& f = fallVon(tag);
        const ModellEintrag& e = modellEintrag(f.modell);
        TMessWerte m = messWerte(f.x, f.y);
        FitErgebnis fit;
        const double r = modellRechnen(f.modell, m, fit);
        fit.RegTyp = tag;
        QCOMPARE(modellTexte(f.modell, fit, r).gleichung, std::string(f.gleichung));
        const FitDetails d = fitDetails(fit, f.x, f.y);
        QCOMPARE(d.modell, f.modell);
        QCOMPARE(d.n, f.x.size());
        QCOMPARE(d.p, e.p());
        QCOMPARE(d.koeffizienten.size(), std::size_t(e.p()));
        QCOMPARE(d.gleichungsform, std::string(e.form));
        const double groesstesY =
            std::fabs(*std::max_element(f.y.begin(), f.y.end(), [](double a, double b) {
                return std::fabs(a) < std::fabs(b);
            }));
        for (const PaarDetails& p : d.paare) {
            QVERIFY2(std::fabs(p.residuum) <= 1e-12 * groesstesY, qPrintable(QString::number(p.x)));
            QVERIFY(std::fabs(p.angepasst - p.y) <= 1e-12 * groesstesY);
        }
        QCOMPARE(d.bestimmtheit.size(), std::size_t(2));
        QVERIFY(std::fabs(*d.bestimmtheit[1].wert - 1) < 1e-12);
    }

    // Off the model by a little, the band of the plain fit and of the fit
    // with Δy encloses the curve at every x of the data; outside the domain
    // of x there is none.
    void band_data() { jedesModell(); }
    void band() {
        QFETCH(int, tag);
        const Fall& f = fallVon(tag);
        const ModellEintrag& e = modellEintrag(f.modell);
        Reihe y = f.y;
        y[1] *= 1.01;
        TMessWerte m = messWerte(f.x, y);
        FitErgebnis fit;
        modellRechnen(f.modell, m, fit);
        fit.RegTyp = tag;
        const Reihe dy(f.x.size(), 0.01 * std::fabs(y[1]));
        const UnsicherheitsFit gewichtet = anpassen(f.modell, {f.x, y, dy, {}});
        const std::optional<Konfidenzband> baender[] = {konfidenzband(fit, f.x, y),
                                                        konfidenzband(gewichtet, true)};
        for (const std::optional<Konfidenzband>& b : baender) {
            QVERIFY(b);
            const FitErgebnis& k = b->fit;
            const KurvenKoeffizienten kk{k.KoeffA, k.KoeffB, k.KoeffC, std::exp(k.KoeffA),
                                         std::exp(k.KoeffB)};
            for (double x : f.x) {
                const auto grenzen = bandBei(*b, x);
                QVERIFY(grenzen);
                const double kurve = double(e.kurve(kk, x));
                QVERIFY2(grenzen->first < kurve && kurve < grenzen->second,
                         qPrintable(QString("x = %1: %2 .. %3 um %4")
                                        .arg(x)
                                        .arg(grenzen->first)
                                        .arg(grenzen->second)
                                        .arg(kurve)));
            }
            for (const auto& [xa, ya] : f.ausserhalb)
                if (!e.x->erlaubt(xa)) QVERIFY(!bandBei(*b, xa));
        }
    }

    // The project keeps the model's Tag; one beyond the table is refused.
    void projekt_data() { jedesModell(); }
    void projekt() {
        QFETCH(int, tag);
        const Fall& f = fallVon(tag);
        Projekt p;
        p.diagramm.Schrift = {"DejaVu Sans", 8};
        p.X = f.x;
        p.Y = f.y;
        p.modell = tag;
        QCOMPARE(projektLesen(projektText(p)).projekt.modell, std::optional(tag));
        p.modell = static_cast<int>(modellTabelle().size()) + 1;
        QVERIFY_THROWS_EXCEPTION(Datenfehler, projektLesen(projektText(p)));
    }

    // The program fits the model from a file and from a project, names a
    // Tag beyond the table as an error, and refuses data outside the domain
    // with what the model needs.
    void kommandozeile_data() { jedesModell(); }
    void kommandozeile() {
        QFETCH(int, tag);
        const Fall& f = fallVon(tag);
        const ModellEintrag& e = modellEintrag(f.modell);
        QTemporaryDir ordner;
        QVERIFY(ordner.isValid());
        const QString n = QString::number(tag);
        dateiErsetzen(ordner.filePath("daten.mew").toStdString(),
                      messdateiBytes(messWerte(f.x, f.y)));
        Lauf l = kurvalo({"--modell", n, "daten.mew"}, ordner.path());
        QCOMPARE(l.fehler, QString());
        QCOMPARE(l.status, 0);
        QVERIFY2(l.aus.startsWith(QString(f.gleichung) + "\n"), qPrintable(l.aus));

        l = kurvalo({"--modell", n, "--projekt", "fall.kvp", "daten.mew"}, ordner.path());
        QCOMPARE(l.status, 0);
        l = kurvalo({"--bild", "aus.png", "fall.kvp"}, ordner.path());
        QCOMPARE(l.fehler, QString());
        QVERIFY2(l.aus.startsWith(QString(f.gleichung) + "\n"), qPrintable(l.aus));

        const QString jenseits = QString::number(modellTabelle().size() + 1);
        l = kurvalo({"--modell", jenseits, "daten.mew"}, ordner.path());
        QCOMPARE(l.status, 2);
        QVERIFY(
            l.fehler.startsWith(QString("kurvalo: --modell %1: erwartet eine Zahl von 1 bis %2.\n")
                                    .arg(jenseits, QString::number(modellTabelle().size()))));

        for (const auto& [xa, ya] : f.ausserhalb) {
            TMessWerte m = messWerte(f.x, f.y);
            m.X.push_back(xa);
            m.Y.push_back(ya);
            dateiErsetzen(ordner.filePath("ausserhalb.mew").toStdString(), messdateiBytes(m));
            l = kurvalo({"--modell", n, "ausserhalb.mew"}, ordner.path());
            QCOMPARE(l.status, 1);
            QCOMPARE(l.fehler, QString("Regression: Das Modell %1 (%2) verlangt %3 in allen "
                                       "Paaren.\n")
                                   .arg(n, e.menueText, f.verlangt));
        }
    }
};

QTEST_GUILESS_MAIN(ModelltabelleTest)
#include "modelltabelle_test.moc"
