// SPDX-License-Identifier: GPL-3.0-or-later
// Steps over millions of pairs report how far they are and stop when the
// one who waits says so, leaving the pairs, the fit and the table as they were.

#include "kern/basis/fehler.h"
#include "kern/basis/fortschritt.h"
#include "kern/diagramm/berichtsstil.h"
#include "kern/diagramm/plotgeometrie.h"
#include "kern/diagramm/zeichnung.h"
#include "kern/regression/modelle.h"
#include "kern/regression/unsicherheitsfit.h"
#include "kern/tabelle/uebernahme.h"

#include <QtTest>
#include <cmath>
#include <thread>

namespace {

struct Gestoppt {};

// Pairs on a decimal grid (the exact path) or off any grid (the long double one).
TMessWerte paare(size_t n, bool aufRaster) {
    TMessWerte m;
    for (size_t i = 0; i < n; ++i) {
        const double x = aufRaster ? double(i % 10000) / 100 : std::sqrt(double(i) + 0.5);
        m.X.push_back(x);
        m.Y.push_back(aufRaster ? double((i * 7) % 1000) / 10 : std::sin(x) + x);
    }
    return m;
}

constexpr size_t viele = 3 * fortschrittsBlock + 17;

} // namespace

class FortschrittTest : public QObject {
    Q_OBJECT
private slots:
    // Sections nest, and a thread without a display reports nowhere.
    void abschnitte() {
        std::vector<double> gemeldet;
        {
            const Fortschrittsanzeige anzeige([&](double a) { gemeldet.push_back(a); });
            fortschritt(0.5);
            {
                const Fortschrittsabschnitt a(0.5, 1);
                fortschritt(0.5);
                const Fortschrittsabschnitt b(0, 0.5);
                fortschritt(1);
                std::thread([] { fortschritt(0.25); }).join();
            }
            fortschritt(1);
        }
        fortschritt(0.1);
        QCOMPARE(gemeldet, std::vector<double>({0.5, 0.75, 0.75, 1}));
    }

    // A pause tells every display of the thread once, also when pauses nest,
    // and the end of the last one; without a display it does nothing.
    void pausen() {
        std::vector<std::string> gesagt;
        { const Fortschrittspause ohneAnzeige; }
        {
            const Fortschrittsanzeige aussen([](double) {},
                                             [&](bool w) { gesagt.push_back(w ? "A+" : "A-"); });
            const Fortschrittsanzeige innen([](double) {},
                                            [&](bool w) { gesagt.push_back(w ? "I+" : "I-"); });
            {
                const Fortschrittspause p;
                const Fortschrittspause geschachtelt;
                std::thread([] { const Fortschrittspause andererFaden; }).join();
            }
            const Fortschrittspause nochmal;
        }
        QCOMPARE(gesagt,
                 std::vector<std::string>({"I+", "A+", "I-", "A-", "I+", "A+", "I-", "A-"}));
    }

