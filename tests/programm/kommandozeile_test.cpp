// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: what the arguments mean, the runs of the real program
// without any screen (its outputs and exit statuses), the same picture as
// the window's, and a file named at the start opened by its menu command.

#include "bild/bildformate.h"
#include "bild/diagrammmalen.h"
#include "fensterfixture.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/einstellungen.h"
#include "kern/dateien/messdatei.h"
#include "kern/dateien/projektdatei.h"
#include "kern/regression/fitdetailstext.h"
#include "kern/regression/modelle.h"
#include "kommandozeile/kommandozeile.h"
#include "programmlauf.h"
#include "sitzung/eingabearten.h"

#include <QProcess>

#include <QtTest>
#include <cmath>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro of its own, Clang through __has_feature. The
// second test is nested because a preprocessor without __has_feature could not parse the call in
// the same condition. speicherReichtNicht() skips itself when the macro is set.
#define KURVALO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KURVALO_ASAN 1
#endif
#endif

namespace {

// The line that follows the message on the error output after wrong usage. The missing font in
// laeufe_data() also ends with status 2 but comes without this line.
const QString hilfe = "Aufruf: kurvalo --help zeigt, was möglich ist.\n";

// The models' Tags run from 1 to the number of rows of the model table.
const QString modellZahl = QString::number(modellTabelle().size());
// The first number above the valid range. Taken from the table, it stays invalid when a model is
// added, which a fixed number would not.
const QString nachDemLetzten = QString::number(modellTabelle().size() + 1);

// A project of the pairs (1, 2) and (3, 4) as the table shows them after a load.
Projekt beispielProjekt() {
    Projekt p;
    // Each cell holds its text and its value, and column 0 is x, column 1 is y. X and Y below
    // repeat the same numbers as the pairs taken over, so the two must be changed together.
    p.tabelle[0] = {{"1.000", 1.0}, {"3.000", 3.0}};
    p.tabelle[1] = {{"2.000", 2.0}, {"4.000", 4.0}};
    p.X = {1, 3};
    p.Y = {2, 4};
    p.diagramm.Schrift = {"DejaVu Sans", 8};
    return p;
}

void messdatei(const QString& pfad, std::initializer_list<std::pair<double, double>> paare) {
    TMessWerte m;
    for (const auto& [x, y] : paare) {
        m.X.push_back(x);
        m.Y.push_back(y);
    }
    // The bytes come from the program's own writer, so the samples follow its format. An empty
    // list gives a file without pairs, and a NAN is passed on as it is; laeufe() uses both for its
    // failing runs.
    dateiErsetzen(pfad.toStdString(), messdateiBytes(m));
}

} // namespace

