// SPDX-License-Identifier: GPL-3.0-or-later
// The report style's settings in the settings file and the check of typed
// axis ranges, without a window.

#include "kern/basis/fehler.h"
#include "kern/dateien/diagrammeinstellungen.h"
#include "kern/dateien/einstellungen.h"

#include <QtTest>
#include <functional>

namespace {

// The report settings as one text, for comparing and for a readable failure.
QString berichtsfelder(const DiagrammEinstellungen& d) {
    const auto bereich = [](const AchsenBereich& b) {
        return b.fest ? QString("%1..%2").arg(b.von, 0, 'g', 17).arg(b.bis, 0, 'g', 17)
                      : QString("auto");
    };
    return QStringList{wahlVon(stilWahlen(), d.Stil).name,
                       QString::number(d.NullpunktEinschliessen),
                       bereich(d.XBereich),
                       bereich(d.YBereich),
                       QString::number(d.Dezimalkomma),
                       QString::fromStdString(d.Titel),
                       QString::number(d.Gitter),
                       QString::number(d.Legende),
                       wahlVon(legendenWahlen(), d.LegendenPosition).name,
                       wahlVon(symbolWahlen(), d.Symbol).name,
                       QString::number(d.SymbolGroesse, 'g', 17),
                       QString::number(d.KurvenBreite, 'g', 17),
                       QString::number(d.Band),
                       QString("%1x%2@%3").arg(d.Breite).arg(d.Hoehe).arg(d.Dpi)}
        .join(" | ");
}

DiagrammEinstellungen alleGeaendert() {
    DiagrammEinstellungen d;
    d.Stil = DiagrammStil::Bericht;
    d.NullpunktEinschliessen = true;
    d.XBereich = {true, 1000, 1020.5};
    d.YBereich = {true, -0.1, 1e-300};
    d.Dezimalkomma = true;
    d.Titel = "Höhe über NN; [gemessen] = GPS";
    d.Gitter = true;
    d.Legende = true;
    d.LegendenPosition = LegendenOrt::UntenRechts;
    d.Symbol = Symbolart::Kreuz;
    d.SymbolGroesse = 7.5;
    d.KurvenBreite = 0.1 + 0.2; // a value with 17 digits
    d.Band = true;
    d.Breite = 1200;
    d.Hoehe = 10000;
    d.Dpi = 300;
    return d;
}

} // namespace

class DiagrammEinstellungenTest : public QObject {
    Q_OBJECT
private slots:
    // Every report setting comes back as written, in a file that holds
    // other sections too, whose lines stay as they were.
    void rundreise() {
        const std::string alt = "[verzeichnisse]\r\njpg=/bilder/\r\n";
        const DiagrammEinstellungen d = alleGeaendert();
        const std::string neu = iniMitDiagramm(alt, d);
        QVERIFY(neu.starts_with(alt));
        QCOMPARE(iniWert(neu, "verzeichnisse", "jpg"), std::optional<std::string>("/bilder/"));
        DiagrammEinstellungen gelesen;
        diagrammAusIni(neu, gelesen);
        // All but the title: it belongs to the work, not to the machine.
        DiagrammEinstellungen ohneTitel = d;
        ohneTitel.Titel.clear();
        QCOMPARE(berichtsfelder(gelesen), berichtsfelder(ohneTitel));
        QVERIFY(!iniWert(neu, "diagramm", "titel"));
        // Written again unchanged, the file stays the same.
        QCOMPARE(iniMitDiagramm(neu, gelesen), neu);
        // Back to the start values: they are read back too, not left as they were.
        DiagrammEinstellungen zurueck;
        diagrammAusIni(iniMitDiagramm(neu, DiagrammEinstellungen{}), gelesen);
        QCOMPARE(berichtsfelder(gelesen), berichtsfelder(zurueck));
    }

