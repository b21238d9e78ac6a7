// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/diagramm/bildflaeche.h"
#include "fensterfixture.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/einstellungen.h"
#include "kern/dateien/messdatei.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <jpeglib.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::string lies(const QString& pfad) {
    std::string s;
    dateiLesen(pfad.toStdString(), s);
    return s;
}

std::optional<std::string> ordner(Fenster& w, const char* schluessel) {
    return ordnerLesen(w.s->einstellungsDatei, schluessel);
}

// "1 nan -inf" as numbers.
std::vector<double> zahlen(const QString& text) {
    std::vector<double> v;
    for (const QString& t : text.split(' ', Qt::SkipEmptyParts))
        v.push_back(std::strtod(t.toLatin1().constData(), nullptr));
    return v;
}

// Works the real dialogs as a user would: types the next name into each
// file dialog and confirms it, and closes each message box with OK after
// noting its text. A question with Yes and No (whether to replace a file)
// is noted and answered from `ersetzen` (No when none is left). The print
// dialog prints into the file named next. A file dialog that is still open
// after its name was confirmed refused the name; it is noted and cancelled.
class Bediener : public QObject {
public:
    std::deque<QString> eingaben;
    std::deque<bool> ersetzen;
    QStringList meldungen;
    QStringList ersetzFragen;
    QStringList abgelehnt;

    Bediener() {
        connect(&m_uhr, &QTimer::timeout, this, &Bediener::schritt);
        m_uhr.start(10);
    }

private:
    void schritt() {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->button(QMessageBox::Yes)) {
            ersetzFragen << box->text();
            const bool ja = !ersetzen.empty() && ersetzen.front();
            if (!ersetzen.empty()) ersetzen.pop_front();
            box->button(ja ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (box) {
            meldungen << box->text();
            box->accept();
        } else if (auto* d = qobject_cast<QFileDialog*>(w)) {
            if (d == m_bestaetigt || eingaben.empty()) {
                if (d == m_bestaetigt)
                    abgelehnt << d->findChild<QLineEdit*>("fileNameEdit")->text();
                m_bestaetigt = nullptr;
                d->reject();
                return;
            }
            d->findChild<QLineEdit*>("fileNameEdit")->setText(eingaben.front());
            eingaben.pop_front();
            m_bestaetigt = d;
            QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        } else if (auto* druck = qobject_cast<QPrintDialog*>(w); druck && !eingaben.empty()) {
            // Into a file: the last printer of the list.
            auto* drucker = druck->findChild<QComboBox*>("printers");
            drucker->setCurrentIndex(drucker->count() - 1);
            druck->findChild<QLineEdit*>("filename")->setText(eingaben.front());
            eingaben.pop_front();
            QMetaObject::invokeMethod(druck, "accept", Qt::QueuedConnection);
        } else if (w) {
            w->close();
        }
    }
    QTimer m_uhr;
    QPointer<QFileDialog> m_bestaetigt;
};

// The main window with the real dialogs.
struct EchtesFenster {
    QTemporaryDir ordner;
    Arbeitszustand z;
    QtRueckfragen r;
    Programm p{z, r};
    Hauptfenster* f = &p.hauptfenster;
    Sitzung* s = &p.sitzung;
    FensterTeile t{*f};
    EchtesFenster() {
        r.setzeEltern(f);
        s->einstellungsDatei = pfad("kurvalo/tavek_conf.ini").toStdString();
        s->OpenDialog1.anfangsordner = s->SaveDialog1.anfangsordner = ordner.path() + "/";
    }
    QString pfad(const QString& name) const { return ordner.filePath(name); }
};

// Opens the FIFO's writing end when the program has not come back within
// five seconds, so that a program blocked in opening it goes on.
class Waechter {
public:
    explicit Waechter(const std::string& fifo)
        : m_faden([this, fifo] {
              std::unique_lock<std::mutex> sperre(m_mutex);
              if (m_bedingung.wait_for(sperre, std::chrono::seconds(5),
                                       [this] { return m_fertig; }))
                  return;
              festgehangen = true;
              while (!m_fertig) {
                  const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) close(fd);
                  m_bedingung.wait_for(sperre, std::chrono::milliseconds(10));
              }
          }) {}
    ~Waechter() {
        {
            std::lock_guard<std::mutex> sperre(m_mutex);
            m_fertig = true;
        }
        m_bedingung.notify_all();
        m_faden.join();
    }
    std::atomic<bool> festgehangen = false;

private:
    std::mutex m_mutex;
    std::condition_variable m_bedingung;
    bool m_fertig = false;
    std::thread m_faden;
};

} // namespace