// Tests the command line at three depths: the parser alone through aufrufLesen(), the real program
// started by kurvalo() in a temporary directory, and the window's commands for the same files and
// pictures. Most tests are pairs, where the _data slot fills the rows and the slot of the same
// name fetches one row per call. The runs are judged by error text, output, exit status and the
// files they leave, and where the window can do the same job its result is the reference.
class KommandozeileTest : public QObject {
    Q_OBJECT
private slots:
    void aufrufLesen_data() {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("fehler");
        using A = Aufruf::Art;
        // The kind is stored as an int, so the enum need not be known to Qt's meta types. A row
        // without a fourth argument expects an empty error text, and aufrufLesen() compares that
        // too.
        auto zeile = [](const char* name, QStringList a, A art, QString fehler = {}) {
            QTest::newRow(name) << a << int(art) << fehler;
        };
        zeile("nichts: das Fenster", {}, A::Fenster);
        zeile("eine Messdatei: das Fenster", {"m.mew"}, A::Fenster);
        zeile("eine Casio-Datei, Endung groß", {"L.CAT"}, A::Fenster);
        zeile("Hilfe", {"--help"}, A::Hilfe);
        // Help wins over the rest of the line: without -h this call would lack its file with the
        // measured values.
        zeile("Hilfe kurz, mit anderem", {"--bild", "a.png", "-h"}, A::Hilfe);
        zeile("Modell und Bild", {"--modell", "2", "--bild", "a.png", "m.mew"}, A::Stapel);
        zeile("Datei vor den Optionen", {"m.mew", "--modell=6"}, A::Stapel);
        zeile("nur das Bild", {"--bild", "A.JPEG", "m.mew"}, A::Stapel);
        // Covers accepted forms that are easy to break: an empty caption, a negative step, a step
        // with an exponent, and colours with and without the leading # and in mixed case.
        zeile("alle Diagrammoptionen",
              {"--bild", "a.svg", "--x-beschriftung", "Zeit / s", "--y-beschriftung", "",
               "--x-schritt", "-0.5", "--y-schritt", "1e3", "--schrift", "DejaVu Serif",
               "--schriftgroesse", "12", "--farbe-punkte", "#ff0000", "--farbe-kurve", "00Aa00",
               "m.cat"},
              A::Stapel);
        // This row and the one after the last model test both ends of the range from just outside,
        // 0 and n + 1.
        zeile("Modell 0", {"--modell", "0", "m.mew"}, A::Falsch,
              "--modell 0: erwartet eine Zahl von 1 bis " + modellZahl + ".");
        zeile("Modell nach dem letzten", {"--modell", nachDemLetzten, "m.mew"}, A::Falsch,
              "--modell " + nachDemLetzten + ": erwartet eine Zahl von 1 bis " + modellZahl + ".");
        zeile("Methode falsch", {"--modell", "3", "--methode", "direkt", "m.mew"}, A::Falsch,
              "--methode direkt: erwartet log oder nichtlinear.");
        zeile("Methode ohne Modell", {"--bild", "a.png", "--methode", "log", "m.mew"}, A::Falsch,
              "--methode gilt nur zusammen mit --modell.");
        zeile("Skalieren ohne Modell", {"--bild", "a.png", "--skalieren", "m.mew"}, A::Falsch,
              "--skalieren gilt nur zusammen mit --modell.");
        zeile("Methode und Skalieren",
              {"--modell", "3", "--methode", "nichtlinear", "--skalieren", "m.mew"}, A::Stapel);
        zeile("Modell keine Zahl", {"--modell", "zwei", "m.mew"}, A::Falsch,
              "--modell zwei: erwartet eine Zahl von 1 bis " + modellZahl + ".");
        zeile("Wert fehlt", {"m.mew", "--modell"}, A::Falsch, "Nach --modell fehlt der Wert.");
        zeile("unbekannte Option", {"--farbe", "rot", "m.mew"}, A::Falsch,
              "Unbekannte Option: --farbe");
        zeile("unbekannte kurze Option", {"-x", "m.mew"}, A::Falsch, "Unbekannte Option: -x");
        zeile("zwei Dateien", {"--modell", "1", "a.mew", "b.mew"}, A::Falsch,
              "Nur eine Datei, bitte: a.mew b.mew");
        zeile("keine Datei", {"--modell", "1"}, A::Falsch,
              "Es fehlt die Datei mit den Messwerten.");
        zeile("unbekannte Dateiart", {"werte.xls"}, A::Falsch,
              "werte.xls: unbekannte Dateiart; erwartet .mew, .cat, .csv, .txt, .tsv, .dat oder "
              ".kvp");
        // Without --modell, --bild or --projekt the call would open the window, where the option
        // has no effect to offer, so it is refused instead of being ignored.
        zeile("Spalten ohne Lauf", {"--spalten", "1,3", "m.csv"}, A::Falsch,
              "--spalten gilt nur zusammen mit --modell, --bild oder --projekt.");
        zeile("Spalten falsch", {"--modell", "1", "--spalten", "0,3", "m.csv"}, A::Falsch,
              "--spalten 0,3: erwartet zwei Spaltennummern X,Y ab 1, etwa 1,3, dahinter "
              "wahlweise die Spalten von Δy und Δx.");
        zeile("Spalten mit Δy und Δx", {"--modell", "1", "--spalten", "1,2,3,4", "m.csv"},
              A::Stapel);
        zeile("fünf Spalten", {"--modell", "1", "--spalten", "1,2,3,4,5", "m.csv"}, A::Falsch,
              "--spalten 1,2,3,4,5: erwartet zwei Spaltennummern X,Y ab 1, etwa 1,3, dahinter "
              "wahlweise die Spalten von Δy und Δx.");
        zeile("unbekanntes Bildformat", {"--bild", "a.gif", "m.mew"}, A::Falsch,
              "--bild a.gif: unbekanntes Bildformat; erwartet .png, .svg, .pdf, .jpg oder .bmp");
        zeile("Bild ohne Endung", {"--bild", "bild", "m.mew"}, A::Falsch,
              "--bild bild: unbekanntes Bildformat; erwartet .png, .svg, .pdf, .jpg oder .bmp");
        // The hexadecimal escape ends at the bracket, since [ is no hexadecimal digit; the caption
        // therefore contains the single character 0x1B followed by plain text. The message names
        // the option but does not repeat the value, so the control character does not reach the
        // terminal.
        zeile("Beschriftung mit Steuerzeichen",
              {"--bild", "a.svg", "--y-beschriftung", "Kraft\x1b[31m F", "m.mew"}, A::Falsch,
              "--y-beschriftung: ein Steuerzeichen (Zeilenumbruch, Tabulator, Escape …) ist in "
              "einer Beschriftung nicht erlaubt.");
        zeile("Beschriftung mit U+FFFF",
              {"--bild", "a.svg", "--x-beschriftung", QString::fromUtf8("Weg\uFFFF in m"), "m.mew"},
              A::Falsch,
              "--x-beschriftung: U+FFFE, U+FFFF und einzelne Surrogate sind keine Zeichen und in "
              "einer Beschriftung nicht erlaubt.");
        // A step takes the point as its decimal separator and refuses the comma. The ranges are
        // more lenient: the row with all report options below passes "-0,5:1e3".
        zeile("Schritt mit Komma", {"--bild", "a.png", "--x-schritt", "0,5", "m.mew"}, A::Falsch,
              "--x-schritt 0,5: keine Zahl (der Dezimaltrenner ist der Punkt).");
        zeile("Schritt leer", {"--bild", "a.png", "--y-schritt", "", "m.mew"}, A::Falsch,
              "--y-schritt : keine Zahl (der Dezimaltrenner ist der Punkt).");
        zeile("Farbe zu kurz", {"--bild", "a.png", "--farbe-kurve", "fff", "m.mew"}, A::Falsch,
              "--farbe-kurve fff: erwartet eine Farbe RRGGBB in Hexadezimalziffern, etwa 008000.");
        zeile("Schriftgröße 0", {"--bild", "a.png", "--schriftgroesse", "0", "m.mew"}, A::Falsch,
              "--schriftgroesse 0: erwartet Punkte von 1 bis 100.");
        zeile("Diagrammoption ohne Bild", {"--modell", "1", "--x-schritt", "2", "m.mew"}, A::Falsch,
              "--x-schritt gilt nur zusammen mit --bild.");
        // No --bild and no --modell are given, so this would otherwise be a call for the window.
        // The diagram option alone makes it wrong.
        zeile("Diagrammoption im Fenster", {"--farbe-punkte", "000000", "m.mew"}, A::Falsch,
              "--farbe-punkte gilt nur zusammen mit --bild.");
        zeile("ein Projekt: das Fenster", {"fall.KVP"}, A::Fenster);
        zeile("Projekt zeichnen", {"--bild", "a.pdf", "fall.kvp"}, A::Stapel);
        zeile("Projekt schreiben", {"--projekt", "aus.kvp", "--x-schritt", "2", "m.csv"},
              A::Stapel);
        zeile("Projekt ohne Endung", {"--projekt", "aus", "m.csv"}, A::Falsch,
              "--projekt aus: erwartet einen Dateinamen mit der Endung .kvp.");
        zeile("alle Berichtsoptionen",
              {"--modell",    "1",           "--bild",      "a.pdf",
               "--stil",      "bericht",     "--x-bereich", "1000:1020",
               "--y-bereich", "-0,5:1e3",    "--nullpunkt", "--dezimalkomma",
               "--titel",     "Fallversuch", "--gitter",    "--legende",
               "--symbol",    "dreieck",     "--band",      "--groesse",
               "1200x900",    "--dpi",       "300",         "m.mew"},
              A::Stapel);
        zeile("Band ohne Modell", {"--bild", "a.png", "--stil", "bericht", "--band", "m.mew"},
              A::Falsch, "--band gilt nur zusammen mit --modell.");
        // --dpi is the one option among those for size and resolution that the classic style
        // accepts too; --groesse and --legende are refused in the rows below.
        zeile("Auflösung im klassischen Stil", {"--bild", "a.png", "--dpi", "72", "m.mew"},
              A::Stapel);
        zeile("Stil unbekannt", {"--bild", "a.png", "--stil", "modern", "m.mew"}, A::Falsch,
              "--stil modern: erwartet klassisch oder bericht.");
        zeile("Stil ohne Bild", {"--stil", "bericht", "m.mew"}, A::Falsch,
              "--stil gilt nur zusammen mit --bild.");
        zeile("Schalter ohne Bild", {"--modell", "1", "--gitter", "m.mew"}, A::Falsch,
              "--gitter gilt nur zusammen mit --bild.");
        zeile("Berichtsoption im klassischen Stil", {"--bild", "a.png", "--legende", "m.mew"},
              A::Falsch, "--legende gilt nur zusammen mit --stil bericht.");
        zeile("Größe im klassischen Stil",
              {"--bild", "a.png", "--stil", "klassisch", "--groesse", "800x600", "m.mew"},
              A::Falsch, "--groesse gilt nur zusammen mit --stil bericht.");
        // Puts a single option with its value into a call that is valid otherwise, with the report
        // style already chosen. The message can then come just from the value, not from a missing
        // --bild or --stil.
        const auto bericht = [&](const char* name, const char* option, const char* wert,
                                 const QString& fehler) {
            zeile(name, {"--bild", "a.png", "--stil", "bericht", option, wert, "m.mew"}, A::Falsch,
                  fehler);
        };
        bericht("Bereich verkehrt", "--x-bereich", "5:1",
                "--x-bereich 5:1: Der Anfang muss kleiner als das Ende sein.");
        bericht("Bereich gleich", "--y-bereich", "2:2",
                "--y-bereich 2:2: Der Anfang muss kleiner als das Ende sein.");
        bericht("Bereich ohne Doppelpunkt", "--x-bereich", "10",
                "--x-bereich 10: erwartet VON:BIS, etwa 0:10.");
        // The option's value is a lone colon, and the message adds its own colon after the value,
        // which gives the two in a row.
        bericht("Bereich leer", "--x-bereich", ":", "--x-bereich :: erwartet VON:BIS, etwa 0:10.");
        bericht("Bereich ohne Ende", "--y-bereich", "0:",
                "--y-bereich 0:: Geben Sie Anfang und Ende an, oder lassen Sie beide leer für "
                "den Bereich der Daten.");
        bericht("Bereich keine Zahl", "--x-bereich", "a:b",
                "--x-bereich a:b: \"a\" ist keine Zahl");
        bericht("Bereich unendlich", "--x-bereich", "0:1e999",
                "--x-bereich 0:1e999: \"1e999\" ist zu groß");
        // Each end fits into a double, but the width does not: 1e308 - (-1e308) = 2e308 lies above
        // the largest double of about 1.8e308 and would be infinite.
        bericht("Bereich zu weit", "--x-bereich", "-1e308:1e308",
                "--x-bereich -1e308:1e308: Der Bereich ist zu groß.");
        bericht("Titel mit Zeilenumbruch", "--titel", "Fall\nversuch",
                "--titel: ein Steuerzeichen (Zeilenumbruch, Tabulator, Escape …) ist im Titel "
                "nicht erlaubt.");
        for (const auto& [name, titel] : {std::pair{"Titel mit U+FFFE", "Fall\uFFFEversuch"},
                                          {"Titel mit U+FFFF", "Fall\uFFFFversuch"}})
            bericht(name, "--titel", titel,
                    "--titel: U+FFFE, U+FFFF und einzelne Surrogate sind keine Zeichen und im "
                    "Titel nicht erlaubt.");
        bericht(
            "Symbol unbekannt", "--symbol", "stern",
            "--symbol stern: erwartet kreis, kreis_gefuellt (auch punkt), quadrat, dreieck oder "
            "kreuz.");
        // 99 and 10001 lie one step outside the range of 100 to 10000, once as width and once as
        // height. The others lack the height with or without the x, lack the width, or carry a
        // sign.
        for (const char* groesse : {"99x500", "500x10001", "800", "800x", "x600", "-800x600"})
            bericht(qPrintable(QString("Größe %1").arg(groesse)), "--groesse", groesse,
                    QString("--groesse %1: erwartet BREITExHOEHE in Pixeln, jede Seite von 100 "
                            "bis 10000, etwa 1200x900.")
                        .arg(groesse));
        // 71 and 1201 lie one step outside the limits of 72 and 1200; 300.5 is inside them but not
        // whole.
        for (const char* dpi : {"71", "1201", "300.5", "viel"})
            bericht(qPrintable(QString("Auflösung %1").arg(dpi)), "--dpi", dpi,
                    QString("--dpi %1: erwartet eine ganze Zahl von 72 bis 1200.").arg(dpi));
    }
    void aufrufLesen() {
        QFETCH(QStringList, argumente);
        QFETCH(int, art);
        QFETCH(QString, fehler);
        // The leading :: is needed because this slot has the same name as the function under test
        // and would hide it. The list starts with the program's name, as the arguments of a
        // process do.
        const Aufruf a = ::aufrufLesen(QStringList{"kurvalo"} + argumente);
        // Compared before the kind, so a call refused by mistake shows its message in the test log
        // and not just two differing numbers.
        QCOMPARE(a.fehler, fehler);
        QCOMPARE(int(a.art), art);
    }

