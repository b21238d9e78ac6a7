// SPDX-License-Identifier: GPL-3.0-or-later
// Data in and out of the window: text and CSV import with the column
// choice, CSV export, paste and copy in the table, files dropped on the
// window.

#include "fenster/dateien/spaltendialog.h"
#include "fensterfixture.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/einstellungen.h"
#include "kern/dateien/messdatei.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProgressDialog>
#include <QTableWidget>
#include <QUrl>
#include <QtTest>
#include <bit>

namespace {

QString schreiben(Fenster& w, const QString& name, const QByteArray& inhalt) {
    const QString pfad = w.pfad(name);
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size()) qFatal("schreiben");
    return pfad;
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ablegen(Fenster& w, const QList<QUrl>& urls) {
    QMimeData daten;
    daten.setUrls(urls);
    // The drop goes to the widget that accepted the drag's entering.
    QDragEnterEvent eintritt(QPoint(300, 200), Qt::CopyAction, &daten, Qt::LeftButton,
                             Qt::NoModifier);
    QCoreApplication::sendEvent(w.f, &eintritt);
    QDropEvent ablage(QPointF(300, 200), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.f, &ablage);
}

const QByteArray lageDaten = "\"Time (s)\",\"Acc x (m/s^2)\",\"Temp (°C)\"\n"
                             "0.0,1.5,20\n"
                             "0.5,NaN,21\n"
                             "1.0,2.5,22.25\n";

} // namespace

