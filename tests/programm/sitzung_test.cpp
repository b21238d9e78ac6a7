// SPDX-License-Identifier: GPL-3.0-or-later
// The commands run without a window: the session alone takes pairs over,
// fits, plots, sorts, deletes, saves and loads.

#include "kern/basis/fehler.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/messdatei.h"
#include "kern/dateien/projektdatei.h"
#include "kern/regression/fitdetailstext.h"
#include "kern/regression/unsicherheitsfit.h"
#include "sitzung/sitzung.h"

#include "kindprozess.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using Zeilen = std::vector<std::pair<std::string, std::string>>;
Q_DECLARE_METATYPE(Zeilen)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// Answers from a script; every message is recorded.
struct Antworten : Rueckfragen {
    QStringList meldungen;
    QStringList fragen; // "title|text" of the questions with Cancel
    std::deque<bool> ja;
    std::deque<Antwort> dreiweg;
    std::deque<QString> dateien;
    void meldung(Symbol, const QString& titel, const QString& text) override {
        meldungen << titel + "|" + text;
    }
    bool frageJaNein(const QString&, const QString&) override {
        if (ja.empty()) qFatal("unerwartete Frage");
        const bool a = ja.front();
        ja.pop_front();
        return a;
    }
    Antwort frageJaNeinAbbrechen(const QString& titel, const QString& text) override {
        if (dreiweg.empty()) qFatal("unerwartete Frage: %s", qPrintable(text));
        fragen << titel + "|" + text;
        const Antwort a = dreiweg.front();
        dreiweg.pop_front();
        return a;
    }
    bool spaltenWaehlen(const TextDatei&, size_t&, size_t&) override {
        qFatal("unerwartete Spaltenwahl");
    }
    std::optional<QString> dateiWaehlen(DateiDialogZustand& d, bool) override {
        if (dateien.empty()) qFatal("unerwarteter Dateidialog");
        const QString name = dateien.front();
        dateien.pop_front();
        if (name.isEmpty()) return {}; // cancelled
        d.dateiname = name;
        return d.dateiname;
    }
};

struct Lauf {
    QTemporaryDir ordner;
    Arbeitszustand z;
    Antworten r;
    Sitzung s{z, r};
    int neu = 0; // how often the table was rewritten at once
    Lauf() {
        s.einstellungsDatei = ordner.filePath("tavek_conf.ini").toStdString();
        s.tabelleNeu = [this] { ++neu; };
        s.start(SchriftInfo{"DejaVu Sans", 8});
    }
    void paare(std::initializer_list<std::pair<const char*, const char*>> p) {
        size_t zeile = 1;
        for (const auto& [x, y] : p) {
            s.tabelle.setzeText(0, zeile, x);
            s.tabelle.setzeText(1, zeile++, y);
        }
    }
};

// Lets the address space of this process grow by `zusatz` bytes beyond what
// it holds now.
bool speicherBegrenzen(size_t zusatz) {
    long seiten = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &seiten) != 1) seiten = 0;
        std::fclose(f);
    }
    const rlim_t jetzt = rlim_t(seiten) * rlim_t(sysconf(_SC_PAGESIZE));
    const rlimit grenze{jetzt + zusatz, jetzt + zusatz};
    return seiten > 0 && setrlimit(RLIMIT_AS, &grenze) == 0;
}

} // namespace

class SitzungTest : public QObject {
    Q_OBJECT
private slots:
    void uebernehmenUndRechnen() {
        Lauf l;
        l.paare({{"1", "-3"}, {"2", "0"}, {"3", "5"}});
        const Uebernahme u = l.s.uebernehmen();
        QCOMPARE(u.uebergang, Uebergang::Bereit);
        QVERIFY(u.freigabe && modellErlaubt(Modell::Logarithmisch, *u.freigabe) &&
                !modellErlaubt(Modell::Exponentiell, *u.freigabe));
        const ModellTexte t = l.s.rechnen(modellTag(Modell::Parabel));
        QCOMPARE(t.gleichung, std::string("y = 1 x² + 0x +-4"));
        QCOMPARE(l.z.Fit.RegTyp, 6);

        // The steps of the settings without the dialog: automatic, 1 otherwise.
        const PlotGeometrie automatisch = l.s.WertePlotten(557, 468);
        QCOMPARE(automatisch.XSkal, 0.3);
        l.z.Diagramm.SkalAutomatisch = false;
        l.z.Diagramm.XSkal = 1;
        const PlotGeometrie fest = l.s.WertePlotten(557, 468);
        QCOMPARE(fest.XSkal, 1.0);
        QStringList marken;
        for (const Teilstrich& t : fest.xStriche) marken << QString::fromStdString(t.text);
        QCOMPARE(marken, QStringList({"0.0", "1.0", "2.0"})); // 3 lies on the right margin
        QVERIFY(!l.s.Ausgleichskurve(557, 468).empty());
    }