    void unsicherheitsSpalten() {
        const Aufruf a = ::aufrufLesen({"kurvalo", "--modell", "1", "--spalten", "1,2,3", "m.csv"});
        // Columns are counted from 1 on the command line and stored from 0: the third number of
        // "1,2,3" is column 3 and is kept as 2. The fourth, for Δx, was not given and stays empty.
        QCOMPARE(a.dySpalte, std::optional<size_t>(2));
        QVERIFY(!a.dxSpalte);
        // Just two numbers leave both uncertainties unset, and the order 2,1 is accepted, since x
        // need not stand to the left of y.
        const Aufruf b = ::aufrufLesen({"kurvalo", "--modell", "1", "--spalten", "2,1", "m.csv"});
        QVERIFY(!b.dySpalte && !b.dxSpalte);
    }

    // What the options set, with the start values for the rest.
    void optionenWerte() {
        const Aufruf a =
            ::aufrufLesen({"kurvalo", "--modell", "6", "--bild", "a.svg", "--x-beschriftung",
                           "Zeit / s", "--y-schritt", "1e3", "--farbe-punkte", "#ff0000",
                           "--farbe-kurve", "00Aa00", "--schrift", "DejaVu Serif", "m.CAT"});
        QCOMPARE(a.eingabe, QString("m.CAT"));
        QCOMPARE(a.bild, QString("a.svg"));
        QCOMPARE(a.modell, 6);
        QCOMPARE(a.xBeschriftung, std::optional<std::string>("Zeit / s"));
        // Options that were not given stay empty and do not take a default here. The run can thus
        // tell a given value from a missing one and leave the other settings alone.
        QVERIFY(!a.yBeschriftung && !a.xSchritt && !a.schriftGroesse);
        QCOMPARE(a.ySchritt, std::optional<double>(1000));
        QCOMPARE(a.farbePunkte, std::optional<Farbe>(rgb(255, 0, 0)));
        QCOMPARE(a.farbeKurve, std::optional<Farbe>(rgb(0, 0xAA, 0)));
        QCOMPARE(a.schrift, std::optional<std::string>("DejaVu Serif"));
    }

    // The report style's options: each sets its value; the others keep
    // theirs.
    void berichtsoptionenWerte() {
        // The size is written here with the sign × where other rows use the letter x; both must
        // give 1200 by 900. The y range mixes a decimal comma and an exponent and must give -0.5
        // to 1000.
        const Aufruf a =
            ::aufrufLesen({"kurvalo",     "--bild",    "a.svg",       "--stil",   "bericht",
                           "--x-bereich", "1000:1020", "--y-bereich", "-0,5:1e3", "--dezimalkomma",
                           "--titel",     "Fall",      "--legende",   "--symbol", "punkt",
                           "--groesse",   "1200×900",  "--dpi",       "300",      "m.mew"});
        QCOMPARE(a.fehler, QString());
        QCOMPARE(a.stil, std::optional(DiagrammStil::Bericht));
        QVERIFY(a.xBereich && a.xBereich->fest);
        QCOMPARE(a.xBereich->von, 1000.0);
        QCOMPARE(a.xBereich->bis, 1020.0);
        QCOMPARE(a.yBereich->von, -0.5);
        QCOMPARE(a.yBereich->bis, 1000.0);
        QVERIFY(a.dezimalkomma && a.legende);
        QVERIFY(!a.nullpunkt && !a.gitter && !a.band);
        QCOMPARE(a.titel, std::optional<std::string>("Fall"));
        // "punkt" is a second name for kreis_gefuellt, so both lead to the same symbol.
        QCOMPARE(a.symbol, std::optional(Symbolart::KreisGefuellt));
        QCOMPARE(a.groesse, std::optional(std::pair(1200, 900)));
        QCOMPARE(a.dpi, std::optional(300));
    }

