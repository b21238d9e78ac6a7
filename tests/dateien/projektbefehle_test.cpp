// SPDX-License-Identifier: GPL-3.0-or-later
// The project file in the window: save, open in a fresh window, the same
// table, settings, fit and picture; the caption, the question about unsaved
// changes, damaged and newer files, the list of the last files.

#include "fenster/diagramm/bildflaeche.h"
#include "fensterfixture.h"
#include "kern/basis/fehler.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/einstellungen.h"
#include "kern/dateien/messdatei.h"
#include "kern/dateien/projektdatei.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <sys/stat.h>

namespace {

QAction* aktion(Fenster& w, const char* name) {
    QAction* a = w.f->findChild<QAction*>(name);
    if (!a) qFatal("Kein Menüpunkt %s", name);
    return a;
}

std::string lies(const QString& pfad) {
    std::string s;
    dateiLesen(pfad.toStdString(), s);
    return s;
}

// Pairs typed and taken over, captions set in the dialog, report settings,
// a parabola fitted and its curve drawn.
void arbeitEinrichten(Fenster& w) {
    w.f->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.f));
    w.paare({{"1", "1.1"}, {"2", "3.9"}, {"3", "9.2"}, {"4", "15.8"}, {"5", "25.1"}});
    w.t.ButtonOK->click();
    w.s->formatieren(2, 1); // the table's decimals, as "Formatieren" sets them
    w.z.Tabelle = {2, 1};
    w.r.dialogSkripte.push_back([&](QDialog&) {
        Diagrammdialog& d = w.p->diagrammdialog;
        d.EditXBeschriftung->setText("t in s");
        d.EditYBeschriftung->setText("s in m");
        d.ButtonOK->click();
    });
    w.t.DiagrammEinstellen->trigger();
    w.z.Diagramm.Titel = "Fallversuch";
    w.z.Diagramm.Gitter = true;
    w.z.Diagramm.FarbeK = rgb(200, 0, 0);
    w.t.yax2bxc1->trigger();
    w.t.ButtonAusgleichskurve->click();
}

} // namespace

class ProjektbefehleTest : public QObject {
    Q_OBJECT
private slots:
    // Save, open in a fresh window, save again: the same bytes, the same
    // window and picture.
    void speichernUndOeffnen() {
        Fenster w;
        arbeitEinrichten(w);
        // A cell typed after the take-over stays a text beside the pairs.
        w.zelle(0, 7, "7,5");
        const QString datei = w.pfad("fall.kvp");
        w.r.dateien = {w.pfad("fall")}; // the extension is added
        aktion(w, "ProjektSpeichern")->trigger();
        QCOMPARE(w.r.dateiDialoge.back().titel, QString("Projekt speichern unter"));
        QCOMPARE(w.f->windowTitle(), QString("Messwertdarstellung und Regression – fall.kvp[*]"));
        QVERIFY(!w.f->isWindowModified());
        const std::string bytes = lies(datei);
        QVERIFY(bytes.find("\"t in s\"") != std::string::npos);

        Fenster neu;
        neu.f->show();
        QVERIFY(QTest::qWaitForWindowExposed(neu.f));
        neu.r.dateien = {datei};
        aktion(neu, "ProjektOeffnen")->trigger();
        QCOMPARE(neu.r.dateiDialoge.back().titel, QString("Projekt öffnen"));
        QVERIFY(!neu.f->isWindowModified());
        QCOMPARE(neu.f->windowTitle(), w.f->windowTitle());
        for (size_t zeile = 1; zeile <= 7; ++zeile)
            for (int spalte = 0; spalte < 2; ++spalte) {
                QCOMPARE(neu.text(spalte, zeile), w.text(spalte, zeile));
                QCOMPARE(neu.s->tabelle.wert(spalte, zeile), w.s->tabelle.wert(spalte, zeile));
            }
        QCOMPARE(neu.z.MessWerte.X, w.z.MessWerte.X);
        QCOMPARE(neu.z.MessWerte.Y, w.z.MessWerte.Y);
        QCOMPARE(neu.z.Diagramm.XBeschriftung, std::string("t in s"));
        QCOMPARE(neu.z.Diagramm.Titel, std::string("Fallversuch"));
        QCOMPARE(neu.z.Tabelle.KommastellenY, 1);
        QCOMPARE(neu.t.EditFunktion->text(), w.t.EditFunktion->text());
        QCOMPARE(neu.t.MemoReg->toPlainText(), w.t.MemoReg->toPlainText());
        QVERIFY(neu.t.ButtonAusgleichskurve->isVisible());
        QVERIFY(neu.t.MenueBild->menuAction()->isEnabled());
        QVERIFY(neu.t.Details->isEnabled());
        QCOMPARE(neu.hinweis(), w.hinweis());
        QCOMPARE(neu.t.Bild->raster(), w.t.Bild->raster());
        // The dialog shows the opened settings.
        neu.r.dialogSkripte.push_back([&](QDialog&) {
            QCOMPARE(neu.p->diagrammdialog.EditXBeschriftung->text(), QString("t in s"));
            neu.p->diagrammdialog.ButtonOK->click();
        });
        neu.t.DiagrammEinstellen->trigger();

        // Saved again without a dialog: the same bytes.
        aktion(neu, "ProjektSpeichern")->trigger();
        QCOMPARE(lies(datei), bytes);
    }