class DateibefehleTest : public QObject {
    Q_OBJECT
private slots:
    void speichernUndLaden() {
        Fenster w;
        w.paare({{"0.0004", "1"}, {"12.3456789", "-0.5"}, {"1e300", "3"}});
        w.t.ButtonOK->click();
        w.r.dateien = {w.pfad("werte"), w.pfad("werte.mew")};
        w.t.DatenSpeichern->trigger();
        QCOMPARE(w.r.dateiDialoge[0].titel, QString("Messwertedatei speichern"));
        QCOMPARE(w.r.dateiDialoge[0].filter, QString("Messwerte (*.mew)|*.MEW"));
        QCOMPARE(w.r.dateiDialoge[0].standardEndung, QString("mew"));
        QVERIFY(w.r.dateiDialoge[0].anfangsordner.isEmpty());
        QCOMPARE(lies(w.pfad("werte.mew")).size(), size_t(48)); // the default extension
        const std::string erste = lies(w.pfad("werte.mew"));

        // A second save over the same file works; the backup holds the first.
        w.t.DatenSpeichern->trigger();
        QVERIFY(w.r.meldungen.empty());
        QCOMPARE(lies(w.pfad("werte.BAK")), erste);
        QCOMPARE(w.r.dateiDialoge[1].dateiname, w.pfad("werte.mew")); // offered again

        // Loading into a table of 5 pairs keeps rows 4 and 5; nothing loses digits.
        Fenster v;
        v.paare({{"9", "9"}, {"9", "9"}, {"9", "9"}, {"4", "40"}, {"5", "50"}});
        v.r.dateien = {w.pfad("werte.mew")};
        v.s->einstellungsDatei = w.s->einstellungsDatei;
        v.t.DatenLaden->trigger();
        QVERIFY(v.r.meldungen.empty());
        QCOMPARE(v.r.dateiDialoge[0].titel, QString("Messwertedatei öffnen"));
        QVERIFY(v.r.dateiDialoge[0].anfangsordner.isEmpty()); // keys are independent
        QCOMPARE(v.text(0, 1), QString("0.000"));
        QCOMPARE(v.text(0, 2), QString("12.346"));
        QCOMPARE(v.text(1, 2), QString("-0.500"));
        QCOMPARE(v.z.MessWerte.X, std::vector<double>({0.0004, 12.3456789, 1e300, 4, 5}));
        QCOMPARE(v.hinweis(), v.hinweisText(HinweisBereit));
        QCOMPARE(ordner(v, "daten_lesen"), ordnerVon(w.pfad("x").toStdString()));
        QCOMPARE(ordner(v, "daten_schreiben"), ordnerVon(w.pfad("x").toStdString()));

        // The next dialog of that command opens in the remembered folder.
        v.r.dateien = {std::nullopt};
        v.t.DatenLaden->trigger();
        QCOMPARE(v.r.dateiDialoge[1].anfangsordner,
                 QString::fromStdString(ordnerVon(w.pfad("x").toStdString())));
    }

    // Without pairs taken over there is nothing to save: the command says so
    // before any dialog and writes no file, also where the question about
    // unsaved pairs leads to it, which then keeps the work.
    void speichernOhnePaare_data() {
        QTest::addColumn<QStringList>("paare"); // "x|y", rows from 1
        QTest::addColumn<bool>("uebernommen");  // "Werte übernehmen" clicked first
        QTest::newRow("leere Tabelle") << QStringList() << false;
        QTest::newRow("getippt, nicht übernommen")
            << QStringList{"1|10", "2|20", "3|30", "4|40"} << false;
        QTest::newRow("Übernahme mit Datenfehler") << QStringList{"1|10", "2|"} << true;
    }
    void speichernOhnePaare() {
        QFETCH(QStringList, paare);
        QFETCH(bool, uebernommen);
        Fenster w;
        for (int i = 0; i < paare.size(); ++i)
            for (int s = 0; s < 2; ++s)
                w.zelle(s, size_t(i + 1), paare[i].section('|', s, s).toUtf8().constData());
        if (uebernommen) {
            w.r.erwarteMeldung("In Zeile 2 fehlt der y-Wert");
            w.t.ButtonOK->click();
        }
        const QString keinePaare = "Es gibt keine Wertepaare zu speichern";
        // A table that differs: "Nein" saves the pairs last taken over, none.
        if (!paare.isEmpty()) w.r.dreiwegAntworten = {Rueckfragen::Antwort::Nein};
        w.r.erwarteMeldung(keinePaare);
        w.t.DatenSpeichern->trigger();
        QVERIFY(!w.r.meldungen.empty());
        QCOMPARE(w.r.meldungen.back().titel, QString("Daten speichern"));
        QVERIFY(w.r.dateiDialoge.empty());
        QCOMPARE(QDir(w.ordner.path()).entryList({"*.mew", "*.MEW"}, QDir::Files), QStringList());
        if (paare.isEmpty()) return;

        // Closing: "Ja" to save first, "Nein" to the take-over: nothing is
        // saved, and the program does not close.
        w.s->getippt();
        w.r.dreiwegAntworten = {Rueckfragen::Antwort::Ja, Rueckfragen::Antwort::Nein};
        w.r.erwarteMeldung(keinePaare);
        QVERIFY(!w.s->aenderungenSichern());
        QVERIFY(w.s->ungesicherteAenderungen());
    }