    // Runs of the real program: each kind of bad input ends with its message
    // and status 1 and writes no picture; wrong usage ends with status 2.
    void laeufe_data() {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("aus");
        QTest::addColumn<QString>("fehler");
        QTest::addColumn<bool>("bild"); // aus.* was written
        // The report for the pairs (0, 0), (2.5, 5) and (10, 20), which lie exactly on y = 2x:
        // slope 2, intercept 0 and correlation 1. Rows that reach the same pairs by another file
        // format share this text.
        const QString gerade = "y = 2 x + 0\nLineare Regression\n" + QString(40, '-') +
                               "\ny = ax + b\n" + QString(40, '-') + "\na = 2\nb = 0\n" +
                               QString(40, '-') + "\nr = 1\n";
        const QString datenfehler = "Datenfehler: Sie haben entweder keine Werte eingegeben oder "
                                    "die Anzahl der x- und y-Werte ist unterschiedlich\n";
        auto zeile = [](const char* name, QStringList a, int status, QString aus, QString fehler,
                        bool bild) { QTest::newRow(name) << a << status << aus << fehler << bild; };
        zeile("Gerade mit PNG", {"--modell", "1", "--bild", "aus.png", "gerade.mew"}, 0, gerade, "",
              true);
        zeile("Gerade ohne Bild", {"--modell", "1", "gerade.mew"}, 0, gerade, "", false);
        zeile("Import, nur das Bild als PDF", {"--bild", "aus.pdf", "listen.cat"}, 0, "", "", true);
        zeile("Gerade mit SVG", {"gerade.mew", "--modell", "1", "--bild", "aus.svg"}, 0, gerade, "",
              true);
        zeile("JPEG", {"--bild", "aus.jpg", "gerade.mew"}, 0, "", "", true);
        // Columns 1 and 3 of messung.csv give the same three pairs as gerade.mew. The NaN in its
        // third line stands in column 2, which is not read, so no line is skipped and nothing is
        // reported.
        zeile("CSV, Spalten 1 und 3", {"--modell", "1", "--spalten", "1,3", "messung.csv"}, 0,
              gerade, "", false);
        zeile("CSV, übersprungene Zeile ist kein Fehler", {"--modell", "1", "messung.csv"}, 0,
              "y = 1 x + 0\nLineare Regression\n" + QString(40, '-') + "\ny = ax + b\n" +
                  QString(40, '-') + "\na = 1\nb = 0\n" + QString(40, '-') + "\nr = 1\n",
              "Import Text/CSV: 1 Zeilen ohne Zahlenpaar wurden übersprungen, zuerst Zeile 3: "
              "2,5;NaN;5\n",
              false);
        // The expected details are made by the program's own functions from the same fit and
        // pairs. The row therefore proves that the run prints this text after the report and a
        // blank line, not that the figures in it are right; methodeNichtlinear() compares figures.
        zeile("Gerade mit Details", {"--modell", "1", "--details", "gerade.mew"}, 0,
              gerade + "\n" +
                  QString::fromStdString(fitDetailsText(
                      fitDetails(FitErgebnis{1, 2, 0, 0}, {0, 2.5, 10}, {0, 5, 20}))),
              "", false);
        zeile("Details ohne Modell", {"--details", "--bild", "aus.png", "gerade.mew"}, 2, "",
              "kurvalo: --details gilt nur zusammen mit --modell.\n" + hilfe, false);
        zeile("CSV, Spalte gibt es nicht", {"--modell", "1", "--spalten", "1,4", "messung.csv"}, 1,
              "", "Kurvalo: --spalten 1,4: Spalte 4 gibt es nicht: die Datei hat 3 Spalten.\n",
              false);
        // Swapping the columns of zwei.csv makes x = 2, 4, 6 and y = 1, 2, 3, hence the slope 0.5.
        // With the order ignored it would be 2.
        zeile("zwei Zahlenspalten, --spalten 2,1",
              {"--modell", "1", "--spalten", "2,1", "zwei.csv"}, 0,
              "y = 0.5 x + 0\nLineare Regression\n" + QString(40, '-') + "\ny = ax + b\n" +
                  QString(40, '-') + "\na = 0.5\nb = 0\n" + QString(40, '-') + "\nr = 1\n",
              "", false);
        zeile("--spalten auf Uhrzeiten", {"--modell", "1", "--spalten", "1,2", "zeit.csv"}, 1, "",
              "Kurvalo: --spalten 1,2: Spalte 1 („Zeit“) enthält Uhrzeiten, keine Zahlen.\n",
              false);
        zeile("--spalten auf Text", {"--bild", "aus.png", "--spalten", "2,4", "zeit.csv"}, 1, "",
              "Kurvalo: --spalten 2,4: Spalte 4 („Ort“) enthält keine Zahlen.\n", false);
        zeile("BMP", {"--bild", "aus.bmp", "gerade.mew"}, 0, "", "", true);
        // The message shows the first 80 characters of the value: the escape character, the four
        // of "[31m" and 75 of the 500 letters a, then the ellipsis. The escape character itself is
        // printed as the text \x1B, so it cannot act on the terminal.
        zeile("Liste mit Steuerzeichen und langem Wert", {"--bild", "aus.png", "bunt.cat"}, 1, "",
              "Kurvalo: '\\x1B[31m" + QString(75, 'a') + "…' ist kein gültiger Gleitkommawert.\n",
              false);
        zeile("Datei fehlt", {"--bild", "aus.png", "fehlt.mew"}, 1, "",
              "Kurvalo: Die Datei fehlt.mew gibt es nicht.\n", false);
        // A pipe without a writer would block a plain open for reading, and the run would hang. It
        // has to be recognised by its type first.
        zeile("FIFO als Eingabe", {"--bild", "aus.png", "rohr.csv"}, 1, "",
              "Kurvalo: Die Datei rohr.csv kann nicht gelesen werden (ist eine Pipe (FIFO), keine "
              "Datei).\n",
              false);
        zeile("leere Messdatei", {"--bild", "aus.png", "leer.mew"}, 1, "", datenfehler, false);
        // One bad value rejects the whole file, although two good pairs follow it. With nothing
        // taken over, the check for missing data then reports as well, so two messages appear in
        // this order.
        zeile("Messdatei mit NAN", {"--bild", "aus.png", "nan.mew"}, 1, "",
              "Daten laden: Die Datei enthält einen Wert, der keine Zahl ist (NAN oder INF), in "
              "Zeile 1. Deshalb wird nichts übernommen.\n" +
                  datenfehler,
              false);
        zeile("Projekt ohne Paare", {"--bild", "aus.png", "leer.kvp"}, 1, "",
              "Kurvalo: Die Datei leer.kvp enthält keine Wertepaare; ohne Werte gibt es kein "
              "Bild.\n",
              false);
        zeile("Projekt ohne Paare, nur Regression", {"--modell", "1", "leer.kvp"}, 1, "",
              "Kurvalo: Die Datei leer.kvp enthält keine Wertepaare; ohne Werte gibt es keine "
              "Regression.\n",
              false);
        // The message must quote the value as it stands in the file. Rounded to three decimals,
        // -0.0001 would show as -0.000 and the reader could not find it there.
        zeile("negatives Δy wie geschrieben", {"--modell", "1", "--spalten", "1,2,3", "delta.csv"},
              1, "",
              "Werte übernehmen: Zeile 2: Δy muss eine positive Zahl sein, nicht „-0.0001“.\n",
              false);
        zeile("keine Listen", {"--bild", "aus.png", "matrix.cat"}, 1, "",
              "Fehler beim Öffnen: Kein gültiges Datenformat - Andere Datei öffnen!\n", false);
        // neg.mew contains the pair (-1, 1), and x = -1 has no real logarithm. The check comes
        // before the picture, so no file is written.
        zeile("Modell passt nicht zu den Daten", {"--modell", "3", "--bild", "aus.png", "neg.mew"},
              1, "",
              "Regression: Das Modell 3 (y = a x ^b) verlangt x > 0 und y > 0 in allen "
              "Paaren.\n",
              false);
        // The three pairs share x = 2, so the slope of the least squares line is 0/0: the
        // numerator is 3·18 - 6·9 = 0 and the denominator 3·12 - 6² = 0. The run must stop there
        // and write no picture.
        zeile("Fit scheitert", {"--modell", "1", "--bild", "aus.png", "gleich.mew"}, 1, "",
              "Kurvalo: Ungültige Gleitkommaoperation.\n", false);
        // The regression succeeds and its report is printed before the picture fails, so the
        // output holds the full report even though the status is 1.
        zeile("Bild nicht schreibbar", {"--modell", "1", "--bild", "fehlt/aus.png", "gerade.mew"},
              1, gerade, "Kurvalo: Datei fehlt/aus.png kann nicht erstellt werden.\n", false);
        zeile("Schrift fehlt", {"--bild", "aus.png", "--schrift", "Keine Solche", "gerade.mew"}, 2,
              "", "Die Schrift Keine Solche ist nicht installiert.\n", false);
        // This row uses the fixed number 9 and therefore relies on the model table having at most
        // eight rows. With a ninth model the call would be valid and the row would need another
        // number.
        zeile("falsches Modell", {"--modell", "9", "gerade.mew"}, 2, "",
              "kurvalo: --modell 9: erwartet eine Zahl von 1 bis " + modellZahl + ".\n" + hilfe,
              false);
        zeile("falsche Option", {"--bilder", "aus.png", "gerade.mew"}, 2, "",
              "kurvalo: Unbekannte Option: --bilder\n" + hilfe, false);
    }
    void laeufe() {
        QFETCH(QStringList, argumente);
        QFETCH(int, status);
        QFETCH(QString, aus);
        QFETCH(QString, fehler);
        QFETCH(bool, bild);
        QTemporaryDir d;
        const auto pfad = [&](const char* n) { return d.filePath(n); };
        // Each row gets a fresh directory with the full set of sample files, whichever of them it
        // uses. That keeps the number of files the same for all rows, which the last check depends
        // on.
        messdatei(pfad("gerade.mew"), {{0, 0}, {2.5, 5}, {10, 20}});
        messdatei(pfad("leer.mew"), {});
        messdatei(pfad("nan.mew"), {{NAN, 1}, {2, 2}, {3, 3}});
        messdatei(pfad("neg.mew"), {{-1, 1}, {2, 3}, {3, 5}});
        messdatei(pfad("gleich.mew"), {{2, 1}, {2, 3}, {2, 5}});
        // Two lists, x = 1, 2 and y = 3, 5. The matrix file below differs in its data type line
        // and has just one record, and is refused as holding no lists.
        dateiErsetzen(pfad("listen.cat").toStdString(),
                      "Data Type:LT\r\n%Data Record\r\n1\r\n2\r\n%End\r\n"
                      "%Data Record\r\n3\r\n5\r\n%End\r\n");
        dateiErsetzen(pfad("matrix.cat").toStdString(),
                      "Data Type:MT\r\n%Data Record\r\n1\r\n%End\r\n");
        dateiErsetzen(pfad("messung.csv").toStdString(),
                      "\"t\";\"s\";\"v\"\n0;0;0\n2,5;NaN;5\n10;10;20\n");
        dateiErsetzen(pfad("zwei.csv").toStdString(), "a;b\n1;2\n2;4\n3;6\n");
        dateiErsetzen(pfad("delta.csv").toStdString(), "x;y;dy\n1;2;0.1\n2;4;-0.0001\n3;6;0.1\n");
        Projekt leer;
        leer.diagramm.Schrift = {"DejaVu Sans", 8};
        dateiErsetzen(pfad("leer.kvp").toStdString(), projektText(leer));
        dateiErsetzen(pfad("bunt.cat").toStdString(),
                      "Data Type:LT\r\n%Data Record\r\n\x1B[31m" + std::string(500, 'a') +
                          "\\EE01\r\n%End\r\n%Data Record\r\n3\r\n%End\r\n");
        dateiErsetzen(pfad("zeit.csv").toStdString(),
                      "Zeit;U;I;Ort\n12:30:01;1;2;Halle 2\n12:30:02;2;4;Halle 3\n");
        // Not a file: opening it would block (not counted among the files below).
        QCOMPARE(mkfifo(pfad("rohr.csv").toLocal8Bit().constData(), 0600), 0);
        // The run starts in the temporary directory, so the rows can use bare file names and the
        // messages repeat them without a path that changes from run to run.
        const Lauf l = kurvalo(argumente, d.path());
        QCOMPARE(l.fehler, fehler);
        QCOMPARE(l.aus, aus);
        QCOMPARE(l.status, status);
        const QStringList bilder = QDir(d.path()).entryList({"aus.*"});
        QCOMPARE(bilder.size(), bild ? 1 : 0);
        // Nothing else was left behind, no temporary file and no settings.
        QCOMPARE(QDir(d.path()).entryList(QDir::Files).size(), 13 + bilder.size());
    }