    // The fits report a rising share up to the end, on both paths and for a
    // model fitted on logarithms.
    void fitsMelden_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<bool>("aufRaster");
        QTest::newRow("Parabel, exakt") << int(Modell::Parabel) << true;
        QTest::newRow("Parabel, long double") << int(Modell::Parabel) << false;
        QTest::newRow("Gerade, exakt") << int(Modell::Gerade) << true;
        QTest::newRow("Gerade, long double") << int(Modell::Gerade) << false;
        QTest::newRow("Potenz") << int(Modell::Potenz) << false;
    }
    void fitsMelden() {
        QFETCH(int, modell);
        QFETCH(bool, aufRaster);
        TMessWerte m = paare(viele, aufRaster);
        for (double& y : m.Y) y = std::fabs(y) + 1; // the power law needs y > 0
        for (double& x : m.X) x = std::fabs(x) + 1;
        std::vector<double> gemeldet;
        FitErgebnis fit;
        {
            const Fortschrittsanzeige anzeige([&](double a) { gemeldet.push_back(a); });
            modellRechnen(static_cast<Modell>(modell), m, fit);
        }
        QVERIFY(gemeldet.size() >= 3);
        QVERIFY(std::is_sorted(gemeldet.begin(), gemeldet.end()));
        QVERIFY(gemeldet.front() >= 0 && gemeldet.back() <= 1);
        QVERIFY2(gemeldet.back() > 0.6, qPrintable(QString::number(gemeldet.back())));
    }

    // The fits with uncertainties and the direct fits report a rising share
    // after every pass over the pairs, however few, and stop at any report:
    // their rounds and steps are many passes each.
    void unsicherheitsFitsMelden_data() {
        QTest::addColumn<int>("modell");
        QTest::addColumn<int>("methode");
        QTest::addColumn<bool>("mitDy");
        QTest::addColumn<bool>("mitDx");
        const int log = int(FitMethode::Logarithmen), direkt = int(FitMethode::Direkt);
        QTest::newRow("Gerade mit Δy") << int(Modell::Gerade) << log << true << false;
        QTest::newRow("Parabel mit Δy und Δx") << int(Modell::Parabel) << log << true << true;
        QTest::newRow("Potenz auf Logarithmen mit Δx")
            << int(Modell::Potenz) << log << false << true;
        QTest::newRow("Exponentiell direkt")
            << int(Modell::Exponentiell) << direkt << false << false;
        QTest::newRow("Exponentiell direkt mit Δy und Δx")
            << int(Modell::Exponentiell) << direkt << true << true;
    }
    void unsicherheitsFitsMelden() {
        QFETCH(int, modell);
        QFETCH(int, methode);
        QFETCH(bool, mitDy);
        QFETCH(bool, mitDx);
        const size_t n = 3000;
        std::vector<double> x, y, dy, dx;
        for (size_t i = 0; i < n; ++i) {
            x.push_back(1 + double(i) / 300);
            y.push_back(3 * std::pow(1.3, x.back()) * (1 + 0.01 * std::sin(double(i))));
            dy.push_back(0.01 * y.back());
            dx.push_back(0.02);
        }
        const std::vector<double> keine;
        const FitDaten d{x, y, mitDy ? dy : keine, mitDx ? dx : keine};
        const FitOptionen o{FitMethode(methode)};
        std::vector<double> gemeldet;
        {
            const Fortschrittsanzeige anzeige([&](double a) { gemeldet.push_back(a); });
            anpassen(Modell(modell), d, o);
        }
        QVERIFY(!gemeldet.empty());
        QVERIFY(std::is_sorted(gemeldet.begin(), gemeldet.end()));
        QVERIFY(gemeldet.front() >= 0 && gemeldet.back() < 1);
        for (size_t stopp : {size_t(0), gemeldet.size() / 2, gemeldet.size() - 1}) {
            size_t meldungen = 0;
            const Fortschrittsanzeige anzeige([&](double) {
                if (meldungen++ == stopp) throw Gestoppt{};
            });
            QVERIFY_THROWS_EXCEPTION(Gestoppt, anpassen(Modell(modell), d, o));
            QCOMPARE(meldungen, stopp + 1);
        }
    }

    // A stop during a fit leaves the fit and the pairs; one during a
    // take-over the pairs; one during a plot, in either style, throws before
    // anything is drawn.
    void stoppLaesstAlles() {
        for (const bool aufRaster : {true, false}) {
            TMessWerte m = paare(viele, aufRaster);
            const TMessWerte vorher = m;
            FitErgebnis fit{6, 1, 2, 3};
            {
                const Fortschrittsanzeige anzeige([](double) { throw Gestoppt{}; });
                QVERIFY_THROWS_EXCEPTION(Gestoppt, modellRechnen(Modell::Parabel, m, fit));
            }
            QCOMPARE(fit.KoeffA, 1.0);
            QCOMPARE(fit.KoeffC, 3.0);
            QCOMPARE(m.X, vorher.X);
            QCOMPARE(m.Y, vorher.Y);
        }

        TabellenTexte tabelle;
        tabelle.spalteSetzen(spalteX, paare(viele, true).X, 3);
        tabelle.spalteSetzen(spalteY, paare(viele, true).Y, 3);
        TMessWerte m = paare(3, true);
        {
            const Fortschrittsanzeige anzeige([](double) { throw Gestoppt{}; });
            QVERIFY_THROWS_EXCEPTION(Gestoppt, WerteAusTabelle(tabelle, m));
        }
        QCOMPARE(m.X.size(), size_t(3));
        QCOMPARE(WerteAusTabelle(tabelle, m).erfolgreich, true);
        QCOMPARE(m.X.size(), viele);

        const PlotGeometrie g = plotGeometrie(m, 557, 468, true, 1, 1);
        const Fortschrittsanzeige anzeige([](double) { throw Gestoppt{}; });
        QVERIFY_THROWS_EXCEPTION(Gestoppt, plotZeichnung(g, m, DiagrammEinstellungen{}, 557, 468));
        BerichtDaten daten;
        daten.x = &m.X;
        daten.y = &m.Y;
        const auto messen = [](std::string_view text, const SchriftInfo&, double) {
            return TextMass{6.0 * double(text.size()), 9, 3};
        };
        QVERIFY_THROWS_EXCEPTION(
            Gestoppt, berichtZeichnung(daten, DiagrammEinstellungen{}, 557, 468, messen));
    }
};

QTEST_GUILESS_MAIN(FortschrittTest)
#include "fortschritt_test.moc"
