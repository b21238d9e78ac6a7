// The dialog of a long step: it shows after half a second, and "Abbrechen"
// stops the step with its message.

#include "fenster/schrittfortschritt.h"

#include <QApplication>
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
};

QTEST_MAIN(SchrittfortschrittTest)
#include "schrittfortschritt_test.moc"
