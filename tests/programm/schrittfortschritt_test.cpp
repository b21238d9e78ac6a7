// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of a long step: it shows after half a second, "Abbrechen"
// stops the step with its message, and it never covers a message of the step.

#include "fenster/hauptfenster/fensterrueckfragen.h"
#include "fenster/hauptfenster/schrittfortschritt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <thread>

class SchrittfortschrittTest : public QObject {
    Q_OBJECT
private slots:
    void abbrechen() {
        QWidget fenster;
        fenster.show();
        bool gesehen = false;
        // Clicks "Abbrechen" once the dialog shows.
        QTimer klick;
        connect(&klick, &QTimer::timeout, &fenster, [&] {
            if (auto* d = fenster.findChild<QProgressDialog*>("schrittFortschritt");
                d && d->isVisible()) {
                gesehen = d->windowTitle() == "Regression";
                d->cancel();
            }
        });
        klick.start(20);
        int schritte = 0;
        try {
            mitFortschritt(&fenster, "Regression …", "abgebrochen", [&] {
                for (; schritte < 400; ++schritte) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    fortschritt(schritte / 400.0);
                }
                return 0;
            });
            QFAIL("not stopped");
        } catch (const Datenfehler& f) {
            QCOMPARE(QString(f.what()), QString("abgebrochen"));
        }
        QVERIFY(gesehen);
        QVERIFY(schritte < 400);

        // A short step shows nothing and gives its result.
        QCOMPARE(
            mitFortschritt(
                &fenster, "kurz", "abgebrochen",
                [&] {
                    fortschritt(0.5);
                    return fenster.findChild<QProgressDialog*>("schrittFortschritt")->isVisible();
                }),
            false);
    }

    // A message or question of the step (the take-over's "Datenfehler") is
    // the one window that takes input while it is up: no progress dialog
    // opens over it, and one open before steps aside. A step that goes on
    // long after it shows its progress again.
    void meldungNichtVerdeckt_data() {
        QTest::addColumn<int>("vorher"); // reports of 10 ms before the message
        QTest::addColumn<bool>("frage");
        QTest::addColumn<int>("nachher"); // and after it
        QTest::newRow("Meldung sofort") << 0 << false << 0;
        QTest::newRow("Frage sofort") << 0 << true << 0;
        QTest::newRow("Meldung nach langer Rechnung") << 80 << false << 0;
        QTest::newRow("lange Rechnung nach der Meldung") << 0 << false << 80;
    }
    void meldungNichtVerdeckt() {
        QFETCH(int, vorher);
        QFETCH(bool, frage);
        QFETCH(int, nachher);
        QWidget fenster;
        fenster.show();
        QtRueckfragen rueckfragen(&fenster);
        const auto fortschrittsDialog = [&] {
            return fenster.findChild<QProgressDialog*>("schrittFortschritt");
        };
        bool vorherGezeigt = false, verdeckt = false, nichtOben = false, wiederGezeigt = false;
        // Watches the box until it has been up for a second, well past the
        // half second after which a progress dialog would open, then closes
        // it by key.
        QElapsedTimer offen;
        QTimer wache;
        connect(&wache, &QTimer::timeout, &fenster, [&] {
            QMessageBox* box = fenster.findChild<QMessageBox*>();
            if (!box || !box->isVisible()) return;
            if (!offen.isValid()) offen.start();
            const QProgressDialog* d = fortschrittsDialog();
            verdeckt |= d && d->isVisible();
            nichtOben |= QApplication::activeModalWidget() != box;
            if (offen.elapsed() >= 1000) QTest::keyClick(box, Qt::Key_Return);
        });
        wache.start(20);
        const auto rechnen = [&](int schritte) {
            for (int i = 0; i < schritte; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                fortschritt(i / 200.0);
            }
        };
        const int ergebnis = mitFortschritt(&fenster, "Werte übernehmen …", "abgebrochen", [&] {
            fortschritt(0);
            rechnen(vorher);
            vorherGezeigt = fortschrittsDialog()->isVisible();
            if (frage)
                rueckfragen.frageJaNein("Frage", "Weiter?");
            else
                rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Datenfehler", "Fehlt.");
            rechnen(nachher);
            wiederGezeigt = fortschrittsDialog()->isVisible();
            return 7;
        });
        QCOMPARE(ergebnis, 7);
        QVERIFY(offen.isValid());
        QCOMPARE(vorherGezeigt, vorher > 0);
        QVERIFY(!verdeckt);
        QVERIFY(!nichtOben);
        QCOMPARE(wiederGezeigt, nachher > 0);
        QVERIFY(!fenster.findChild<QMessageBox*>());
        QVERIFY(!fortschrittsDialog());
    }
};

QTEST_MAIN(SchrittfortschrittTest)
#include "schrittfortschritt_test.moc"
