// SPDX-License-Identifier: GPL-3.0-or-later
// The Regression menu's method and scaling in the settings file: read back
// value by value, written without touching other lines, and shown by the
// menu of the next start.

#include "fensterfixture.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/einstellungen.h"

#include <QtTest>
#include <unistd.h>

Q_DECLARE_METATYPE(FitMethode)

namespace {

QAction* punkt(Fenster& w, const char* name) {
    return fensterTeil<QAction>(*w.f, name);
}

} // namespace

class FitwahlTest : public QObject {
    Q_OBJECT
private slots:
    // Read over the start values "nichtlinear" and scaled.
    void lesen_data() {
        QTest::addColumn<QString>("inhalt");
        QTest::addColumn<FitMethode>("methode");
        QTest::addColumn<bool>("skalieren");
        const FitMethode log = FitMethode::Logarithmen, direkt = FitMethode::Direkt;
        QTest::newRow("keine Datei") << "" << direkt << true;
        QTest::newRow("beide") << "[regression]\nmethode=log\nskalieren=0\n" << log << false;
        QTest::newRow("Schlüssel ohne Rücksicht auf Groß und Klein, Leerzeichen")
            << "[Regression]\r\n Methode = log \r\nSKALIEREN=0\r\n"
            << log << false;
        QTest::newRow("falsche Methode, gute Skalierung")
            << "[regression]\nmethode=quadratisch\nskalieren=0\n"
            << direkt << false;
        QTest::newRow("gute Methode, falsche Skalierung")
            << "[regression]\nmethode=log\nskalieren=ja\n"
            << log << true;
        QTest::newRow("Methode nicht in Kleinbuchstaben")
            << "[regression]\nmethode=LOG\nskalieren=\n"
            << direkt << true;
        QTest::newRow("anderer Abschnitt") << "[diagramm]\nmethode=log\nskalieren=0\n"
                                           << direkt << true;
    }
    void lesen() {
        QFETCH(QString, inhalt);
        QFETCH(FitMethode, methode);
        QFETCH(bool, skalieren);
        FitMethode m = FitMethode::Direkt;
        bool s = true;
        fitWahlAusIni(inhalt.toStdString(), m, s);
        QCOMPARE(m, methode);
        QCOMPARE(s, skalieren);
    }

    // Every pair of choices reads back as written; other lines stay, and
    // writing again replaces the lines instead of adding more.
    void rundgang() {
        const std::string vorher = "[diagramm]\nstil=bericht\n[zuletzt]\ndatei1=/a.kvp\n";
        for (const FitMethode methode : {FitMethode::Logarithmen, FitMethode::Direkt})
            for (const bool skalieren : {false, true}) {
                const std::string t = iniMitFitWahl(
                    iniMitFitWahl(vorher, FitMethode::Direkt, !skalieren), methode, skalieren);
                FitMethode m =
                    methode == FitMethode::Direkt ? FitMethode::Logarithmen : FitMethode::Direkt;
                bool s = !skalieren;
                fitWahlAusIni(t, m, s);
                QCOMPARE(m, methode);
                QCOMPARE(s, skalieren);
                QVERIFY(t.starts_with(vorher));
                QCOMPARE(QString::fromStdString(t).count("methode="), 1);
                QCOMPARE(QString::fromStdString(t).count("skalieren="), 1);
            }
    }

    // Chosen in the menu, kept for the next start, whose menu shows it.
    void naechsterStart() {
        Fenster w;
        QVERIFY(punkt(w, "MethodeLogarithmen")->isChecked());
        punkt(w, "MethodeDirekt")->trigger();
        punkt(w, "Skalieren")->trigger();
        QCOMPARE(w.s->fitMethode, FitMethode::Direkt);
        const std::string gemerkt = einstellungenLesen(w.s->einstellungsDatei);
        QCOMPARE(gemerkt, iniMitFitWahl("", FitMethode::Direkt, true));

        Fenster neu;
        neu.s->einstellungsDatei = w.s->einstellungsDatei;
        QVERIFY(!punkt(neu, "MethodeDirekt")->isChecked());
        neu.f->einstellungenLesen();
        QCOMPARE(neu.s->fitMethode, FitMethode::Direkt);
        QVERIFY(neu.s->unsicherheitenSkalieren);
        QVERIFY(punkt(neu, "MethodeDirekt")->isChecked());
        QVERIFY(!punkt(neu, "MethodeLogarithmen")->isChecked());
        QVERIFY(punkt(neu, "Skalieren")->isChecked());

        // Back to the default; the next start shows it again.
        punkt(neu, "MethodeLogarithmen")->trigger();
        punkt(neu, "Skalieren")->trigger();
        Fenster dritter;
        dritter.s->einstellungsDatei = w.s->einstellungsDatei;
        dritter.s->fitMethode = FitMethode::Direkt;
        dritter.f->einstellungenLesen();
        QCOMPARE(dritter.s->fitMethode, FitMethode::Logarithmen);
        QVERIFY(punkt(dritter, "MethodeLogarithmen")->isChecked());
        QVERIFY(!punkt(dritter, "Skalieren")->isChecked());
    }

    // A settings file that cannot be written is said; the choice holds for
    // this run all the same.
    void nichtSchreibbar() {
        Fenster w;
        w.s->einstellungsDatei = w.pfad("ordner").toStdString();
        QVERIFY(QDir().mkpath(w.pfad("ordner")));
        w.r.erwarteMeldung("nach tavek_conf.ini kann nicht geschrieben werden");
        punkt(w, "MethodeDirekt")->trigger();
        QCOMPARE(w.s->fitMethode, FitMethode::Direkt);
        QVERIFY(punkt(w, "MethodeDirekt")->isChecked());
    }

    // A settings "file" that is a link to a large data file is said once at
    // the start, neither read nor written: the start values hold, a choice
    // holds for the run, and the data file keeps every byte.
    void keineEinstellungsdatei() {
        Fenster w;
        QVERIFY(QDir().mkpath(w.pfad("kurvalo")));
        const std::string daten = w.pfad("messung.txt").toStdString();
        const std::string inhalt =
            "[regression]\nmethode=nichtlinear\n" + std::string(2 << 20, '7') + "\n";
        dateiErsetzen(daten, inhalt);
        QVERIFY(symlink(daten.c_str(), w.s->einstellungsDatei.c_str()) == 0);
        w.r.erwarteMeldung("ist mit 2,0 MB größer, als eine Einstellungsdatei sein kann (1,0 MB). "
                           "Kurvalo liest und ändert sie nicht und beginnt mit den Vorgaben.");
        w.f->einstellungenLesen();
        QCOMPARE(w.s->fitMethode, FitMethode::Logarithmen);
        w.r.erwarteMeldung("nach tavek_conf.ini kann nicht geschrieben werden (größer, als eine "
                           "Einstellungsdatei sein kann)");
        punkt(w, "MethodeDirekt")->trigger();
        QCOMPARE(w.s->fitMethode, FitMethode::Direkt);
        std::string danach;
        QVERIFY(dateiLesen(daten, danach));
        QVERIFY(danach == inhalt);
    }
};

QTEST_MAIN(FitwahlTest)
#include "fitwahl_test.moc"