class DatenaustauschTest : public QObject {
    Q_OBJECT
private slots:
    // Three numeric columns: the choice is offered with the first two, the
    // chosen columns' names become the captions, rows without a pair are
    // skipped and named, and no old pair stays below the new ones.
    void textImportMitSpaltenwahl() {
        Fenster w;
        w.paare({{"9", "9"}, {"9", "9"}, {"9", "9"}, {"9", "9"}});
        w.r.dateien = {schreiben(w, "lage.csv", lageDaten)};
        w.r.spalten = {std::pair<size_t, size_t>{0, 2}};
        w.t.TextImportieren->trigger();
        QCOMPARE(w.r.spaltenVorwahl, (std::vector<std::pair<size_t, size_t>>{{0, 1}}));
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({0, 0.5, 1}));
        QCOMPARE(w.z.MessWerte.Y, std::vector<double>({20, 21, 22.25}));
        QCOMPARE(w.text(0, 3), QString("1.000"));
        QCOMPARE(w.text(1, 3), QString("22.250"));
        QVERIFY(w.text(0, 4).isEmpty());
        QCOMPARE(w.z.Diagramm.XBeschriftung, std::string("Time (s)"));
        QCOMPARE(w.z.Diagramm.YBeschriftung, std::string("Temp (°C)"));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));
        QVERIFY(w.r.meldungen.empty());

        // The first two columns: the NaN row is skipped and named.
        Fenster v;
        v.r.dateien = {schreiben(v, "lage.csv", lageDaten)};
        v.r.spalten = {std::nullopt};
        v.r.erwarteMeldung("1 Zeilen ohne Zahlenpaar wurden übersprungen, zuerst Zeile 3:");
        v.t.TextImportieren->trigger(); // cancelled: nothing imported, no folder remembered
        QVERIFY(v.r.meldungen.empty());
        QVERIFY(v.z.MessWerte.X.empty());
        QVERIFY(!ordnerLesen(v.s->einstellungsDatei, ordnerSchluessel::text));
        v.r.dateien = {v.pfad("lage.csv")};
        v.r.spalten = {std::pair<size_t, size_t>{0, 1}};
        v.t.TextImportieren->trigger();
        QCOMPARE(v.z.MessWerte.Y, std::vector<double>({1.5, 2.5}));
        QCOMPARE(v.r.meldungen.size(), size_t(1));
        QCOMPARE(v.r.meldungen[0].symbol, Rueckfragen::Symbol::Hinweis);
        QVERIFY(ordnerLesen(v.s->einstellungsDatei, ordnerSchluessel::text));
        QCOMPARE(
            v.r.meldungen[0].text,
            QString("1 Zeilen ohne Zahlenpaar wurden übersprungen, zuerst Zeile 3:\n0.5,NaN,21"));
    }

    // A chosen column without numbers is refused by name and the table
    // stays; a skipped row is quoted briefly, its control bytes as blanks.
    void textImportSpaltenpruefungUndZitat() {
        Fenster w;
        w.r.erwarteMeldung("Spalte 2 („Ort“) enthält keine Zahlen.");
        w.r.erwarteMeldung("1 Zeilen ohne Zahlenpaar wurden übersprungen, zuerst Zeile 3:");
        w.paare({{"9", "8"}});
        w.r.dateien = {schreiben(w, "orte.csv", "t;Ort;x;y\n0;Halle 2;1;2\n1;Halle 3;2;3\n")};
        w.r.spalten = {std::pair<size_t, size_t>{1, 2}};
        w.t.TextImportieren->trigger();
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text, QString("Spalte 2 („Ort“) enthält keine Zahlen."));
        QCOMPARE(w.text(0, 1), QString("9"));

        w.r.meldungen.clear();
        w.r.dateien = {
            schreiben(w, "bunt.csv", "x;y\n1;2\n\x1B[31mrot;" + QByteArray(200, 'a') + "\n3;4\n")};
        w.t.TextImportieren->trigger();
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1, 3}));
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text,
                 "1 Zeilen ohne Zahlenpaar wurden übersprungen, zuerst Zeile 3:\n [31mrot;" +
                     QString(71, 'a') + "…");
    }

    // Cancelling an import in its file dialog or its column choice shows
    // nothing and changes nothing: no data error over an empty table, and a
    // fit stays as it was.
    void importAbbrechen_data() {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<bool>("spaltenwahl");
        QTest::addColumn<bool>("gerechnet");
        QTest::newRow("Text, Dateidialog, leere Tabelle") << "TextImportieren" << false << false;
        QTest::newRow("Text, Spaltenwahl, leere Tabelle") << "TextImportieren" << true << false;
        QTest::newRow("Text, Spaltenwahl, nach einer Regression")
            << "TextImportieren" << true << true;
        QTest::newRow("Casio, Dateidialog, leere Tabelle") << "CasioImportieren" << false << false;
        QTest::newRow("Casio, Dateidialog, nach einer Regression")
            << "CasioImportieren" << false << true;
    }
    void importAbbrechen() {
        QFETCH(QString, befehl);
        QFETCH(bool, spaltenwahl);
        QFETCH(bool, gerechnet);
        Fenster w;
        if (gerechnet) {
            w.paare({{"1", "2"}, {"2", "4.5"}, {"3", "6"}});
            w.t.ButtonOK->click();
            w.f->findChild<QAction*>("yaxb1")->trigger();
            QVERIFY(w.t.ButtonAusgleichskurve->isEnabled());
        }
        const QString gleichung = w.t.EditFunktion->text();
        const QString hinweis = w.hinweis();
        const std::vector<double> x = w.z.MessWerte.X;
        const bool kurve = w.t.ButtonAusgleichskurve->isEnabled();
        const bool regression = w.t.MenueRegression->menuAction()->isEnabled();
        if (spaltenwahl) {
            w.r.dateien = {schreiben(w, "lage.csv", lageDaten)};
            w.r.spalten = {std::nullopt};
        } else {
            w.r.dateien = {std::nullopt};
        }
        w.f->findChild<QAction*>(befehl)->trigger();
        QCOMPARE(w.r.meldungen.size(), size_t(0));
        QCOMPARE(w.t.MenueRegression->menuAction()->isEnabled(), gerechnet);
        QCOMPARE(w.hinweis(), hinweis);
        QCOMPARE(w.z.MessWerte.X, x);
        QCOMPARE(w.t.EditFunktion->text(), gleichung);
        QCOMPARE(w.t.ButtonAusgleichskurve->isEnabled(), kurve);
        QCOMPARE(w.t.MenueRegression->menuAction()->isEnabled(), regression);
        QVERIFY(!QFile::exists(w.pfad("kurvalo/tavek_conf.ini")));
    }

    // A long import can be cancelled while it runs, also where it reads the
    // file's halves on two cores (from 16 MiB on); the table stays.
    void textImportAbbrechen() {
        Fenster w;
        w.r.erwarteMeldung("Der Import wurde abgebrochen; die Tabelle ist unverändert.");
        w.paare({{"9", "8"}});
        QByteArray gross = "x;y\n";
        gross += QByteArray("1;2\n").repeated(5 << 20);
        w.r.dateien = {schreiben(w, "gross.csv", gross)};
        bool abgebrochen = false;
        QTimer::singleShot(0, [&] {
            auto* d = w.f->findChild<QProgressDialog*>("importFortschritt");
            QVERIFY(d);
            d->cancel();
            abgebrochen = true;
        });
        w.t.TextImportieren->trigger();
        QVERIFY(abgebrochen);
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text,
                 QString("Der Import wurde abgebrochen; die Tabelle ist unverändert."));
        QCOMPARE(w.text(0, 1), QString("9"));
        QVERIFY(w.z.MessWerte.X.empty());
    }

    // Loading millions of pairs shows its progress and can be cancelled; the
    // table and the pairs stay.
    void ladenAbbrechen() {
        Fenster w;
        w.r.erwarteMeldung("Das Laden wurde abgebrochen; die Tabelle ist unverändert.");
        w.paare({{"9", "8"}});
        w.t.ButtonOK->click();
        QByteArray paare(16 * 400000, '\0'); // 400,000 pairs of zeros, 6.4 MB
        w.r.dateien = {schreiben(w, "gross.mew", paare)};
        bool abgebrochen = false;
        QTimer::singleShot(0, [&] {
            auto* d = w.f->findChild<QProgressDialog*>("ladeFortschritt");
            QVERIFY(d);
            d->cancel();
            abgebrochen = true;
        });
        w.t.DatenLaden->trigger();
        QVERIFY(abgebrochen);
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.text(0, 1), QString("9"));
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({9}));
    }

    // The column choice shows the names and first rows and offers the
    // numeric columns, the first two preselected.
    void spaltenDialog() {
        const TextDatei datei = textDateiLesen(lageDaten.toStdString());
        SpaltenDialog d(datei, 0, 1);
        auto* x = d.findChild<QComboBox*>("xSpalte");
        auto* y = d.findChild<QComboBox*>("ySpalte");
        QCOMPARE(x->currentText(), QString("Time (s)"));
        QCOMPARE(y->currentText(), QString("Acc x (m/s^2)"));
        QCOMPARE(y->count(), 3);
        auto* vorschau = d.findChild<QTableWidget*>("vorschau");
        QCOMPARE(vorschau->horizontalHeaderItem(2)->text(), QString("Temp (°C)"));
        QCOMPARE(vorschau->item(1, 1)->text(), QString("NaN"));
        y->setCurrentIndex(2);
        QCOMPARE(d.xSpalte(), size_t(0));
        QCOMPARE(d.ySpalte(), size_t(2));

        // The uncertainties: none unless chosen.
        auto* dy = d.findChild<QComboBox*>("dySpalte");
        QCOMPARE(dy->currentText(), QString("keine"));
        QCOMPARE(d.dySpalte(), keineSpalte);
        QCOMPARE(d.dxSpalte(), keineSpalte);
        dy->setCurrentIndex(3);
        QCOMPARE(d.dySpalte(), size_t(2));
    }

    // German spreadsheet text with two columns imports without a choice;
    // a file without two columns of numbers leaves the table as it was.
    void textImportOhneWahlUndFehler() {
        Fenster w;
        w.r.erwarteMeldung("Die Datei enthält keine zwei Spalten mit Zahlen.");
        w.r.dateien = {schreiben(w, "calc.csv", "\xEF\xBB\xBFx;y\r\n\"1,5\";2\r\n3;\"4,25\"\r\n")};
        w.t.TextImportieren->trigger();
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1.5, 3}));
        QCOMPARE(w.text(1, 2), QString("4.250"));

        w.r.dateien = {schreiben(w, "eine.txt", "a\n1\n2\n")};
        w.t.TextImportieren->trigger();
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].symbol, Rueckfragen::Symbol::Stopp);
        QCOMPARE(w.r.meldungen[0].text,
                 QString("Die Datei enthält keine zwei Spalten mit Zahlen."));
        QCOMPARE(w.text(0, 1), QString("1.500"));
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1.5, 3}));
    }

    // Both dialects; the German one is offered first. What is written
    // imports back to the same doubles.
    void csvExport_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("Semikolon, Dezimalkomma") << 0 << "0,1;-2";
        QTest::newRow("Komma, Dezimalpunkt") << 1 << "0.1,-2";
    }
    void csvExport() {
        QFETCH(int, filter);
        QFETCH(QString, zeile);
        Fenster w;
        w.paare({{"0.1", "-2"}, {"1e300", "5e-324"}, {"-0", "0.3"}});
        w.t.ButtonOK->click();
        w.z.Diagramm.XBeschriftung = "Zeit (s)";
        w.r.dateien = {w.pfad("aus")};
        w.r.filterWahl = filter;
        w.t.DatenExportieren->trigger();
        QCOMPARE(w.r.dateiDialoge.back().filterNummer, 0);
        QVERIFY(w.r.dateiDialoge.back().filter.startsWith("CSV (Semikolon, Dezimalkomma)|*.csv|"));
        const QString inhalt = QString::fromUtf8(lesen(w.pfad("aus.csv")));
        QVERIFY2(inhalt.split("\r\n").contains(zeile), qPrintable(inhalt));

        Fenster v;
        v.r.dateien = {w.pfad("aus.csv")};
        v.t.TextImportieren->trigger();
        QCOMPARE(v.z.MessWerte.X.size(), size_t(3));
        for (size_t i = 0; i < 3; ++i) {
            QCOMPARE(std::bit_cast<quint64>(v.z.MessWerte.X[i]),
                     std::bit_cast<quint64>(w.z.MessWerte.X[i]));
            QCOMPARE(std::bit_cast<quint64>(v.z.MessWerte.Y[i]),
                     std::bit_cast<quint64>(w.z.MessWerte.Y[i]));
        }
        QCOMPARE(v.z.Diagramm.XBeschriftung, std::string("Zeit (s)"));
    }

    // A block from a spreadsheet goes in at the current cell and leaves the
    // entry state; a block with a cell that is no number changes nothing.
    void einfuegen() {
        Fenster w;
        w.r.erwarteMeldung("Es wurde nichts eingefügt. Zeile 2, Spalte 2 ist keine Zahl: 'x'");
        w.paare({{"1", "10"}, {"2", "20"}});
        w.t.ButtonOK->click();
        WerteTabelle* t = w.t.GridDaten;
        t->setCurrentIndex(t->model()->index(1, 0)); // row 2
        QGuiApplication::clipboard()->setText("1,5\t2\r\n3\t4,25\r\n");
        w.t.Einfuegen->trigger();
        QCOMPARE(w.text(0, 2), QString("1.500"));
        QCOMPARE(w.text(1, 3), QString("4.250"));
        QCOMPARE(w.text(0, 1), QString("1"));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisEingabe));
        QVERIFY(!w.t.MenueRegression->menuAction()->isEnabled());

        QGuiApplication::clipboard()->setText("7\t8\n9\tx\n");
        w.t.Einfuegen->trigger();
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text,
                 QString("Es wurde nichts eingefügt. Zeile 2, Spalte 2 ist keine Zahl: 'x'"));
        QCOMPARE(w.text(0, 2), QString("1.500"));

        // One column goes into the column of the current cell.
        t->setCurrentIndex(t->model()->index(0, 1));
        QGuiApplication::clipboard()->setText("5\n6\n");
        w.t.Einfuegen->trigger();
        QCOMPARE(w.text(1, 1), QString("5.000"));
        QCOMPARE(w.text(1, 2), QString("6.000"));
        QCOMPARE(w.text(0, 1), QString("1"));
    }

    // The selected cells go to the clipboard as tab-separated text.
    void kopieren() {
        Fenster w;
        w.paare({{"1", "10"}, {"2.5", "20"}, {"3", "30"}});
        WerteTabelle* t = w.t.GridDaten;
        t->selectionModel()->select(
            QItemSelection(t->model()->index(0, 0), t->model()->index(1, 1)),
            QItemSelectionModel::ClearAndSelect);
        w.t.Kopieren->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("1\t10\n2.5\t20\n"));

        // With the report box or the equation in focus, the shortcut copies
        // their selection, not the table's cells.
        w.t.ButtonOK->click();
        w.f->findChild<QAction*>("yaxb1")->trigger();
        w.f->show();
        w.f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.f));
        w.t.MemoReg->setFocus();
        w.t.MemoReg->selectAll();
        QTRY_VERIFY(w.t.MemoReg->hasFocus());
        w.t.Kopieren->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), w.t.MemoReg->toPlainText());
        w.t.EditFunktion->setFocus();
        w.t.EditFunktion->selectAll();
        QTRY_VERIFY(w.t.EditFunktion->hasFocus());
        w.t.Kopieren->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), w.t.EditFunktion->text());
    }

    // A file dropped on the window is opened as its menu command would;
    // other files are refused with a message.
    void ablegen() {
        Fenster w;
        w.r.erwarteMeldung("Diese Datei kann nicht geöffnet werden:");
        TMessWerte m;
        m.X = {1, 2};
        m.Y = {3, 4};
        dateiErsetzen(w.pfad("paare.mew").toStdString(), messdateiBytes(m));
        ::ablegen(w, {QUrl::fromLocalFile(w.pfad("paare.mew"))});
        QCOMPARE(w.z.MessWerte.Y, std::vector<double>({3, 4}));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));
        QVERIFY(w.r.dateiDialoge.empty());

        ::ablegen(w, {QUrl::fromLocalFile(schreiben(w, "bild.png", "png"))});
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QVERIFY(w.r.meldungen[0].text.startsWith("Diese Datei kann nicht geöffnet werden:"));
        QCOMPARE(w.z.MessWerte.Y, std::vector<double>({3, 4}));
    }
};

QTEST_MAIN(DatenaustauschTest)
#include "datenaustausch_test.moc"