    // The power law fitted directly in y: the report says so and shows the
    // certified values of NIST's DanWood data; the methods' details differ.
    void methodeNichtlinear() {
        QTemporaryDir d;
        messdatei(d.filePath("danwood.mew"), {{1.309, 2.138},
                                              {1.471, 3.421},
                                              {1.490, 3.597},
                                              {1.565, 4.340},
                                              {1.611, 4.882},
                                              {1.680, 5.660}});
        // The same pairs are fitted twice. Fitting in logarithms weights the deviations
        // differently from fitting in y, so the two runs must give different coefficients; the log
        // run below must not show this b.
        const Lauf direkt = kurvalo(
            {"--modell", "3", "--methode", "nichtlinear", "--details", "danwood.mew"}, d.path());
        QCOMPARE(direkt.fehler, QString());
        QCOMPARE(direkt.status, 0);
        QVERIFY(direkt.aus.contains("\nMethode: direkt in y (nichtlinear)\n"));
        QVERIFY2(direkt.aus.contains("\na = 0.768862") && direkt.aus.contains("\nb = 3.86040"),
                 qPrintable(direkt.aus));
        // The details: b and its standard error, the residual SD in y.
        QVERIFY2(direkt.aus.contains("\nb\t3.860405587\t0.05172661"), qPrintable(direkt.aus));
        QVERIFY(direkt.aus.contains("\t0.03285311"));
        const Lauf log = kurvalo({"--modell", "3", "--methode", "log", "danwood.mew"}, d.path());
        QCOMPARE(log.status, 0);
        QVERIFY(!log.aus.contains("Methode"));
        QVERIFY(!log.aus.contains("b = 3.86040"));
        // The window's choice in the settings file does not reach a batch run.
        einstellungSpeichern(d.filePath("kurvalo/tavek_conf.ini").toStdString(), "regression",
                             "methode", "nichtlinear");
        // The old value is kept because the variable belongs to the whole test process and would
        // otherwise stay changed for the tests that follow. A null value means it was not set at
        // all, and then it is removed again and not set to an empty text.
        const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", d.path().toLocal8Bit());
        const Lauf ohne = kurvalo({"--modell", "3", "danwood.mew"}, d.path());
        xdg.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", xdg);
        QCOMPARE(ohne.status, 0);
        // The settings file asks for the nonlinear method, yet the output equals that of the run
        // with --methode log. This also pins down log as the method used when the option is
        // missing.
        QCOMPARE(ohne.aus, log.aus);
    }