    // The mark in the caption and the question before the work is replaced
    // or closed cover the table, the settings and the fit.
    // Uncertainties and a direct fit come back as they were: the fit made
    // anew on open is the saved one, not the fit on logarithms.
    void unsicherheitenUndMethode() {
        Fenster w;
        w.f->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.f));
        w.paare({{"1", "2.1"}, {"2", "7.8"}, {"3", "18.5"}, {"4", "31.0"}, {"5", "52.0"}});
        const char* dy[] = {"0.1", "0.3", "0.5", "0.8", "1"};
        for (size_t r = 0; r < 5; ++r) w.s->tabelle.setzeText(spalteDY, r + 1, dy[r]);
        w.t.ButtonOK->click();
        QCOMPARE(w.z.MessWerte.DY.size(), size_t(5));
        aktion(w, "MethodeDirekt")->trigger();
        w.t.MenueRegression->actions()[2]->trigger(); // y = a x ^b
        QVERIFY(w.t.MemoReg->toPlainText().contains("direkt in y"));
        const QString datei = w.pfad("fehler.kvp");
        w.r.dateien = {datei};
        aktion(w, "ProjektSpeichern")->trigger();

        Fenster neu;
        neu.r.dateien = {datei};
        aktion(neu, "ProjektOeffnen")->trigger();
        QCOMPARE(neu.s->tabelle.text(spalteDY, 2), std::string_view("0.3"));
        QCOMPARE(neu.z.MessWerte.DY.size(), size_t(5));
        QCOMPARE(neu.z.MessWerte.DY[4], 1.0);
        QVERIFY(aktion(neu, "MethodeDirekt")->isChecked());
        QCOMPARE(neu.t.EditFunktion->text(), w.t.EditFunktion->text());
        QCOMPARE(neu.t.MemoReg->toPlainText(), w.t.MemoReg->toPlainText());
    }

    void ungesichert_data() {
        QTest::addColumn<int>("aenderung");
        QTest::newRow("Zelle getippt") << 0;
        QTest::newRow("anderes Modell") << 1;
        QTest::newRow("Bild gelöscht") << 2;
        QTest::newRow("Beschriftung") << 3;
    }
    void ungesichert() {
        QFETCH(int, aenderung);
        Fenster w;
        arbeitEinrichten(w);
        const QString datei = w.pfad("fall.kvp");
        w.r.dateien = {datei};
        aktion(w, "ProjektSpeichernUnter")->trigger();
        QVERIFY(!w.f->isWindowModified());
        switch (aenderung) {
        case 0:
            w.t.GridDaten->model()->setData(w.t.GridDaten->model()->index(5, 0), "6");
            break;
        case 1:
            w.t.yaxb1->trigger();
            break;
        case 2:
            w.t.ButtonImageClear->click();
            break;
        case 3:
            w.r.dialogSkripte.push_back([&](QDialog&) {
                w.p->diagrammdialog.EditYBeschriftung->setText("h in m");
                w.p->diagrammdialog.ButtonOK->click();
            });
            w.t.DiagrammEinstellen->trigger();
            break;
        }
        QVERIFY(w.f->isWindowModified());
        const std::string vorher = lies(datei);

        using A = Rueckfragen::Antwort;
        w.r.dreiwegAntworten = {A::Abbrechen};
        w.t.ProgrammBeenden->trigger();
        QVERIFY(w.f->isVisible());
        QCOMPARE(w.r.fragen, QStringList{"Ungesicherte Änderungen|Das Projekt fall.kvp enthält "
                                         "Änderungen, die noch nicht gespeichert sind.\nSollen "
                                         "sie zuerst gespeichert werden?"});
        QCOMPARE(lies(datei), vorher);

        // Yes saves the project under its name, then the window closes.
        w.r.dreiwegAntworten = {A::Ja};
        w.t.ProgrammBeenden->trigger();
        QVERIFY(!w.f->isVisible());
        QVERIFY(lies(datei) != vorher);
        QCOMPARE(lies(datei), projektText(w.s->projekt()));
    }

    // The title belongs to the work: data loaded or imported without a
    // project start without it; in a project they replace its data, and its
    // title stays. The settings file does not keep it for the next start.
    void titelGehoertZurArbeit_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("projekt");
        TMessWerte paare;
        paare.X = {1, 2};
        paare.Y = {3, 4};
        const QByteArray mew = QByteArray::fromStdString(messdateiBytes(paare));
        const QByteArray cat = "Data Type:LT\r\n%Data Record\r\n1\r\n2\r\n%End\r\n"
                               "%Data Record\r\n3\r\n4\r\n%End\r\n";
        const QByteArray csv = "t;s\n1;3\n2;4\n";
        for (const bool projekt : {false, true}) {
            const char* wo = projekt ? ", im Projekt" : "";
            QTest::addRow("Daten laden%s", wo) << "neu.mew" << mew << projekt;
            QTest::addRow("Import Casio%s", wo) << "neu.cat" << cat << projekt;
            QTest::addRow("Import Text/CSV%s", wo) << "neu.csv" << csv << projekt;
        }
    }
    void titelGehoertZurArbeit() {
        QFETCH(QString, datei);
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, projekt);
        Fenster w;
        w.r.dialogSkripte.push_back([&](QDialog&) {
            w.p->diagrammdialog.EditTitel->setText("Fallversuch");
            w.p->diagrammdialog.ButtonOK->click();
        });
        w.t.DiagrammEinstellen->trigger();
        QCOMPARE(w.z.Diagramm.Titel, std::string("Fallversuch"));
        QVERIFY(!iniWert(einstellungenLesen(w.s->einstellungsDatei), "diagramm", "titel"));
        if (projekt) {
            w.r.dateien = {w.pfad("fall.kvp")};
            aktion(w, "ProjektSpeichern")->trigger();
        }
        dateiErsetzen(w.pfad(datei).toStdString(), inhalt.toStdString());
        w.s->dateiOeffnen(w.pfad(datei).toStdString());
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1, 2}));
        QCOMPARE(w.z.Diagramm.Titel, std::string(projekt ? "Fallversuch" : ""));

        // The project brings its title back.
        if (!projekt) return;
        Fenster neu;
        neu.s->einstellungsDatei = w.s->einstellungsDatei;
        neu.s->diagrammEinstellungenLesen();
        QVERIFY(neu.z.Diagramm.Titel.empty());
        neu.s->projektOeffnenAus(w.pfad("fall.kvp").toStdString());
        QCOMPARE(neu.z.Diagramm.Titel, std::string("Fallversuch"));
    }

    // A damaged or foreign file is refused with its reason; the work stays.
    void kaputteDatei_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("abgeschnitten")
            << QByteArray("{\"format\": \"kurvalo-projekt\", \"vers") << "kein gültiges JSON";
        QTest::newRow("fremd") << QByteArray("{\"format\": \"tabelle\"}")
                               << "Die Datei ist kein Kurvalo-Projekt.";
        QTest::newRow("leer") << QByteArray() << "Die Projektdatei ist leer.";
    }
    void kaputteDatei() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, meldung);
        Fenster w;
        arbeitEinrichten(w);
        const QImage bild = w.t.Bild->raster();
        const QString datei = w.pfad("kaputt.kvp");
        dateiErsetzen(datei.toStdString(), bytes.toStdString());
        w.r.erwarteMeldung("Das Projekt " + datei + " kann nicht geöffnet werden.\n");
        w.r.dateien = {datei};
        aktion(w, "ProjektOeffnen")->trigger();
        QVERIFY2(w.r.meldungen.back().text.contains(meldung),
                 qPrintable(w.r.meldungen.back().text));
        QCOMPARE(w.r.meldungen.back().symbol, Rueckfragen::Symbol::Stopp);
        QCOMPARE(w.text(0, 1), QString("1.00"));
        QCOMPARE(w.z.Diagramm.XBeschriftung, std::string("t in s"));
        QVERIFY(w.s->fitTexte);
        QCOMPARE(w.t.Bild->raster(), bild);
        QCOMPARE(w.f->windowTitle(), QString("Messwertdarstellung und Regression"));
    }

    // A setting the reader would refuse is not written into a file that
    // could never be opened.
    void nichtLesbarNichtGespeichert() {
        Fenster w;
        arbeitEinrichten(w);
        w.z.Diagramm.Breite = 50000;
        w.r.erwarteMeldung("Das Projekt kann nicht gespeichert werden, weil es sich so nicht "
                           "wieder öffnen ließe.\nDie Projektdatei ist beschädigt: das Feld "
                           "„diagramm.breite“ ist keine ganze Zahl von 100 bis 10000.");
        w.r.dateien = {w.pfad("breit.kvp")};
        aktion(w, "ProjektSpeichernUnter")->trigger();
        QVERIFY(!QFile::exists(w.pfad("breit.kvp")));
        QCOMPARE(w.f->windowTitle(), QString("Messwertdarstellung und Regression"));
    }

    // A file of a newer version opens what this one knows and says the rest.
    void neuereVersion() {
        Fenster w;
        arbeitEinrichten(w);
        std::string text = projektText(w.s->projekt());
        text.replace(text.find("\"version\": 2"), 12, "\"version\": 3");
        text.replace(text.find("\"kommastellen_x\""), 16, "\"dz\": [], \"kommastellen_x\"");
        const QString datei = w.pfad("neu.kvp");
        dateiErsetzen(datei.toStdString(), text);

        Fenster neu;
        neu.f->show();
        QVERIFY(QTest::qWaitForWindowExposed(neu.f));
        neu.r.erwarteMeldung("Das Projekt wurde mit einer neueren Version von Kurvalo "
                             "gespeichert (Format 3, diese Version kennt Format 2).\nNicht "
                             "geöffnet wurde: tabelle.dz.");
        neu.r.dateien = {datei};
        aktion(neu, "ProjektOeffnen")->trigger();
        QCOMPARE(neu.r.meldungen.back().symbol, Rueckfragen::Symbol::Hinweis);
        QCOMPARE(neu.z.MessWerte.Y, w.z.MessWerte.Y);
        QCOMPARE(neu.t.EditFunktion->text(), w.t.EditFunktion->text());
        QCOMPARE(neu.t.Bild->raster(), w.t.Bild->raster());
    }

    // "Zuletzt geöffnet" lists the last five files, newest first; one that
    // is gone is said and taken off.
    void zuletztGeoeffnet() {
        Fenster w;
        QMenu* menue = w.f->findChild<QMenu*>("MenueZuletzt");
        QVERIFY(menue);
        const auto texte = [&] {
            emit menue->aboutToShow();
            QStringList t;
            for (QAction* a : menue->actions()) t << a->text();
            return t;
        };
        QCOMPARE(texte(), QStringList{"(keine)"});

        arbeitEinrichten(w);
        for (const char* name : {"a.kvp", "b.kvp", "c.kvp", "d.kvp", "e.kvp", "f.kvp"}) {
            w.r.dateien = {w.pfad(name)};
            aktion(w, "ProjektSpeichernUnter")->trigger();
        }
        w.r.dateien = {w.pfad("werte.mew")};
        w.t.DatenSpeichern->trigger();
        const QString ordner = w.ordner.path();
        QCOMPARE(texte(), QStringList({"&1 werte.mew (" + ordner + ")", "&2 f.kvp (" + ordner + ")",
                                       "&3 e.kvp (" + ordner + ")", "&4 d.kvp (" + ordner + ")",
                                       "&5 c.kvp (" + ordner + ")"}));

        // Opening from the list: the project with its picture.
        w.t.ButtonImageClear->click();
        const QImage leer = w.t.Bild->raster();
        w.r.dreiwegAntworten = {Rueckfragen::Antwort::Nein};
        menue->actions().at(2)->trigger();
        QCOMPARE(w.f->windowTitle(), QString("Messwertdarstellung und Regression – e.kvp[*]"));
        QVERIFY(w.t.Bild->raster() != leer);
        QVERIFY(texte().first().endsWith("e.kvp (" + ordner + ")"));

        QFile::remove(w.pfad("d.kvp"));
        w.r.erwarteMeldung("Die Datei " + w.pfad("d.kvp") +
                           " gibt es nicht mehr; sie wird aus der Liste genommen.");
        texte();
        menue->actions().at(3)->trigger();
        QVERIFY(!texte().join(" ").contains("d.kvp"));
    }
    // Steps that the automatic plot finds anew are no change: a project
    // whose saved steps differ from them opens unchanged.
    void automatischeSchritteKeineAenderung() {
        Fenster w;
        arbeitEinrichten(w);
        QVERIFY(w.z.Diagramm.SkalAutomatisch);
        std::string text = projektText(w.s->projekt());
        const std::string schritt = "\"x_schritt\": ";
        const size_t stelle = text.find(schritt) + schritt.size();
        text.replace(stelle, text.find(',', stelle) - stelle, "0.7");
        const QString datei = w.pfad("schritte.kvp");
        dateiErsetzen(datei.toStdString(), text);

        Fenster neu;
        neu.f->show();
        QVERIFY(QTest::qWaitForWindowExposed(neu.f));
        neu.r.dateien = {datei};
        aktion(neu, "ProjektOeffnen")->trigger();
        QVERIFY(neu.z.Diagramm.XSkal != 0.7);
        QVERIFY(!neu.f->isWindowModified());
        QVERIFY(!neu.s->projektUngesichert());
        // A step typed with "automatisch" off is a change.
        neu.z.Diagramm.SkalAutomatisch = false;
        QVERIFY(neu.s->projektUngesichert());
    }

    // An entry of "Zuletzt geöffnet" whose name now holds a folder or a FIFO
    // is not gone: opening it says why it cannot be read, and it stays.
    void zuletztKeineDatei_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("Ordner") << false;
        QTest::newRow("FIFO") << true;
    }
    void zuletztKeineDatei() {
        QFETCH(bool, fifo);
        Fenster w;
        arbeitEinrichten(w);
        const QString datei = w.pfad("fall.kvp");
        w.r.dateien = {datei};
        aktion(w, "ProjektSpeichernUnter")->trigger();
        QVERIFY(QFile::remove(datei));
        if (fifo)
            QVERIFY(mkfifo(datei.toLocal8Bit().constData(), 0600) == 0);
        else
            QVERIFY(QDir(w.ordner.path()).mkdir("fall.kvp"));
        QMenu* menue = w.f->findChild<QMenu*>("MenueZuletzt");
        emit menue->aboutToShow();
        w.r.erwarteMeldung("Datei " + datei + " kann nicht gelesen werden (");
        menue->actions().at(0)->trigger();
        QVERIFY2(!w.r.meldungen.back().text.contains("gibt es nicht mehr"),
                 qPrintable(w.r.meldungen.back().text));
        emit menue->aboutToShow();
        QVERIFY(menue->actions().at(0)->text().startsWith("&1 fall.kvp"));
        QCOMPARE(w.z.Diagramm.XBeschriftung, std::string("t in s"));
    }

    // A key of a megabyte in a project gives a message of readable size.
    void langerSchluessel() {
        Fenster w;
        arbeitEinrichten(w);
        std::string text = projektText(w.s->projekt());
        const std::string name(size_t(1) << 20, 'k');
        text.replace(text.find("\"bild\""), 6, "\"" + name + "\": 1, \"bild\"");
        const QString datei = w.pfad("lang.kvp");
        dateiErsetzen(datei.toStdString(), text);

        Fenster neu;
        const QString erwartet = "Das Projekt enthält Angaben, die Kurvalo nicht kennt.\nNicht "
                                 "geöffnet wurde: " +
                                 QString(60, 'k') + "….";
        neu.r.erwarteMeldung(erwartet);
        neu.r.dateien = {datei};
        aktion(neu, "ProjektOeffnen")->trigger();
        QCOMPARE(neu.r.meldungen.back().text, erwartet);
        QCOMPARE(neu.z.MessWerte.Y, w.z.MessWerte.Y);
    }
};

QTEST_MAIN(ProjektbefehleTest)
#include "projektbefehle_test.moc"