    // A measurement file holds pairs only: with Δy or Δx the save asks first
    // and points to the project; "Nein" saves nothing, "Ja" the pairs.
    void speichernMitUnsicherheiten_data() {
        QTest::addColumn<int>("spalte");
        QTest::addColumn<bool>("uebernommen");
        QTest::newRow("Δy übernommen") << int(spalteDY) << true;
        QTest::newRow("Δx übernommen") << int(spalteDX) << true;
        // The pairs last taken over have none, but the table's Δ are not saved either.
        QTest::newRow("Δy nur in der Tabelle") << int(spalteDY) << false;
    }
    void speichernMitUnsicherheiten() {
        QFETCH(int, spalte);
        QFETCH(bool, uebernommen);
        Fenster w;
        w.paare({{"1", "10"}, {"2", "20"}});
        w.t.ButtonOK->click();
        w.zelle(spalte, 2, "0.5");
        if (uebernommen)
            w.t.ButtonOK->click();
        else
            w.r.dreiwegAntworten = {Rueckfragen::Antwort::Nein};
        w.r.antworten = {false};
        w.t.DatenSpeichern->trigger();
        QVERIFY(w.r.dateiDialoge.empty());
        QCOMPARE(w.r.fragen.last(),
                 QString("Daten speichern|Eine Messwertedatei (.mew) speichert nur die "
                         "Wertepaare x und y; die Unsicherheiten Δy und Δx der Tabelle gehen "
                         "darin verloren.\nUm sie zu behalten, speichern Sie mit „Projekt "
                         "speichern“.\n\nTrotzdem nur die Wertepaare speichern?"));

        if (!uebernommen) w.r.dreiwegAntworten = {Rueckfragen::Antwort::Nein};
        w.r.antworten = {true};
        w.r.dateien = {w.pfad("paare.mew")};
        w.t.DatenSpeichern->trigger();
        TMessWerte m;
        m.X = {1, 2};
        m.Y = {10, 20};
        QCOMPARE(lies(w.pfad("paare.mew")), messdateiBytes(m));
        QVERIFY(w.r.meldungen.empty());
    }

    // The name a command works on: an existing file opens as it is named;
    // the default extension goes to a name without one that does not exist
    // (open) or to any name without one (save).
    void nameAusDialog_data() {
        QTest::addColumn<bool>("speichern");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("name");
        QTest::newRow("öffnen, vorhanden ohne Endung") << false << "rohdaten"
                                                       << "rohdaten";
        QTest::newRow("öffnen, fehlt") << false << "fehlt"
                                       << "fehlt.mew";
        QTest::newRow("öffnen, fehlt mit Endung") << false << "fehlt.txt"
                                                  << "fehlt.txt";
        QTest::newRow("öffnen, Punkt nur im Ordner") << false << "ordner.v2/fehlt"
                                                     << "ordner.v2/fehlt.mew";
        QTest::newRow("speichern, vorhanden ohne Endung") << true << "rohdaten"
                                                          << "rohdaten.mew";
        QTest::newRow("speichern, andere Endung") << true << "werte.dat"
                                                  << "werte.dat";
    }
    void nameAusDialog() {
        QFETCH(bool, speichern);
        QFETCH(QString, eingabe);
        QFETCH(QString, name);
        Fenster w;
        if (speichern) w.z.MessWerte.X = w.z.MessWerte.Y = {1}; // a pair to save
        QDir(w.ordner.path()).mkdir("ordner.v2");
        dateiErsetzen(w.pfad("rohdaten").toStdString(), "");
        w.r.dateien = {w.pfad(eingabe)};
        if (!speichern)
            w.r.erwarteMeldung(QFile::exists(w.pfad(eingabe)) ? "Sie haben entweder keine Werte"
                                                              : "Fehler bei Bereichsprüfung.");
        (speichern ? w.t.DatenSpeichern : w.t.DatenLaden)->trigger();
        QCOMPARE((speichern ? w.s->SaveDialog1 : w.s->OpenDialog1).dateiname, w.pfad(name));
        if (speichern) QVERIFY(QFile::exists(w.pfad(name)));
        QCOMPARE(lies(w.pfad("rohdaten")), std::string()); // never saved over
    }