    // The texts of the last fit belong to the pairs they were fitted to: a
    // take-over forgets them, as the window empties its report.
    void fitTexte() {
        Lauf l;
        l.paare({{"1", "2"}, {"2", "4"}});
        l.s.uebernehmen();
        QVERIFY(!l.s.fitTexte);
        const ModellTexte t = l.s.rechnen(modellTag(Modell::Ursprungsgerade));
        QVERIFY(l.s.fitTexte);
        QCOMPARE(l.s.fitTexte->gleichung, t.gleichung);
        QCOMPARE(l.s.fitTexte->bericht, t.bericht);
        l.s.uebernehmen();
        QVERIFY(!l.s.fitTexte);
    }

    // Without a settings file the dialogs neither look up nor remember a
    // folder; the picture is written all the same.
    void ohneEinstellungsdatei() {
        Lauf l;
        l.s.einstellungsDatei.clear();
        l.paare({{"1", "2"}, {"2", "4"}});
        l.s.uebernehmen();
        l.r.dateien = {l.ordner.filePath("bild")};
        l.s.bildSpeichern(
            Bildformat::Svg, [] { return std::string("<svg/>"); }, 1, 1);
        QFile f(l.ordner.filePath("bild.svg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("<svg/>"));
        QCOMPARE(QDir(l.ordner.path()).entryList(QDir::Files), QStringList{"bild.svg"});
    }

    void datenfehler() {
        Lauf l;
        l.paare({{"1", "2"}, {"2", ""}});
        const Uebernahme u = l.s.uebernehmen();
        QCOMPARE(u.uebergang, Uebergang::Eingabe);
        QVERIFY(!u.freigabe);
        QCOMPARE(l.r.meldungen.size(), 1);
        QVERIFY(l.r.meldungen[0].startsWith("Datenfehler|"));
    }

    // A file of no kind the program reads is refused with the list of kinds
    // it does read, and the table stays as it was.
    void unbekannteDateiart() {
        Lauf l;
        l.paare({{"1", "2"}});
        QVERIFY(!l.s.dateiOeffnen("/tmp/werte.xls"));
        QCOMPARE(
            l.r.meldungen,
            QStringList("Datei öffnen|Diese Datei kann nicht geöffnet werden: /tmp/werte.xls\n"
                        "Geöffnet werden Messwerte (*.mew), Casio-Listen (*.cat), Text- und "
                        "CSV-Dateien (*.csv, *.txt, *.tsv, *.dat) und Kurvalo-Projekte (*.kvp)."));
        QVERIFY(l.s.tabelle.text(0, 1) == "1");
    }

    void tabellenbefehle() {
        Lauf l;
        l.paare({{"3", "30"}, {"1", "10"}, {"2", "20"}});
        l.s.uebernehmen();
        l.s.sortieren();
        QCOMPARE(l.s.tabelle.text(0, 1), std::string_view("1.000"));
        QCOMPARE(l.neu, 1);
        l.r.ja = {true};
        const auto u = l.s.zeileLoeschen(2);
        QVERIFY(u && u->uebergang == Uebergang::Bereit);
        QCOMPARE(l.z.MessWerte.X, std::vector<double>({1, 3}));
        l.r.ja = {false};
        QVERIFY(!l.s.allesLoeschen());
        l.r.ja = {true};
        QCOMPARE(l.s.allesLoeschen(), std::optional<Uebergang>(Uebergang::Eingabe));
        QVERIFY(l.s.tabelle.text(0, 1).empty());
    }

    void speichernUndLaden() {
        Lauf l;
        l.paare({{"0.1", "7"}, {"-2.5", "1e300"}});
        l.s.uebernehmen();
        l.r.dateien = {l.ordner.filePath("paare")};
        l.s.speichern();
        QVERIFY(QFile::exists(l.ordner.filePath("paare.mew")));

        Lauf zweiter;
        zweiter.r.dateien = {l.ordner.filePath("paare.mew")};
        const Uebernahme u = zweiter.s.laden();
        QCOMPARE(u.uebergang, Uebergang::Bereit);
        QCOMPARE(zweiter.z.MessWerte.X, std::vector<double>({0.1, -2.5}));
        QCOMPARE(zweiter.z.MessWerte.Y, std::vector<double>({7, 1e300}));
        QCOMPARE(zweiter.s.tabelle.text(0, 1), std::string_view("0.100"));
        QVERIFY(zweiter.r.meldungen.isEmpty());
    }

    // Values that no text of a few decimals holds: the table shows them
    // rounded, the take-over gets them back bit for bit after any sequence
    // of formats and sorts, and a copy gives their shortest exact texts.
    void formatAendertKeineWerte() {
        const std::vector<double> x = {0.1 + 0.2, 1.0 / 3, 1e-7, 2.0 / 3};
        const std::vector<double> y = {12345.678901234567, -0.5000000000000001, 0.9, 7e22};
        TMessWerte m;
        m.X = x;
        m.Y = y;
        Lauf l;
        messdateiSpeichern(l.ordner.filePath("genau.mew").toStdString(), m);
        QCOMPARE(l.s.ladenAus(l.ordner.filePath("genau.mew").toStdString()).uebergang,
                 Uebergang::Bereit);
        QCOMPARE(l.s.tabelle.text(0, 1), std::string_view("0.300"));
        const auto bitgleich = [&](const std::vector<double>& a, const std::vector<double>& b) {
            return a.size() == b.size() && std::memcmp(a.data(), b.data(), 8 * a.size()) == 0;
        };
        QVERIFY(bitgleich(l.z.MessWerte.X, x));
        for (int stellen : {1, 0, 6, 3}) {
            l.s.formatieren(stellen, stellen);
            l.s.uebernehmen();
            QVERIFY(bitgleich(l.z.MessWerte.X, x));
            QVERIFY(bitgleich(l.z.MessWerte.Y, y));
        }
        l.s.formatieren(1, 0);
        QCOMPARE(l.s.tabelle.text(0, 2), std::string_view("0.3"));
        QCOMPARE(l.s.tabelle.text(1, 3), std::string_view("1"));
        l.z.Tabelle.KommastellenX = 2;
        l.s.sortieren();
        QCOMPARE(l.s.tabelle.text(0, 1), std::string_view("0.00"));
        l.s.uebernehmen();
        QCOMPARE(l.z.MessWerte.X, std::vector<double>({1e-7, 0.1 + 0.2, 1.0 / 3, 2.0 / 3}));
        QCOMPARE(l.s.kopieren(1, 2, 0, 1),
                 std::string("1e-07\t0.9\n0.30000000000000004\t12345.678901234567\n"));
        // A typed cell is read from its text, the other cells keep their values.
        l.s.tabelle.setzeText(0, 2, "0.3");
        l.s.uebernehmen();
        QCOMPARE(l.z.MessWerte.X[1], 0.3);
        QCOMPARE(l.z.MessWerte.X[2], 1.0 / 3);
        QCOMPARE(l.s.kopieren(2, 2, 0, 0), std::string("0.3\n"));
        QVERIFY(l.r.meldungen.isEmpty());
    }

    // Imports and pastes show their numbers like a load and keep them exact.
    void einfuegenUndImportGenau() {
        Lauf l;
        QVERIFY(l.s.einfuegen(1, 0, "0,123456789\t2\n3\t4\n"));
        QCOMPARE(l.s.tabelle.text(0, 1), std::string_view("0.123"));
        l.s.uebernehmen();
        QCOMPARE(l.z.MessWerte.X, std::vector<double>({0.123456789, 3}));

        QFile f(l.ordner.filePath("werte.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("t;s\n1,0000000001;22,25\n2;4\n");
        f.close();
        QCOMPARE(l.s.textImportierenAus(f.fileName().toStdString()).uebergang, Uebergang::Bereit);
        QCOMPARE(l.s.tabelle.text(0, 1), std::string_view("1.000"));
        QCOMPARE(l.s.tabelle.text(1, 1), std::string_view("22.250"));
        QCOMPARE(l.z.MessWerte.X, std::vector<double>({1.0000000001, 2}));
    }

    // The rows below a cell that is no number are not dropped silently, and
    // the message counts the pairs above it, across skipped empty rows.
    void abbruchGemeldet_data() {
        QTest::addColumn<Zeilen>("zeilen");
        QTest::addColumn<std::vector<double>>("x");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("ohne Lücke")
            << Zeilen{{"1", "10"}, {"2", "20"}, {"8.08.1", "80"}, {"4", "40"}, {"5", "50"}}
            << std::vector<double>{1, 2}
            << QString("Werte übernehmen|In Zeile 3 steht keine Zahl (x: „8.08.1“, y: "
                       "„80“).\nDie Zeilen 3 bis 5 werden nicht übernommen; übernommen "
                       "werden die Paare der Zeilen 1 bis 2.");
        QTest::newRow("nach einer leeren Zeile")
            << Zeilen{{"1", "10"}, {"", ""}, {"3", "30"}, {"4", "40"}, {"x", "50"}, {"6", "60"}}
            << std::vector<double>{1, 3, 4}
            << QString("Werte übernehmen|In Zeile 5 steht keine Zahl (x: „x“, y: „50“).\nDie "
                       "Zeilen 5 bis 6 werden nicht übernommen; übernommen werden die 3 Paare "
                       "bis Zeile 4.");
        QTest::newRow("ein Paar unter einer leeren Zeile")
            << Zeilen{{"", ""}, {"2", "20"}, {"abc", ""}, {"4", "40"}} << std::vector<double>{2}
            << QString("Werte übernehmen|In Zeile 3 steht keine Zahl (x: „abc“, y: leer).\nDie "
                       "Zeilen 3 bis 4 werden nicht übernommen; übernommen wird nur das Paar "
                       "der Zeile 2.");
        QTest::newRow("nur leere Zeilen darüber")
            << Zeilen{{"", ""}, {"", ""}, {"abc", "1"}, {"4", "40"}} << std::vector<double>{}
            << QString("Werte übernehmen|In Zeile 3 steht keine Zahl (x: „abc“, y: „1“).\nDie "
                       "Zeilen 3 bis 4 werden nicht übernommen; es wird kein Paar übernommen.");
    }

    void abbruchGemeldet() {
        QFETCH(Zeilen, zeilen);
        QFETCH(std::vector<double>, x);
        QFETCH(QString, meldung);
        Lauf l;
        for (size_t i = 0; i < zeilen.size(); ++i) {
            l.s.tabelle.setzeText(0, i + 1, zeilen[i].first);
            l.s.tabelle.setzeText(1, i + 1, zeilen[i].second);
        }
        l.s.uebernehmen();
        QCOMPARE(l.z.MessWerte.X, x);
        QVERIFY(!l.r.meldungen.isEmpty());
        QCOMPARE(l.r.meldungen.first(), meldung);
    }

    // Typed, pasted, sorted or deleted pairs are not replaced or closed away
    // without the question; a load, an import and a save make them safe.
    void ungesicherteAenderungen() {
        Lauf l;
        QVERIFY(l.s.aenderungenSichern()); // nothing to lose: no question
        l.paare({{"1", "10"}, {"2", "20"}});
        l.s.getippt();
        QVERIFY(l.s.ungesicherteAenderungen());

        l.r.dreiweg = {Rueckfragen::Antwort::Abbrechen};
        QVERIFY(!l.s.aenderungenSichern());
        QCOMPARE(l.r.fragen,
                 QStringList{"Ungesicherte Änderungen|Die Tabelle enthält Werte, die noch "
                             "nicht gespeichert sind.\nSollen sie zuerst gespeichert werden?"});
        l.r.dreiweg = {Rueckfragen::Antwort::Nein};
        QVERIFY(l.s.aenderungenSichern());
        QVERIFY(l.s.ungesicherteAenderungen()); // No goes on, the pairs are still unsaved

        // Yes: the pairs were never taken over, so the save asks for that too.
        l.r.dreiweg = {Rueckfragen::Antwort::Ja, Rueckfragen::Antwort::Ja};
        l.r.dateien = {l.ordner.filePath("sicher.mew")};
        QVERIFY(l.s.aenderungenSichern());
        QCOMPARE(QFileInfo(l.ordner.filePath("sicher.mew")).size(), 32);
        QVERIFY(!l.s.ungesicherteAenderungen());

        // A cancelled save dialog does not go on.
        l.s.sortieren();
        QVERIFY(l.s.ungesicherteAenderungen());
        l.r.dreiweg = {Rueckfragen::Antwort::Ja};
        l.r.dateien = {QString()};
        QVERIFY(!l.s.aenderungenSichern());
        QVERIFY(l.s.ungesicherteAenderungen());

        // A load makes the table safe again; deleting all leaves nothing to lose.
        l.r.dateien = {l.ordner.filePath("sicher.mew")};
        l.s.laden();
        QVERIFY(!l.s.ungesicherteAenderungen());
        QVERIFY(l.s.einfuegen(3, 0, "5\t6"));
        QVERIFY(l.s.ungesicherteAenderungen());
        l.r.ja = {true};
        l.s.allesLoeschen();
        QVERIFY(!l.s.ungesicherteAenderungen());
    }

    // Saving what the table shows: a table that differs from the last
    // take-over brings the question first. "Nein" keeps to the pairs last
    // taken over: there are none, and nothing is written.
    void speichernNachUebernahmeFrage_data() {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<qint64>("bytes"); // -1: no file
        QTest::newRow("Ja") << int(Rueckfragen::Antwort::Ja) << qint64(64);
        QTest::newRow("Nein") << int(Rueckfragen::Antwort::Nein) << qint64(-1);
        QTest::newRow("Abbrechen") << int(Rueckfragen::Antwort::Abbrechen) << qint64(-1);
    }
    void speichernNachUebernahmeFrage() {
        QFETCH(int, antwort);
        QFETCH(qint64, bytes);
        Lauf l;
        l.paare({{"1", "10"}, {"2", "20"}, {"3", "30"}, {"4", "40"}});
        l.r.dreiweg = {Rueckfragen::Antwort(antwort)};
        const QString name = l.ordner.filePath("vier.mew");
        if (bytes >= 0) l.r.dateien = {name};
        const auto u = l.s.speichern();
        QCOMPARE(l.r.fragen.size(), 1);
        QVERIFY(l.r.fragen[0].startsWith("Daten speichern|"));
        QCOMPARE(QFile::exists(name), bytes >= 0);
        if (bytes >= 0) QCOMPARE(QFileInfo(name).size(), bytes);
        QCOMPARE(bool(u), antwort == int(Rueckfragen::Antwort::Ja));
        QCOMPARE(l.r.meldungen.join("\n").contains("Es gibt keine Wertepaare zu speichern"),
                 antwort == int(Rueckfragen::Antwort::Nein));
        // Saved what was taken over: the next save asks nothing.
        if (u) {
            l.r.dateien = {name + "2"};
            l.s.speichern();
            QCOMPARE(l.r.fragen.size(), 1);
        }
    }
    // With Δy the session fits by weights as the core does, and the report
    // and the details say so.
    void gewichteteGerade() {
        Lauf l;
        l.paare({{"1", "2.1"}, {"2", "3.9"}, {"3", "6.2"}, {"4", "7.8"}});
        l.s.uebernehmen();
        l.z.MessWerte.DY = {0.1, 0.2, 0.1, 0.4};
        const ModellTexte t = l.s.rechnen(modellTag(Modell::Gerade));
        const std::vector<double> x = {1, 2, 3, 4}, y = {2.1, 3.9, 6.2, 7.8},
                                  dy = {0.1, 0.2, 0.1, 0.4};
        const UnsicherheitsFit f = anpassen(Modell::Gerade, {x, y, dy, {}});
        QCOMPARE(l.z.Fit.KoeffA, f.fit.KoeffA);
        QCOMPARE(l.z.Fit.KoeffB, f.fit.KoeffB);
        QCOMPARE(l.z.Fit.RegTyp, 1);
        QVERIFY(t.bericht.starts_with("Lineare Regression\r\nMethode: gewichtet mit Δy\r\n---"));

        const FitDetails d = l.s.Details();
        QCOMPARE(d.verfahren, std::string("Methode: gewichtet mit Δy"));
        QCOMPARE(d.chiQuadrat.size(), size_t(3));
        QCOMPARE(*d.chiQuadrat[0].wert, double(f.chiQuadrat));
        QCOMPARE(*d.chiQuadrat[1].wert, double(f.chiQuadrat / 2));
        QVERIFY(d.normalQuantil);
        const std::string text = fitDetailsText(d);
        for (const char* zeile :
             {"Modell\ty = ax + b\nMethode: gewichtet mit Δy\n", "\nNormalquantil (97,5 %)\t",
              "\nUnsicherheiten\tUnsicherheiten aus Δy und Δx, nicht skaliert\n", "\nχ²\t",
              "\nχ²/f\t", "\nP(χ² ≥ beobachtet)\t"})
            QVERIFY2(text.find(zeile) != std::string::npos, zeile);
        QCOMPARE(double(*d.koeffizienten[0].standardfehler), double(std::sqrt(f.kovarianz[0][0])));
        // Residuals and R² of the weighted line, not of the plain one: its R²
        // weighted is the square of the report's r.
        long double rss = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const long double rest = y[i] - (f.fit.KoeffA * (long double)x[i] + f.fit.KoeffB);
            QVERIFY(std::fabs(d.paare[i].residuum - rest) < 1e-15);
            rss += rest * rest;
        }
        QCOMPARE(d.bestimmtheit.size(), size_t(2));
        QCOMPARE(d.bestimmtheit[0].bezeichnung, std::string("R² (zentriert), gewichtet"));
        QVERIFY(std::fabs(*d.bestimmtheit[0].wert - *f.r * *f.r) < 1e-14);
        QCOMPARE(d.bestimmtheit[1].bezeichnung, std::string("R² in y"));
        QVERIFY(std::fabs(*d.reststandardabweichung.wert / double(std::sqrt(rss / 2)) - 1) < 1e-14);
        l.s.unsicherheitenSkalieren = true;
        const FitDetails skaliert = l.s.Details();
        QVERIFY(!skaliert.normalQuantil);
        QCOMPARE(double(*skaliert.koeffizienten[0].standardfehler),
                 double(std::sqrt(f.kovarianz[0][0] * f.chiQuadrat / 2)));
    }

    // The power law fitted directly in y meets the certified values of
    // NIST's DanWood data.
    void direktDanWood() {
        Lauf l;
        l.paare({{"1.309", "2.138"},
                 {"1.471", "3.421"},
                 {"1.490", "3.597"},
                 {"1.565", "4.340"},
                 {"1.611", "4.882"},
                 {"1.680", "5.660"}});
        l.s.uebernehmen();
        l.s.fitMethode = FitMethode::Direkt;
        const ModellTexte t = l.s.rechnen(modellTag(Modell::Potenz));
        QVERIFY(t.bericht.find("\r\nMethode: direkt in y (nichtlinear)\r\n") != std::string::npos);
        QVERIFY(t.bericht.find("r = ") == std::string::npos);
        const FitDetails d = l.s.Details();
        const double erwartet[2][2] = {{0.76886226176, 1.8281973860E-02},
                                       {3.8604055871, 5.1726610913E-02}};
        for (int i = 0; i < 2; ++i) {
            const KoeffizientDetails& k = d.koeffizienten[size_t(i)];
            QVERIFY2(std::abs(double(k.wert) / erwartet[i][0] - 1) < 1e-9, k.name.c_str());
            QVERIFY(std::abs(*k.standardfehler / erwartet[i][1] - 1) < 1e-6);
        }
        QVERIFY(std::abs(*d.reststandardabweichung.wert / 3.2853114039E-02 - 1) < 1e-8);
        QVERIFY(d.chiQuadrat.empty());
        // R² in y and the residuals are those of the curve fitted in y, with
        // NIST's certified residual sum of squares.
        long double mittel = 0, syy = 0;
        for (const PaarDetails& p : d.paare) mittel += p.y / 6.0L;
        for (const PaarDetails& p : d.paare) syy += (p.y - mittel) * (p.y - mittel);
        QCOMPARE(d.bestimmtheit.size(), size_t(1));
        QCOMPARE(d.bestimmtheit[0].bezeichnung, std::string("R² in y"));
        QVERIFY(std::abs(*d.bestimmtheit[0].wert / double(1 - 4.3173084083E-03L / syy) - 1) <
                1e-10);
        for (const PaarDetails& p : d.paare) {
            const double soll = double(0.76886226176L * std::pow((long double)p.x, 3.8604055871L));
            QVERIFY(std::abs(p.angepasst / soll - 1) < 1e-9);
        }
        // The report shows a and b to its digits: those of the certified values.
        QVERIFY(t.bericht.find("a = 0.768862") != std::string::npos);
        QVERIFY(t.bericht.find("b = 3.86040") != std::string::npos);
    }

    // Without Δ the default method, and the direct method for models that
    // take no logarithm of y or x, give the plain fit bit for bit.
    void ohneUnsicherheitenUnveraendert_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("direkt");
        for (const ModellEintrag& e : modellTabelle()) {
            QTest::addRow("%s log", e.menueName) << modellTag(e.modell) << false;
            if (e.y->identisch)
                QTest::addRow("%s direkt", e.menueName) << modellTag(e.modell) << true;
        }
    }
    void ohneUnsicherheitenUnveraendert() {
        QFETCH(int, tag);
        QFETCH(bool, direkt);
        Lauf l;
        l.paare({{"1.5", "2.25"}, {"2", "3.5"}, {"3.25", "7"}, {"4", "11.5"}});
        l.s.uebernehmen();
        TMessWerte m = l.z.MessWerte;
        FitErgebnis fit;
        const Modell modell = *modellAusTag(tag);
        const ModellTexte alt = modellTexte(modell, fit, modellRechnen(modell, m, fit));
        l.s.fitMethode = direkt ? FitMethode::Direkt : FitMethode::Logarithmen;
        const ModellTexte t = l.s.rechnen(tag);
        QCOMPARE(t.bericht, alt.bericht);
        QCOMPARE(t.gleichung, alt.gleichung);
        QCOMPARE(l.z.Fit.KoeffA, fit.KoeffA);
        QCOMPARE(l.z.Fit.KoeffB, fit.KoeffB);
        QCOMPARE(l.z.Fit.KoeffC, fit.KoeffC);
        QVERIFY(l.s.Details().verfahren.empty());
    }

    // A pair without Δy among pairs with one is refused, naming the pair.
    void fehlendeUnsicherheit() {
        Lauf l;
        l.paare({{"1", "2"}, {"2", "4"}, {"3", "5"}});
        l.s.uebernehmen();
        l.z.MessWerte.DY = {0.1, std::nan(""), 0.2};
        try {
            l.s.rechnen(modellTag(Modell::Gerade));
            QFAIL("ohne Meldung");
        } catch (const Datenfehler& f) {
            QVERIFY(std::string(f.what()).starts_with("Paar 2 hat kein Δy"));
        }
        // None at all is the plain fit.
        l.z.MessWerte.DY = {std::nan(""), std::nan(""), std::nan("")};
        QVERIFY(l.s.rechnen(modellTag(Modell::Gerade)).bericht.find("Methode") ==
                std::string::npos);
    }
    // The fit's method and the scaling of the uncertainties go into the
    // project, come back from it, and a change of either is an unsaved change.
    void methodeUndSkalierungImProjekt_data() {
        QTest::addColumn<bool>("direkt");
        QTest::addColumn<bool>("skalieren");
        QTest::newRow("direkt, skaliert") << true << true;
        QTest::newRow("direkt, nicht skaliert") << true << false;
        QTest::newRow("Logarithmen, skaliert") << false << true;
        QTest::newRow("Logarithmen, nicht skaliert") << false << false;
    }
    void methodeUndSkalierungImProjekt() {
        QFETCH(bool, direkt);
        QFETCH(bool, skalieren);
        const FitMethode methode = direkt ? FitMethode::Direkt : FitMethode::Logarithmen;
        const FitMethode andere = direkt ? FitMethode::Logarithmen : FitMethode::Direkt;
        Lauf l;
        l.paare({{"1", "2.1"}, {"2", "7.8"}, {"3", "18.5"}, {"4", "31.0"}, {"5", "52.0"}});
        const char* dy[] = {"0.1", "0.3", "0.5", "0.8", "1"};
        for (size_t r = 0; r < 5; ++r) l.s.tabelle.setzeText(spalteDY, r + 1, dy[r]);
        l.s.uebernehmen();
        l.s.fitMethode = methode;
        l.s.unsicherheitenSkalieren = skalieren;
        const ModellTexte t = l.s.rechnen(modellTag(Modell::Potenz));
        const QString datei = l.ordner.filePath("fall.kvp");
        l.r.dateien = {datei};
        QVERIFY(l.s.projektSpeichernUnter());
        QVERIFY(!l.s.projektUngesichert());

        // Each setting on its own marks the work changed, and back again not.
        for (const auto& aendern : std::initializer_list<std::function<void(bool)>>{
                 [&](bool hin) { l.s.fitMethode = hin ? andere : methode; },
                 [&](bool hin) { l.s.unsicherheitenSkalieren = hin ? !skalieren : skalieren; }}) {
            aendern(true);
            QVERIFY(l.s.projektUngesichert());
            aendern(false);
            QVERIFY(!l.s.projektUngesichert());
        }

        // Opened in a session set the other way: the saved settings, the same fit.
        Lauf zweiter;
        zweiter.s.fitMethode = andere;
        zweiter.s.unsicherheitenSkalieren = !skalieren;
        zweiter.s.projektOeffnenAus(datei.toStdString());
        QCOMPARE(zweiter.s.fitMethode, methode);
        QCOMPARE(zweiter.s.unsicherheitenSkalieren, skalieren);
        QVERIFY(zweiter.s.fitTexte);
        QCOMPARE(zweiter.s.fitTexte->bericht, t.bericht);
        QVERIFY(!zweiter.s.projektUngesichert());
        zweiter.s.unsicherheitenSkalieren = !skalieren;
        QVERIFY(zweiter.s.projektUngesichert());
    }

    // Memory running out while a project is read or written ends the command
    // with a message; the work is as it was, the file untouched.
    void projektOhneSpeicher() {
#ifdef __SANITIZE_ADDRESS__
        QSKIP("The address sanitizer needs more address space than the limit leaves.");
#endif
        QTemporaryDir ordner;
        // Two million empty cells: 6 MB of file, far more once read.
        const std::string zelle = "\"\",";
        const size_t zellen = 2000000;
        std::string gross = "{\"format\": \"kurvalo-projekt\", \"version\": 2, \"tabelle\": "
                            "{\"kommastellen_x\": 3, \"kommastellen_y\": 3, \"x\": [";
        gross.reserve(zellen * zelle.size() + 2000);
        for (size_t i = 1; i < zellen; ++i) gross += zelle;
        gross += "\"1\",";
        gross.pop_back();
        Lauf vorlage;
        gross +=
            "], \"y\": []}," + projektText(vorlage.s.projekt())
                                   .substr(projektText(vorlage.s.projekt()).find("\"messwerte\""));
        const std::string grossDatei = ordner.filePath("gross.kvp").toStdString();
        dateiErsetzen(grossDatei, gross);
        QVERIFY(projektLesen(gross).projekt.tabelle[0].size() == zellen);
        const size_t dateiGroesse = gross.size();
        gross = std::string();

        const int lesen = imKind([&] {
            Lauf l;
            l.paare({{"1", "2"}, {"2", "4.5"}});
            l.s.uebernehmen();
            if (!speicherBegrenzen(3 * dateiGroesse + (size_t(16) << 20))) return 98;
            try {
                l.s.projektOeffnenAus(grossDatei);
                return 1;
            } catch (const Datenfehler& f) {
                const std::string erwartet = "Das Projekt " + grossDatei +
                                             " kann nicht geöffnet werden.\nNicht genug "
                                             "Arbeitsspeicher für die Datei " +
                                             grossDatei + " (";
                if (!std::string(f.what()).starts_with(erwartet)) return 2;
            }
            const bool gleich = l.s.tabelle.text(1, 2) == "4.5" &&
                                l.z.MessWerte.X == std::vector<double>{1, 2} &&
                                l.s.projektDatei.empty();
            return gleich ? 0 : 3;
        });
        QCOMPARE(lesen, 0);

        // Short of memory at once, and after the copy of the work was made.
        const std::string ziel = ordner.filePath("ziel.kvp").toStdString();
        for (const size_t zusatz : {size_t(32) << 20, size_t(160) << 20}) {
            const int schreiben = imKind([&] {
                Lauf l;
                for (size_t r = 1; r <= zellen; ++r) l.s.tabelle.setzeText(0, r, "x");
                l.r.dateien = {QString::fromStdString(ziel)};
                if (!speicherBegrenzen(zusatz)) return 98;
                try {
                    l.s.projektSpeichernUnter();
                    return 1;
                } catch (const Datenfehler& f) {
                    if (std::string(f.what()) != "Nicht genug Arbeitsspeicher, um das Projekt " +
                                                     ziel +
                                                     " zu speichern. Die Datei wurde nicht "
                                                     "geändert.")
                        return 2;
                }
                const bool gleich = l.s.tabelle.letzteZeile() == zellen &&
                                    l.s.projektDatei.empty() && !QFile::exists(ziel.c_str());
                return gleich ? 0 : 3;
            });
            QCOMPARE(schreiben, 0);
        }
    }
};

QTEST_GUILESS_MAIN(SitzungTest)
#include "sitzung_test.moc"