    // Captions given on the command line win over the CSV header's.
    void beschriftungSchlaegtKopf() {
        QTemporaryDir d;
        // The header names both columns, s and F. Just the y caption is given as an option, so one
        // run shows both cases: the option replaces F, and s is kept.
        dateiErsetzen(d.filePath("feder.csv").toStdString(), "s;F\n0,01;0,5\n0,02;1\n");
        const Lauf l = kurvalo(
            {"--bild", "aus.svg", "--y-beschriftung", "Kraft F in N", "feder.csv"}, d.path());
        QCOMPARE(l.fehler, QString());
        QCOMPARE(l.status, 0);
        QFile svg(d.filePath("aus.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray bild = svg.readAll();
        QVERIFY(bild.contains(">Kraft F in N<"));
        // The angle brackets tie the search to a complete text element of the SVG. A bare F would
        // also be found in "Kraft F in N".
        QVERIFY(!bild.contains(">F<"));
        QVERIFY(bild.contains(">s<")); // the x caption still comes from the header
    }

    // A report that cannot be written is an error, not a silent success.
    void ausgabeNichtGeschrieben() {
        QTemporaryDir d;
        messdatei(d.filePath("gerade.mew"), {{0, 0}, {2.5, 5}, {10, 20}});
        const Lauf l = kurvalo(
            {"--modell", "1", "gerade.mew"}, d.path(),
            [] {
                // A write beyond the file size limit raises SIGXFSZ, which by default ends the
                // process. Ignored, the write fails with an error instead, which the program can
                // report; an ignored signal stays ignored across the start of a new program.
                std::signal(SIGXFSZ, SIG_IGN);
                // 16 bytes for both the soft and the hard limit. The report's first line, "y = 2 x
                // + 0" with its line end, takes 12, so the output breaks off within the second
                // line.
                const rlimit grenze{16, 16};
                setrlimit(RLIMIT_FSIZE, &grenze);
            },
            d.filePath("bericht.txt"));
        QCOMPARE(
            l.fehler,
            QString("Kurvalo: Die Ausgabe konnte nicht geschrieben werden (Datei zu groß).\n"));
        QCOMPARE(l.status, 1);
    }

    // Memory running out while reading gives a German message naming the
    // file's size, not "std::bad_alloc.".
    void speicherReichtNicht() {
#ifdef KURVALO_ASAN
        // The sanitizer reserves a large range of addresses for its own use at the start, so the
        // program would fail under the limit before it came to read the file.
        QSKIP("The address sanitizer needs more address space than the limit leaves.");
#endif
        QTemporaryDir d;
        QFile f(d.filePath("gross.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x;y\n");
        // A block is 4 bytes times 65536, or 256 KiB. Written 128 times it makes 32 MiB with
        // 8388608 pairs; the 4 bytes of the header do not change the "32,0 MB" in the message.
        const QByteArray block = QByteArray("1;2\n").repeated(1 << 16);
        for (int i = 0; i < 128; ++i) f.write(block);
        f.close();
        const Lauf l = kurvalo({"--modell", "1", "gross.csv"}, d.path(), [] {
            // 450 MiB of address space must suffice to start the program and reach the file, but
            // not to read its pairs. If either need changes, the limit or the file size has to be
            // adjusted, or the run fails at another place or not at all.
            const rlimit grenze{450ul << 20, 450ul << 20};
            setrlimit(RLIMIT_AS, &grenze);
        });
        QCOMPARE(
            l.fehler,
            QString("Kurvalo: Nicht genug Arbeitsspeicher für die Datei gross.csv (32,0 MB)\n"));
        QCOMPARE(l.status, 1);
    }

    void hilfeText() {
        QTemporaryDir d;
        const Lauf l = kurvalo({"--help"}, d.path());
        QCOMPARE(l.status, 0);
        QCOMPARE(l.fehler, QString());
        // The printed help must equal what the function returns, character for character. The loop
        // below looks for a few options and texts, so that an empty or shortened help does not
        // pass by being equal on both sides.
        QCOMPARE(l.aus, ::hilfeText());
        for (const char* t : {"--modell N", "--bild BILD", "--x-beschriftung", "--y-schritt",
                              "--farbe-kurve", "y = a + b ln(x)", "Beispiel:"})
            QVERIFY2(l.aus.contains(t), t);
    }

    // The command line draws the diagram the window draws with the same
    // settings, pixel for pixel.
    void gleichesBild_data() {
        // The options here and the settings that gleichesBild() makes by hand describe the same
        // diagram twice. A change to a row needs the matching change there, or the pictures
        // differ.
        QTest::addColumn<QStringList>("optionen");
        QTest::newRow("Vorgaben") << QStringList();
        QTest::newRow("Einstellungen")
            << QStringList{"--x-beschriftung", "Zeit / s", "--y-beschriftung", "Weg",
                           "--x-schritt",      "2",        "--schriftgroesse", "10",
                           "--farbe-punkte",   "FF0000",   "--farbe-kurve",    "#00aa00"};
        QTest::newRow("Bericht") << QStringList{
            "--stil",        "bericht",          "--x-bereich", "-1:11",          "--titel",
            "Weg über Zeit", "--gitter",         "--legende",   "--dezimalkomma", "--symbol",
            "quadrat",       "--nullpunkt",      "--groesse",   "800x600",        "--dpi",
            "300",           "--y-beschriftung", "s in m"};
    }
    void gleichesBild() {
        QFETCH(QStringList, optionen);
        Fenster w;
        w.paare({{"0", "0"}, {"2.5", "5"}, {"10", "20"}});
        // Takes over the typed pairs, which are then saved as werte.mew. The command line reads
        // that same file, so both sides draw from the same data.
        w.t.ButtonOK->click();
        w.r.dateien = {w.pfad("werte.mew")};
        w.t.DatenSpeichern->trigger();
        // The row is recognised by its options: one with "bericht" gets the report settings,
        // another with options gets the classic ones, and the row without options keeps the start
        // values.
        if (optionen.contains("bericht")) {
            DiagrammEinstellungen& e = w.z.Diagramm;
            e.Stil = DiagrammStil::Bericht;
            e.XBereich = {true, -1, 11};
            e.Titel = "Weg über Zeit";
            e.Gitter = e.Legende = e.Dezimalkomma = e.NullpunktEinschliessen = true;
            e.Symbol = Symbolart::Quadrat;
            e.Breite = 800;
            e.Hoehe = 600;
            e.Dpi = 300;
            e.YBeschriftung = "s in m";
        } else if (!optionen.isEmpty()) {
            DiagrammEinstellungen& e = w.z.Diagramm;
            e.XBeschriftung = "Zeit / s";
            e.YBeschriftung = "Weg";
            // Just --x-schritt is given in the row, so the window's settings state what this has
            // to mean: automatic scaling is off for both axes, and the y step that was not given
            // is 1.
            e.SkalAutomatisch = false;
            e.XSkal = 2;
            e.YSkal = 1;
            e.Schrift.punkte = 10;
            e.FarbeDP = rgb(255, 0, 0);
            e.FarbeK = rgb(0, 0xAA, 0);
        }
        // The fit must come before its curve is drawn, and both before the run, since the window's
        // picture is read right after it. The run draws points and curve because it has --modell
        // and --bild.
        w.t.yaxb1->trigger();
        w.t.ButtonAusgleichskurve->click();
        const Lauf l = kurvalo(QStringList{"--modell", "1", "--bild", "zeile.bmp"} + optionen +
                                   QStringList{"werte.mew"},
                               w.ordner.path());
        QCOMPARE(l.fehler, QString());
        QCOMPARE(l.status, 0);
        // BMP keeps each pixel as it was drawn, which JPEG would not. Both images are converted to
        // the same format first because QImage counts images of different formats as unequal.
        QCOMPARE(QImage(w.pfad("zeile.bmp")).convertToFormat(QImage::Format_RGB32),
                 w.t.Bild->raster().convertToFormat(QImage::Format_RGB32));
    }

    // --dpi alone keeps the picture's physical size, the size of the
    // settings or of the project scaled; with --groesse the size is as given.
    void aufloesungBehaeltGroesse_data() {
        QTest::addColumn<QStringList>("optionen");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QSize>("groesse");
        // The start size is 557 by 468 pixels at 96 dpi. At 300 dpi the same physical size needs
        // 557·300/96 = 1740.6 and 468·300/96 = 1462.5 pixels, rounded to 1741 and 1463.
        QTest::newRow("96 auf 300")
            << QStringList{"--dpi", "300"} << "fall.csv" << QSize(1741, 1463);
        QTest::newRow("mit Größe")
            << QStringList{"--dpi", "300", "--groesse", "800x600"} << "fall.csv" << QSize(800, 600);
        // The way back: the project holds 1741 by 1463 at 300 dpi, and 1741·96/300 = 557.1 and
        // 1463·96/300 = 468.2 round to the start size again. Going there and back loses no pixel.
        QTest::newRow("Projekt 300 auf 96")
            << QStringList{"--dpi", "96"} << "fall.kvp" << QSize(557, 468);
        QTest::newRow("Projekt ohne --dpi") << QStringList{} << "fall.kvp" << QSize(1741, 1463);
    }
    void aufloesungBehaeltGroesse() {
        QFETCH(QStringList, optionen);
        QFETCH(QString, eingabe);
        QFETCH(QSize, groesse);
        QTemporaryDir d;
        dateiErsetzen((d.path() + "/fall.csv").toStdString(), "t;s\n1;1.1\n2;3.9\n3;9.2\n");
        // Writes the project that the last two rows read, with its resolution stored as 300 dpi.
        // It has to run first; the rows with fall.csv do not use its result.
        Lauf l = kurvalo({"--stil", "bericht", "--dpi", "300", "--projekt", "fall.kvp", "fall.csv"},
                         d.path());
        QCOMPARE(l.fehler, QString());
        l = kurvalo(QStringList{"--modell", "1", "--bild", "bild.png", "--stil", "bericht"} +
                        optionen + QStringList{eingabe},
                    d.path());
        QCOMPARE(l.fehler, QString());
        QCOMPARE(l.status, 0);
        QCOMPARE(QImage(d.path() + "/bild.png").size(), groesse);
    }

    // A project drawn and reported on the command line as the window showed
    // it; options override it; --projekt writes what the run made.
    void projekt() {
        Fenster w;
        w.paare({{"1", "1.1"}, {"2", "3.9"}, {"3", "9.2"}, {"4", "15.8"}});
        w.t.ButtonOK->click();
        w.z.Diagramm.XBeschriftung = "t in s";
        w.z.Diagramm.FarbeK = rgb(200, 0, 0);
        w.t.yax2bxc1->trigger();
        w.t.ButtonAusgleichskurve->click();
        w.r.dateien = {w.pfad("fall.kvp")};
        w.f->findChild<QAction*>("ProjektSpeichern")->trigger();
        // This is how the command line lays out a report: the function as in the window's field, a
        // line end, the text of the regression field and a final line end.
        const QString bericht = w.t.EditFunktion->text() + "\n" + w.t.MemoReg->toPlainText() + "\n";

        // Neither a model nor a colour is given. The quadratic fit, its report and the curve's
        // colour have to come from the project file.
        Lauf l = kurvalo({"--bild", "fall.bmp", "fall.kvp"}, w.ordner.path());
        QCOMPARE(l.fehler, QString());
        QCOMPARE(l.status, 0);
        QCOMPARE(l.aus, bericht);
        const QImage fenster = w.t.Bild->raster().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(QImage(w.pfad("fall.bmp")).convertToFormat(QImage::Format_RGB32), fenster);

        // Given options win over the project's model and colour.
        l = kurvalo(
            {"--bild", "anders.bmp", "--modell", "1", "--farbe-kurve", "0000FF", "fall.kvp"},
            w.ordner.path());
        QCOMPARE(l.status, 0);
        // The straight line through the four pairs: the means are 2.5 and 7.5, the sum of (x -
        // 2.5)·y is 24.7 and that of (x - 2.5)² is 5, so a = 24.7/5 = 4.94 and b = 7.5 - 4.94·2.5
        // = -4.85. The minus sign of b follows the fixed plus.
        QCOMPARE(l.aus.section('\n', 0, 0), QString("y = 4.94 x + -4.85"));
        QVERIFY(QImage(w.pfad("anders.bmp")).convertToFormat(QImage::Format_RGB32) != fenster);

        // A run writes its project; the project read and written again
        // keeps its bytes.
        dateiErsetzen(w.pfad("fall.csv").toStdString(), "t;s\n1;1.1\n2;3.9\n3;9.2\n4;15.8\n");
        l = kurvalo({"--modell", "6", "--bild", "lauf.png", "--x-beschriftung", "t in s",
                     "--projekt", "lauf.kvp", "fall.csv"},
                    w.ordner.path());
        QCOMPARE(l.status, 0);
        std::string bytes;
        QVERIFY(dateiLesen(w.pfad("lauf.kvp").toStdString(), bytes));
        const Projekt p = projektLesen(bytes).projekt;
        QCOMPARE(p.X, w.z.MessWerte.X);
        QCOMPARE(p.diagramm.XBeschriftung, std::string("t in s"));
        // The y caption was not given and comes from the header "t;s"; for x the option has
        // replaced the header's t.
        QCOMPARE(p.diagramm.YBeschriftung, std::string("s"));
        QCOMPARE(p.modell, std::optional<int>(6));
        QVERIFY(p.werteGezeigt && p.kurveGezeigt);
        // Reads a project and writes it again without a picture and without a model option. The
        // comparison of the bytes would show a setting that is lost or a number whose text changes
        // on the way.
        l = kurvalo({"--projekt", "wieder.kvp", "lauf.kvp"}, w.ordner.path());
        QCOMPARE(l.status, 0);
        std::string wieder;
        QVERIFY(dateiLesen(w.pfad("wieder.kvp").toStdString(), wieder));
        QCOMPARE(wieder, bytes);

        // A damaged project ends the run with its reason.
        dateiErsetzen(w.pfad("kaputt.kvp").toStdString(), "{\"format\": \"kurvalo-projekt\"");
        l = kurvalo({"--bild", "k.png", "kaputt.kvp"}, w.ordner.path());
        QCOMPARE(l.status, 1);
        // The sample is an object without its closing brace, so it already fails as JSON. The
        // message is compared in part, up to the words on invalid JSON; what follows them is left
        // open.
        QVERIFY2(l.fehler.contains("kaputt.kvp kann nicht geöffnet werden. Die Datei ist kein "
                                   "Kurvalo-Projekt: kein gültiges JSON"),
                 qPrintable(l.fehler));
        QVERIFY(!QFile::exists(w.pfad("k.png")));
    }

    // A file named at the start is opened by the menu command of its kind:
    // its dialog, messages and take-over.
    void startdatei_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("titel"); // of the command's file dialog; empty: none opens it
        QTest::newRow("Messdatei") << "werte.mew"
                                   << "Messwertedatei öffnen";
        QTest::newRow("Casio-Datei, Endung groß") << "LISTEN.CAT"
                                                  << "Import aus einer Casio-Datei";
        QTest::newRow("Textdatei") << "werte.txt"
                                   << "Import aus einer Text- oder CSV-Datei";
        QTest::newRow("unbekannte Datei") << "werte.xls"
                                          << "";
    }
    void startdatei() {
        QFETCH(QString, datei);
        QFETCH(QString, titel);
        Fenster w;
        messdatei(w.pfad("werte.mew"), {{1, 2}, {3, 4}});
        dateiErsetzen(w.pfad("LISTEN.CAT").toStdString(),
                      "Data Type:LT\r\n%Data Record\r\n1\r\n3\r\n%End\r\n"
                      "%Data Record\r\n2\r\n4\r\n%End\r\n");
        dateiErsetzen(w.pfad("werte.txt").toStdString(), "1 2\n3 4\n");
        // A kind that is not known is refused by the return value alone, before a dialog opens. It
        // is for the caller to report it.
        if (titel.isEmpty()) {
            QVERIFY(!w.f->dateiOeffnen(w.pfad(datei)));
            QVERIFY(w.r.dateiDialoge.empty());
            return;
        }
        // The name is needed twice: dateiOeffnen() picks the menu command by it, and the command's
        // dialog is then answered with the queued path. The title recorded by the dialog shows
        // which command ran.
        w.r.dateien = {w.pfad(datei)};
        QVERIFY(w.f->dateiOeffnen(w.pfad(datei)));
        QCOMPARE(w.r.dateiDialoge.size(), size_t(1));
        QCOMPARE(w.r.dateiDialoge[0].titel, titel);
        QVERIFY(w.r.meldungen.empty());
        // The three samples hold the same pairs (1, 2) and (3, 4) in their own formats, so one
        // comparison serves all rows.
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1, 3}));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));
    }

    // Every extension of the table of input kinds is accepted by the command
    // line, has its entry in the menu "Datei", is shown by that command's
    // open dialog, opens by that command when named at the start, and opens
    // when dropped.
    void jedeDateiart_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("endung");
        // A row carries the index of the kind, not the entry, and the slot looks the entry up
        // again. Each extension comes twice, as listed and in capitals, so "mew" is also tried as
        // "MEW".
        for (size_t i = 0; i < eingabearten().size(); ++i)
            for (const std::string& e : eingabearten()[i].endungen) {
                QTest::newRow(e.c_str()) << int(i) << QString::fromStdString(e);
                QTest::addRow("%s groß", e.c_str())
                    << int(i) << QString::fromStdString(e).toUpper();
            }
    }
    void jedeDateiart() {
        QFETCH(int, art);
        QFETCH(QString, endung);
        const Eingabeart& a = eingabearten()[size_t(art)];
        Fenster w;
        const QString datei = w.pfad("werte." + endung);
        // One sample of each kind, holding the pairs (1, 2) and (3, 4).
        const std::string erste = a.endungen.front();
        // The sample is chosen by the first extension of the kind, so the further extensions of a
        // kind share its format. A new kind needs a branch here; until then its rows stop at the
        // QFAIL.
        if (erste == "mew")
            messdatei(datei, {{1, 2}, {3, 4}});
        else if (erste == "cat")
            dateiErsetzen(datei.toStdString(), "Data Type:LT\r\n%Data Record\r\n1\r\n3\r\n%End\r\n"
                                               "%Data Record\r\n2\r\n4\r\n%End\r\n");
        else if (erste == "csv")
            dateiErsetzen(datei.toStdString(), "1 2\n3 4\n");
        else if (erste == "kvp")
            dateiErsetzen(datei.toStdString(), projektText(beispielProjekt()));
        else
            QFAIL("Für diese Dateiart fehlt eine Beispieldatei.");

        QCOMPARE(::aufrufLesen({"kurvalo", datei}).art, Aufruf::Art::Fenster);
        QCOMPARE(::aufrufLesen({"kurvalo", "--modell", "1", datei}).art, Aufruf::Art::Stapel);
        QStringList texte;
        for (const QAction* punkt : w.t.MenueDatei->actions()) texte << punkt->text();
        QVERIFY2(texte.contains(QString(a.menueText)), a.menueText);
        // The filter is a description, a bar and the patterns separated by semicolons.
        // section('|', 1) drops the description, and the split list must contain the pattern for
        // this extension.
        const QString muster = QString(a.filter).section('|', 1);
        QVERIFY2(muster.split(';').contains("*." + endung, Qt::CaseInsensitive), a.filter);
        // The extension must follow a space or an opening bracket and end at a word boundary. This
        // keeps a file name in an example of the help, such as one ending in .csv, from counting
        // as the mention.
        QVERIFY(::hilfeText().contains(QRegularExpression("[\\s(]\\." + endung.toLower() + "\\b")));

        w.r.dateien = {datei};
        QVERIFY(w.f->dateiOeffnen(datei));
        QCOMPARE(w.r.dateiDialoge.back().titel, QString(a.titel));
        QVERIFY(w.r.meldungen.empty());
        QCOMPARE(w.z.MessWerte.Y, std::vector<double>({2, 4}));

        // The second way in, through the session and without a dialog. Its result is optional: a
        // value carries the state to change to, and an empty one, as for werte.xls below, means
        // the file was not opened.
        const auto u = w.s->dateiOeffnen(datei.toStdString());
        QVERIFY(w.r.meldungen.empty());
        QVERIFY(u);
        QCOMPARE(u->uebergang, Uebergang::Bereit);
        QCOMPARE(w.z.MessWerte.Y, std::vector<double>({2, 4}));

        // The message about a file that cannot be opened names this extension.
        w.r.erwarteMeldung("Diese Datei kann nicht geöffnet werden");
        QVERIFY(!w.s->dateiOeffnen(w.pfad("werte.xls").toStdString()));
        QVERIFY(w.r.meldungen.back().text.contains("*." + endung.toLower()));
        w.r.meldungen.clear();
    }

    // Every picture format has an extension the command line takes, a save
    // dialog, and a writer that makes a file of that format.
    void jedesBildformat_data() {
        // The format is passed as its number and turned back into the enum in the slot. The second
        // column is how a file of that format has to begin, so the test recognises the content and
        // not just the name.
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QByteArray>("anfang"); // of the file
        QTest::newRow("JPEG") << int(Bildformat::Jpeg) << QByteArray("\xFF\xD8\xFF");
        QTest::newRow("BMP") << int(Bildformat::Bmp) << QByteArray("BM");
        QTest::newRow("PNG") << int(Bildformat::Png) << QByteArray("\x89PNG");
        QTest::newRow("SVG") << int(Bildformat::Svg) << QByteArray("<?xml");
        QTest::newRow("PDF") << int(Bildformat::Pdf) << QByteArray("%PDF");
    }
    void jedesBildformat() {
        QFETCH(int, nummer);
        const auto format = Bildformat(nummer);
        QFETCH(QByteArray, anfang);
        const BildformatEintrag& e = bildformatEintrag(format);
        QVERIFY(!e.endungen.empty());
        for (const std::string& endung : e.endungen) {
            // The name is given in capitals, so both bildformatVon() and the option --bild have to
            // ignore the case of the extension.
            const std::string datei =
                "bild." + QString::fromStdString(endung).toUpper().toStdString();
            QVERIFY(bildformatVon(datei));
            QCOMPARE(bildformatVon(datei)->format, format);
            QCOMPARE(
                ::aufrufLesen({"kurvalo", "--bild", QString::fromStdString(datei), "m.mew"}).art,
                Aufruf::Art::Stapel);
        }
        const QString endung = QString::fromStdString(e.endungen.front());
        // The dialog's filter offers exactly one pattern, built from the first extension. Further
        // extensions of the format are accepted on the command line but are not listed in the
        // dialog.
        QVERIFY(QString(e.filter).section('|', 1).compare("*." + endung, Qt::CaseInsensitive) == 0);
        // Both are C strings, and the test of the first character requires them to be non-empty.
        // The second is the key under which the folder is looked up at the end.
        QVERIFY(*e.titel && *e.ordner);
        QVERIFY(bildSchreiber(format).schreiben);
        QVERIFY(::hilfeText().contains(QRegularExpression("[\\s(]\\." + endung + "\\b")));

        Fenster w;
        w.paare({{"1", "2"}, {"3", "4"}});
        // The typed pairs must be taken over before WerteZeichnen() is called, since it draws the
        // pairs of the working state and not the texts in the table.
        w.s->uebernehmen();
        Diagrammbild bild(QSize(BildBreite, BildHoehe));
        bild.malen(w.s->WerteZeichnen(BildBreite, BildHoehe));
        // The queued name has no extension. The file is looked for below under "bild." plus the
        // format's first extension, so the save has to add it.
        w.r.dateien = {w.pfad("bild")};
        bildSpeichern(*w.s, format, bild);
        QVERIFY(w.r.meldungen.empty());
        QFile f(w.pfad("bild." + endung));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith(anfang));
        // Saving must also store the folder for this format's next dialog. The name "x" is just
        // there to form a path in the test's folder; no such file is needed.
        QCOMPARE(ordnerLesen(w.s->einstellungsDatei, e.ordner),
                 ordnerVon(w.pfad("x").toStdString()));
    }
};

QTEST_MAIN(KommandozeileTest)
#include "kommandozeile_test.moc"