    // A file without extension loads as it is named; a missing name gets ".mew".
    void ladenOhneEndung() {
        Fenster w;
        w.r.erwarteMeldung("Fehler bei Bereichsprüfung.");
        TMessWerte m;
        m.X = m.Y = {2.5};
        dateiErsetzen(w.pfad("rohdaten").toStdString(), messdateiBytes(m));
        w.r.dateien = {w.pfad("rohdaten"), w.pfad("fehlt")};
        w.t.DatenLaden->trigger();
        QCOMPARE(w.z.MessWerte.X, std::vector<double>{2.5});
        w.t.DatenLaden->trigger();
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text, QString("Fehler bei Bereichsprüfung."));
        QCOMPARE(w.s->OpenDialog1.dateiname, w.pfad("fehlt.mew"));
    }

    // The warning after a load with NAN or INF says where they are and what
    // the take-over makes of the table, which counts each column's numbers
    // down to the first value that is none.
    void ladenMitNichtZahlen_data() {
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QString>("warnung");
        QTest::addColumn<int>("paare"); // taken over
        const QString anfang = "Die Datei enthält ";
        QTest::newRow("nur x in Zeile 3")
            << "1 2 nan 4"
            << "1 2 3 4"
            << anfang + "einen Wert, der keine Zahl ist (NAN oder INF), in Zeile 3. "
                        "Übernommen werden nur die 2 Paare davor."
            << 2;
        QTest::newRow("x und y in Zeile 3")
            << "1 2 nan 4"
            << "1 2 inf 4"
            << anfang + "2 Werte, die keine Zahlen sind (NAN oder INF), in Zeile 3. "
                        "Übernommen werden nur die 2 Paare davor."
            << 2;
        QTest::newRow("verschiedene Zeilen")
            << "1 nan 3 4 5"
            << "1 2 3 4 -inf"
            << anfang + "2 Werte, die keine Zahlen sind (NAN oder INF), in den Zeilen 2 und 5. "
                        "Übernommen wird nur das Paar davor."
            << 1;
        QTest::newRow("erste Zeile")
            << "-inf 2"
            << "nan 2"
            << anfang + "2 Werte, die keine Zahlen sind (NAN oder INF), in Zeile 1. "
                        "Deshalb wird nichts übernommen."
            << 0;
        QTest::newRow("viele Zeilen")
            << "1 nan 3 nan 5 nan 7 nan 9 nan 11 nan"
            << "1 inf 3 inf 5 inf 7 inf 9 inf 11 inf"
            << anfang + "12 Werte, die keine Zahlen sind (NAN oder INF), in den Zeilen 2, 4, 6, "
                        "8, 10 und einer weiteren. Übernommen wird nur das Paar davor."
            << 1;
    }
    void ladenMitNichtZahlen() {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QString, warnung);
        QFETCH(int, paare);
        Fenster w;
        TMessWerte m;
        m.X = zahlen(x);
        m.Y = zahlen(y);
        dateiErsetzen(w.pfad("nan.mew").toStdString(), messdateiBytes(m));
        w.paare(
            {{"7", "7"}, {"7", "7"}, {"7", "7"}, {"7", "7"}, {"7", "7"}, {"7", "7"}, {"7", "7"}});
        w.r.dateien = {w.pfad("nan.mew")};
        w.r.erwarteMeldung(warnung);
        if (!paare) w.r.erwarteMeldung("Sie haben entweder keine Werte");
        w.t.DatenLaden->trigger();
        QVERIFY(!w.r.meldungen.empty());
        QCOMPARE(w.r.meldungen[0].symbol, Rueckfragen::Symbol::Warnung);
        QCOMPARE(w.r.meldungen[0].text, warnung);
        QCOMPARE(w.z.MessWerte.X.size(), size_t(paare));
        QCOMPARE(w.r.meldungen.size(), size_t(paare ? 1 : 2));
        if (!paare) QCOMPARE(w.r.meldungen[1].titel, QString("Datenfehler"));
    }

    // The real open dialog hands back the name as typed: a file without
    // extension opens as it is named, and a missing name reaches the
    // command's own handling, with the default extension added.
    void echteDialoge_data() {
        QTest::addColumn<int>("befehl"); // 0 load, 1 import, 2 save
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("datei"); // the file the command worked on
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<int>("paare"); // taken over by a load or import
        const QString datenfehler = "Sie haben entweder keine Werte \neingegeben oder die Anzahl "
                                    "der\nx- und y-Werte ist unterschiedlich";
        QTest::newRow("Laden ohne Endung") << 0 << "rohdaten"
                                           << "rohdaten" << QStringList() << 1;
        QTest::newRow("Laden, Datei fehlt")
            << 0 << "fehlt"
            << "fehlt.mew" << QStringList{"Fehler bei Bereichsprüfung."} << 0;
        QTest::newRow("Import ohne Endung") << 1 << "rohdaten"
                                            << "rohdaten" << QStringList() << 1;
        QTest::newRow("Import, Datei fehlt") << 1 << "fehlt"
                                             << "fehlt.cat" << QStringList{datenfehler} << 0;
        QTest::newRow("Speichern ohne Endung") << 2 << "neu"
                                               << "neu.mew" << QStringList() << 0;
    }
    void echteDialoge() {
        QFETCH(int, befehl);
        QFETCH(QString, eingabe);
        QFETCH(QString, datei);
        QFETCH(QStringList, meldungen);
        QFETCH(int, paare);
        EchtesFenster w;
        TMessWerte m;
        m.X = m.Y = {2.5};
        if (befehl == 0) dateiErsetzen(w.pfad("rohdaten").toStdString(), messdateiBytes(m));
        if (befehl == 1)
            dateiErsetzen(w.pfad("rohdaten").toStdString(),
                          "Data Type:LT\r\n%Data Record\r\n2.5\r\n%End\r\n%Data "
                          "Record\r\n2.5\r\n%End\r\n");
        if (befehl == 2) w.z.MessWerte = m;
        Bediener b;
        b.eingaben = {eingabe};
        (befehl == 0   ? w.t.DatenLaden
         : befehl == 1 ? w.t.CasioImportieren
                       : w.t.DatenSpeichern)
            ->trigger();
        QCOMPARE(b.abgelehnt, QStringList());
        QCOMPARE(b.meldungen, meldungen);
        const DateiDialogZustand& dialog = befehl == 2 ? w.s->SaveDialog1 : w.s->OpenDialog1;
        QCOMPARE(dialog.dateiname, w.pfad(datei));
        if (befehl == 2)
            QCOMPARE(lies(w.pfad(datei)), messdateiBytes(m));
        else
            QCOMPARE(w.z.MessWerte.X, std::vector<double>(size_t(paare), 2.5));
    }

    // A FIFO named as input is refused at once, from the dialog and dropped
    // on the window alike: the window never waits for a writer.
    void fifoAlsEingabe_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ablegen");
        QTest::addColumn<QString>("meldung"); // %1: the file
        QTest::newRow("Daten laden") << "rohr.mew" << false << "Fehler bei Bereichsprüfung.";
        QTest::newRow("Import Text")
            << "rohr.csv" << false << "Datei %1 kann nicht gelesen werden.";
        QTest::newRow("abgelegt") << "rohr.csv" << true << "Datei %1 kann nicht gelesen werden.";
    }
    void fifoAlsEingabe() {
        QFETCH(QString, name);
        QFETCH(bool, ablegen);
        QFETCH(QString, meldung);
        Fenster w;
        const QString pfad = w.pfad(name);
        w.r.erwarteMeldung(QString(meldung).replace("%1", pfad));
        QVERIFY(mkfifo(pfad.toLocal8Bit().constData(), 0600) == 0);
        {
            Waechter waechter(pfad.toStdString());
            if (ablegen) {
                QMimeData daten;
                daten.setUrls({QUrl::fromLocalFile(pfad)});
                QDragEnterEvent eintritt(QPoint(300, 200), Qt::CopyAction, &daten, Qt::LeftButton,
                                         Qt::NoModifier);
                QCoreApplication::sendEvent(w.f, &eintritt);
                QDropEvent ablage(QPointF(300, 200), Qt::CopyAction, &daten, Qt::LeftButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(w.f, &ablage);
            } else {
                w.r.dateien = {pfad};
                (name.endsWith(".mew") ? w.t.DatenLaden : w.t.TextImportieren)->trigger();
            }
            QVERIFY(!waechter.festgehangen);
        }
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text, QString(meldung).replace("%1", pfad));
    }

    // A settings file that cannot be written does not stop a load or import
    // half-way: the pairs are taken over and warned about, then the folder
    // not remembered is reported.
    void ordnerNichtGemerkt_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<int>("warnungen");
        TMessWerte m;
        m.X = {1, 2};
        m.Y = {3, 4};
        QTest::newRow("Daten laden")
            << "werte.mew" << QByteArray::fromStdString(messdateiBytes(m) + "12345") << 1;
        QTest::newRow("Import Casio")
            << "liste.cat"
            << QByteArray("Data Type:LT\r\n%Data Record\r\n1\r\n2\r\n%End\r\n"
                          "%Data Record\r\n3\r\n4\r\n%End\r\n")
            << 0;
        QTest::newRow("Import Text") << "werte.csv" << QByteArray("1;3\n2;4\n") << 0;
    }
    void ordnerNichtGemerkt() {
        QFETCH(QString, name);
        QFETCH(QByteArray, inhalt);
        QFETCH(int, warnungen);
        Fenster w;
        dateiErsetzen(w.pfad("kurvalo").toStdString(), "kein Ordner");
        dateiErsetzen(w.pfad(name).toStdString(), inhalt.toStdString());
        w.r.dateien = {w.pfad(name)};
        if (warnungen) w.r.erwarteMeldung("unvollständigen Datensatz");
        w.r.erwarteMeldung("nach tavek_conf.ini kann nicht geschrieben werden.");
        (name.endsWith(".mew")   ? w.t.DatenLaden
         : name.endsWith(".cat") ? w.t.CasioImportieren
                                 : w.t.TextImportieren)
            ->trigger();
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1, 2}));
        QCOMPARE(w.z.MessWerte.Y, std::vector<double>({3, 4}));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));
        QCOMPARE(w.r.meldungen.size(), size_t(warnungen + 1));
        QCOMPARE(w.r.meldungen.back().text,
                 QString("nach tavek_conf.ini kann nicht geschrieben werden."));
    }

    // A cancelled load changes nothing and says nothing: no "Datenfehler"
    // about an empty table, no take-over of pairs typed meanwhile.
    void ladenAbgebrochen() {
        Fenster w;
        w.r.dateien = {std::nullopt};
        w.t.DatenLaden->trigger();
        QVERIFY(w.r.meldungen.empty());
        QVERIFY(!QFile::exists(w.pfad("kurvalo/tavek_conf.ini")));

        w.s->tabelle.setzeText(0, 1, "1");
        w.s->tabelle.setzeText(1, 1, "2");
        w.r.dateien = {std::nullopt};
        w.t.DatenLaden->trigger();
        QVERIFY(w.r.meldungen.empty());
        QVERIFY(w.z.MessWerte.X.empty());
    }

    void ladenVielePaare() {
        Fenster w;
        w.r.erwarteMeldung("unvollständigen Datensatz");
        TMessWerte m;
        for (int i = 1; i <= 300; ++i) {
            m.X.push_back(i);
            m.Y.push_back(i * 0.5);
        }
        std::string bytes;
        {
            TMessWerte kopie = m;
            Fenster s;
            s.z.MessWerte = kopie;
            s.r.dateien = {w.pfad("viele.mew")};
            s.t.DatenSpeichern->trigger();
        }
        QFile(w.pfad("viele.mew")).resize(300 * 16 + 5); // a damaged last record
        w.r.dateien = {w.pfad("viele.mew")};
        w.t.DatenLaden->trigger();
        QCOMPARE(w.z.MessWerte.X.size(), size_t(300));
        QCOMPARE(w.text(1, 300), QString("150.000"));
        QCOMPARE(w.t.GridDaten->model()->rowCount(), 301);
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QVERIFY(w.r.meldungen[0].text.contains("unvollständigen Datensatz"));
    }

    // A large file loads in steps that keep the window painted; the set is whole.
    void grosseDatei() {
        Fenster w;
        TMessWerte m;
        for (int i = 0; i < 300000; ++i) {
            m.X.push_back(i * 0.001);
            m.Y.push_back(-i);
        }
        dateiErsetzen(w.pfad("gross.mew").toStdString(), messdateiBytes(m));
        w.r.dateien = {w.pfad("gross.mew")};
        w.t.DatenLaden->trigger();
        QVERIFY(w.r.meldungen.empty());
        QCOMPARE(w.z.MessWerte.X, m.X);
        QCOMPARE(w.z.MessWerte.Y, m.Y);
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));
    }

    void importMitVerschachteltemLauf() {
        Fenster w;
        w.r.erwarteMeldung("Kein gültiges Datenformat - Andere Datei öffnen!");
        dateiErsetzen(w.pfad("matrix.cat").toStdString(),
                      "Data Type:MT\r\n%Data Record\r\n1\r\n%End\r\n");
        dateiErsetzen(
            w.pfad("listen.cat").toStdString(),
            "Data Type:LT\r\n%Data Record\r\nValue : 1 1 1.23456789\r\nValue : 2 1 2\r\n%End\r\n"
            "%Data Record\r\n3\r\n4\\EE1\r\n%End\r\n");
        w.paare({{"9", "9"}, {"9", "9"}, {"7", "70"}});
        w.r.dateien = {w.pfad("matrix.cat"), w.pfad("listen.cat")};
        w.t.CasioImportieren->trigger();
        QCOMPARE(w.r.dateiDialoge.size(), size_t(2));
        QCOMPARE(w.r.dateiDialoge[0].titel, QString("Import aus einer Casio-Datei"));
        QCOMPARE(w.r.dateiDialoge[0].filter, QString("Casio CAT-Dateien (*.cat)|*.CAT"));
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].symbol, Rueckfragen::Symbol::Keins);
        QCOMPARE(w.r.meldungen[0].titel, QString("Fehler beim Öffnen"));
        QCOMPARE(w.r.meldungen[0].text,
                 QString("Kein gültiges Datenformat - Andere Datei öffnen!"));
        QCOMPARE(w.text(0, 1), QString("1.2346"));
        QCOMPARE(w.text(0, 2), QString("2.0000"));
        QCOMPARE(w.text(1, 2), QString("40.0000"));
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1.23456789, 2, 7}));
        QCOMPARE(ordner(w, "casio"), ordnerVon(w.pfad("x").toStdString()));
    }

    // The inner run of a rejected import shows its take-over in the window,
    // also when the outer run then ends with an error.
    void innererLaufZeigtUebernahme() {
        Fenster w;
        w.r.erwarteMeldung("Kein gültiges Datenformat - Andere Datei öffnen!");
        w.r.erwarteMeldung("'' ist kein gültiger Gleitkommawert.");
        w.paare({{"1", "2"}, {"2", "4"}, {"3", "7"}});
        w.t.ButtonOK->click();
        w.t.yaxb1->trigger();
        QVERIFY(w.t.ButtonAusgleichskurve->isEnabled());
        dateiErsetzen(w.pfad("a.cat").toStdString(),
                      "Data Type:MT\r\n%Data Record\r\n1\r\n%End\r\n"
                      "Data Type:LT\r\n%Data Record\r\n\r\n%End\r\n");
        dateiErsetzen(w.pfad("b.cat").toStdString(),
                      "Data Type:LT\r\n%Data Record\r\n5\r\n6\r\n%End\r\n"
                      "%Data Record\r\n1\r\n2\r\n%End\r\n");
        w.r.dateien = {w.pfad("a.cat"), w.pfad("b.cat")};
        w.t.CasioImportieren->trigger();
        QCOMPARE(w.r.meldungen.size(), size_t(2)); // the rejection, then the outer run's error
        QCOMPARE(w.r.meldungen[1].text, QString("'' ist kein gültiger Gleitkommawert."));
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({5, 6, 3}));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));
        QVERIFY(!w.t.ButtonAusgleichskurve->isEnabled());
        QVERIFY(w.t.EditFunktion->text().isEmpty());
    }

    void importFehlerBehaeltZellen() {
        Fenster w;
        w.r.erwarteMeldung("'' ist kein gültiger Gleitkommawert.");
        dateiErsetzen(w.pfad("kaputt.cat").toStdString(),
                      "Data Type:LT\n%Data Record\n5\nx y\n%End\n");
        w.r.dateien = {w.pfad("kaputt.cat")};
        w.t.CasioImportieren->trigger();
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text, QString("'' ist kein gültiger Gleitkommawert."));
        QCOMPARE(w.text(0, 1), QString("5.0000"));
        QVERIFY(!ordner(w, "casio"));
        QVERIFY(w.z.MessWerte.X.empty()); // no take-over
    }

    // Each save dialog offers the name chosen last as a file of its own kind:
    // after an SVG export no dialog offers the SVG to be replaced.
    void vorgeschlageneNamen_data() {
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QString>("vorschlag");
        QTest::newRow("Projekt speichern unter") << "ProjektSpeichernUnter"
                                                 << "pendel.kvp";
        QTest::newRow("Daten speichern") << "DatenSpeichern"
                                         << "pendel.mew";
        QTest::newRow("Daten exportieren") << "DatenExportieren"
                                           << "pendel.csv";
        QTest::newRow("JPEG") << "AlsJpegSpeichern"
                              << "pendel.jpg";
        QTest::newRow("BMP") << "AlsBmpSpeichern"
                             << "pendel.bmp";
        QTest::newRow("PNG") << "AlsPngSpeichern"
                             << "pendel.png";
        QTest::newRow("PDF") << "AlsPdfSpeichern"
                             << "pendel.pdf";
        QTest::newRow("SVG wieder") << "AlsSvgSpeichern"
                                    << "pendel.svg";
    }
    void vorgeschlageneNamen() {
        QFETCH(QString, aktion);
        QFETCH(QString, vorschlag);
        Fenster w;
        w.paare({{"0", "0"}, {"10", "20"}});
        w.t.ButtonOK->click();
        w.t.ButtonWerte->click();
        w.r.dateien = {w.pfad("pendel")};
        w.t.AlsSvgSpeichern->trigger();
        const std::string svg = lies(w.pfad("pendel.svg"));
        QVERIFY(!svg.empty());
        w.r.dateien = {std::nullopt}; // the dialog is cancelled
        QAction* befehl = w.f->findChild<QAction*>(aktion);
        QVERIFY(befehl && befehl->isEnabled());
        befehl->trigger();
        QCOMPARE(w.r.dateiDialoge.size(), size_t(2));
        QCOMPARE(w.r.dateiDialoge[1].dateiname, w.pfad(vorschlag));
        QCOMPARE(lies(w.pfad("pendel.svg")), svg);
    }

    // The real file dialog adds its extension to a name typed without one
    // and asks before it replaces a file of that name; No keeps the file.
    void ersetzenFragt_data() {
        QTest::addColumn<QString>("aktion");
        QTest::addColumn<QString>("datei");
        QTest::addColumn<bool>("ja");
        QTest::newRow("Daten speichern, Ja") << "DatenSpeichern"
                                             << "alt.mew" << true;
        QTest::newRow("Daten speichern, Nein") << "DatenSpeichern"
                                               << "alt.mew" << false;
        QTest::newRow("Projekt, Nein") << "ProjektSpeichernUnter"
                                       << "alt.kvp" << false;
        QTest::newRow("Projekt, Ja") << "ProjektSpeichernUnter"
                                     << "alt.kvp" << true;
        QTest::newRow("CSV, Ja") << "DatenExportieren"
                                 << "alt.csv" << true;
    }
    void ersetzenFragt() {
        QFETCH(QString, aktion);
        QFETCH(QString, datei);
        QFETCH(bool, ja);
        EchtesFenster w;
        w.z.MessWerte.X = w.z.MessWerte.Y = {2.5};
        const std::string alt = "nicht zu verlieren";
        dateiErsetzen(w.pfad(datei).toStdString(), alt);
        Bediener b;
        b.eingaben = {"alt"};
        b.ersetzen = {ja};
        w.f->findChild<QAction*>(aktion)->trigger();
        QCOMPARE(b.ersetzFragen.size(), qsizetype(1));
        QVERIFY2(b.ersetzFragen[0].contains(datei), qPrintable(b.ersetzFragen[0]));
        QCOMPARE(b.meldungen, QStringList());
        // After No the dialog stays open, with the name it asked about.
        QCOMPARE(b.abgelehnt, ja ? QStringList() : QStringList{datei});
        if (ja)
            QVERIFY(lies(w.pfad(datei)) != alt);
        else
            QCOMPARE(lies(w.pfad(datei)), alt);
        QVERIFY(!QFileInfo::exists(w.pfad("alt")));
    }

    // Printed into a file named without extension, the picture goes to a
    // ".pdf" file, and one of that name is replaced only after a Yes.
    void druckInDatei_data() {
        QTest::addColumn<bool>("vorhanden");
        QTest::addColumn<bool>("ja");
        QTest::newRow("neu") << false << false;
        QTest::newRow("vorhanden, Nein") << true << false;
        QTest::newRow("vorhanden, Ja") << true << true;
    }
    void druckInDatei() {
        QFETCH(bool, vorhanden);
        QFETCH(bool, ja);
        EchtesFenster w;
        auto* modell = w.t.GridDaten->modell();
        modell->setzeZelle(0, 1, "0");
        modell->setzeZelle(1, 1, "0");
        modell->setzeZelle(0, 2, "10");
        modell->setzeZelle(1, 2, "20");
        w.t.ButtonOK->click();
        w.t.ButtonWerte->click();
        const std::string alt = "nicht zu verlieren";
        if (vorhanden) dateiErsetzen(w.pfad("druck.pdf").toStdString(), alt);
        Bediener b;
        b.eingaben = {w.pfad("druck")};
        b.ersetzen = {ja};
        w.t.Drucken->trigger();
        QCOMPARE(b.meldungen, QStringList());
        QCOMPARE(b.ersetzFragen.size(), qsizetype(vorhanden));
        if (vorhanden)
            QVERIFY2(b.ersetzFragen[0].contains("druck.pdf"), qPrintable(b.ersetzFragen[0]));
        const std::string pdf = lies(w.pfad("druck.pdf"));
        if (vorhanden && !ja)
            QCOMPARE(pdf, alt);
        else
            QVERIFY(pdf.starts_with("%PDF"));
        QVERIFY(!QFileInfo::exists(w.pfad("druck")));
    }

    void exporte() {
        Fenster w;
        w.paare({{"0", "0"}, {"10", "20"}});
        w.t.ButtonOK->click();
        w.t.ButtonWerte->click();
        const QImage& bild = w.t.Bild->raster();

        w.r.dateien = {w.pfad("bild"), w.pfad("bild.bmp")};
        w.t.AlsJpegSpeichern->trigger();
        w.t.AlsBmpSpeichern->trigger();
        QVERIFY(w.r.meldungen.empty());
        QCOMPARE(w.r.dateiDialoge[0].titel, QString("JPEG Datei exportieren"));
        QCOMPARE(w.r.dateiDialoge[1].filter, QString("BMP-Dateien (*.bmp)|*.BMP"));
        // The last name offered, as a file of the dialog's own kind.
        QCOMPARE(w.r.dateiDialoge[1].dateiname, w.pfad("bild.bmp"));

        // The JPEG reads back as a baseline colour picture of the raster's size.
        std::FILE* f = std::fopen(w.pfad("bild.jpg").toLocal8Bit().constData(), "rb");
        QVERIFY(f);
        jpeg_decompress_struct info;
        jpeg_error_mgr fehler;
        info.err = jpeg_std_error(&fehler);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, f);
        QCOMPARE(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK);
        QCOMPARE(int(info.image_width), 557);
        QCOMPARE(int(info.image_height), 468);
        QCOMPARE(info.num_components, 3);
        QVERIFY(!info.progressive_mode);
        jpeg_destroy_decompress(&info);
        std::fclose(f);

        const QImage bmp(w.pfad("bild.bmp"), "BMP");
        QCOMPARE(bmp.size(), bild.size());
        QCOMPARE(bmp.convertToFormat(QImage::Format_RGB32),
                 bild.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(ordner(w, "jpg"), ordnerVon(w.pfad("x").toStdString()));
        QCOMPARE(ordner(w, "bmp"), ordnerVon(w.pfad("x").toStdString()));

        // A picture that cannot be created leaves the old file and no temporary file.
        w.r.dateien = {w.pfad("fehlt/bild.bmp")};
        w.r.erwarteMeldung("Datei " + w.pfad("fehlt/bild.bmp") + " kann nicht erstellt werden.");
        w.t.AlsBmpSpeichern->trigger();
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text,
                 "Datei " + w.pfad("fehlt/bild.bmp") + " kann nicht erstellt werden.");

        QGuiApplication::clipboard()->setText("alt");
        w.t.InZwischenablageKopieren->trigger();
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 bild.convertToFormat(QImage::Format_RGB32));
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }
};

QTEST_MAIN(DateibefehleTest)
#include "dateibefehle_test.moc"