    // A file from before the report style, or none, gives the start values;
    // a bad value falls back to the start value of its own setting only.
    void vorgabenUndSchlechteWerte_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("erwartet");
        using Aenderung = std::function<void(DiagrammEinstellungen&)>;
        const auto zeile = [](const char* name, const QString& datei, const Aenderung& aendern) {
            DiagrammEinstellungen e;
            if (aendern) aendern(e);
            QTest::newRow(name) << datei << berichtsfelder(e);
        };
        zeile("keine Datei", "", {});
        zeile("alte Datei", "[verzeichnisse]\njpg=/a/\n", {});
        zeile("Abschnitt leer", "[Diagramm]\n", {});
        zeile("Stil unbekannt", "[diagramm]\nstil=modern\n", {});
        // In the report style with one more line; the section's name in any case.
        const auto mit = [&](const char* name, const QString& zeilen, const Aenderung& aendern) {
            zeile(name, "[DIAGRAMM]\nStil=bericht\n" + zeilen, [&](DiagrammEinstellungen& e) {
                e.Stil = DiagrammStil::Bericht;
                if (aendern) aendern(e);
            });
        };
        mit("Stil allein", "", {});
        mit("Breite zu klein", "breite=99\n", {});
        mit("Breite zu groß", "breite=10001\n", {});
        mit("Breite nicht ganz", "breite=800.5\n", {});
        mit("Breite gültig, Höhe leer", "breite=800\nhoehe=\n", [](auto& e) { e.Breite = 800; });
        mit("Auflösung keine Zahl", "dpi=hoch\n", {});
        mit("Auflösung zu hoch", "dpi=1201\n", {});
        mit("Auflösung gültig", "dpi=72\n", [](auto& e) { e.Dpi = 72; });
        mit("Bereich verkehrt", "x_von=5\nx_bis=1\n", {});
        mit("Bereich ohne Ende", "y_von=5\n", {});
        mit("Bereich gültig", "y_von=-5\ny_bis= 5 \n", [](auto& e) { e.YBereich = {true, -5, 5}; });
        mit("Symbolgröße NaN", "symbol_groesse=nan\n", {});
        mit("Kurvenbreite zu groß", "kurven_breite=11\n", {});
        mit("Schalter unklar", "gitter=ja\nband=2\n", {});
        mit("Schalter an", "gitter=1\nlegende=1\n", [](auto& e) { e.Gitter = e.Legende = true; });
        mit("Legendenort unbekannt", "legende_ort=mitte\n", {});
        mit("Symbol", "symbol=dreieck\n", [](auto& e) { e.Symbol = Symbolart::Dreieck; });
        // An older version kept the title here: it is not read.
        mit("Titel bleibt beim Projekt", "titel=Fallversuch\n", {});
    }
    void vorgabenUndSchlechteWerte() {
        QFETCH(QString, datei);
        QFETCH(QString, erwartet);
        DiagrammEinstellungen d;
        diagrammAusIni(datei.toStdString(), d);
        QCOMPARE(berichtsfelder(d), erwartet);
    }

    // Both ends empty is the data's range; otherwise two finite numbers, the
    // first below the second, with a decimal point or comma.
    void achsenBereich_data() {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("ergebnis"); // the range, or the message
        QTest::newRow("beide leer") << " "
                                    << ""
                                    << "auto";
        QTest::newRow("Zahlen") << "1000"
                                << "1020"
                                << "1000..1020";
        QTest::newRow("Komma und Blanks") << " -0,5"
                                          << "1e3 "
                                          << "-0.5..1000";
        QTest::newRow("winzig") << "1e-300"
                                << "2e-300"
                                << "1e-300..2e-300";
        QTest::newRow("nur Anfang") << "1"
                                    << ""
                                    << "Geben Sie Anfang und Ende an, oder lassen Sie beide leer "
                                       "für den Bereich der Daten.";
        QTest::newRow("keine Zahl") << "1"
                                    << "zehn"
                                    << "\"zehn\" ist keine Zahl";
        QTest::newRow("unendlich") << "-inf"
                                   << "0"
                                   << "\"-inf\" ist keine Zahl";
        QTest::newRow("überläuft") << "0"
                                   << "2e308"
                                   << "\"2e308\" ist zu groß";
        QTest::newRow("verkehrt") << "2"
                                  << "1"
                                  << "Der Anfang muss kleiner als das Ende sein.";
        QTest::newRow("gleich") << "1,5"
                                << "1.5"
                                << "Der Anfang muss kleiner als das Ende sein.";
        QTest::newRow("Spanne unendlich") << "-1.7e308"
                                          << "1.7e308"
                                          << "Der Bereich ist zu groß.";
    }
    void achsenBereich() {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, ergebnis);
        QString gelesen;
        try {
            const AchsenBereich b = achsenBereichAus(von.toStdString(), bis.toStdString());
            gelesen = b.fest ? QString("%1..%2").arg(b.von).arg(b.bis) : "auto";
        } catch (const Datenfehler& f) {
            gelesen = QString::fromStdString(f.what());
        }
        QCOMPARE(gelesen, ergebnis);
    }

    // A new resolution keeps the picture's physical size: the pixels follow,
    // half a pixel rounded up, within the sides allowed.
    void seitenBeiDpi_data() {
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("hoehe");
        QTest::addColumn<int>("dpiAlt");
        QTest::addColumn<int>("dpiNeu");
        QTest::addColumn<int>("breiteNeu");
        QTest::addColumn<int>("hoeheNeu");
        QTest::newRow("96 auf 300") << 557 << 468 << 96 << 300 << 1741 << 1463;
        QTest::newRow("300 auf 96") << 1741 << 1463 << 300 << 96 << 557 << 468;
        QTest::newRow("96 auf 72") << 557 << 468 << 96 << 72 << 418 << 351;
        QTest::newRow("gleich") << 640 << 480 << 150 << 150 << 640 << 480;
        QTest::newRow("höchstens 10000") << 4000 << 500 << 96 << 1200 << 10000 << 6250;
        QTest::newRow("mindestens 100") << 120 << 130 << 300 << 72 << 100 << 100;
    }
    void seitenBeiDpi() {
        QFETCH(int, breite);
        QFETCH(int, hoehe);
        QFETCH(int, dpiAlt);
        QFETCH(int, dpiNeu);
        QFETCH(int, breiteNeu);
        QFETCH(int, hoeheNeu);
        const Seiten s = ::seitenBeiDpi({breite, hoehe}, dpiAlt, dpiNeu);
        QCOMPARE(s.breite, breiteNeu);
        QCOMPARE(s.hoehe, hoeheNeu);
    }
};

QTEST_GUILESS_MAIN(DiagrammEinstellungenTest)
#include "diagrammeinstellungen_test.moc"
