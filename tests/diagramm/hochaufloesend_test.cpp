// SPDX-License-Identifier: GPL-3.0-or-later
// On a screen with two device pixels per pixel (QT_SCALE_FACTOR=2, set by
// CTest) the picture control shows the diagram at the device's resolution,
// while the raster and everything exported from it keep their size and
// pixels: the same as the command line makes without any screen.

#include "bildvergleich.h"
#include "fenster/diagramm/bildflaeche.h"
#include "fensterfixture.h"

#include <QProcess>
#include <QtTest>

namespace {

const QRgb schwarz = qRgb(0, 0, 0), gruen = qRgb(0, 128, 0);

} // namespace

class HochaufloesendTest : public QObject {
    Q_OBJECT
private slots:
    void scharfAufDemSchirm() {
        Fenster w;
        w.f->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.f));
        QCOMPARE(w.t.Bild->devicePixelRatioF(), 2.0);
        w.paare({{"0", "0"}, {"10", "20"}});
        w.t.ButtonOK->click();
        w.t.ButtonWerte->click();

        // The raster keeps the picture's size and the pixels of the plot.
        const QImage& raster = w.t.Bild->raster();
        QCOMPARE(raster.size(), QSize(557, 468));
        QCOMPARE(raster.pixel(300, 417), schwarz);
        QCOMPARE(raster.pixel(59, 200), schwarz);
        QCOMPARE(raster.pixel(546, 7), gruen);

        // On the screen each pixel of the raster is two by two device pixels.
        // A raster scaled up would fill every such block with one colour;
        // drawn at the device's resolution, circles and glyphs have edges
        // inside the blocks.
        const QImage schirm = w.t.Bild->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(schirm.size(), QSize(2 * 557, 2 * 468));
        int geteilt = 0;
        for (int y = 0; y < schirm.height(); y += 2)
            for (int x = 0; x < schirm.width(); x += 2) {
                const QRgb p = schirm.pixel(x, y);
                geteilt += schirm.pixel(x + 1, y) != p || schirm.pixel(x, y + 1) != p ||
                           schirm.pixel(x + 1, y + 1) != p;
            }
        QVERIFY2(geteilt > 100, qPrintable(QString::number(geteilt)));
        // The same diagram: the screen at the raster's size agrees with it.
        bildvergleich::gleicheTinte(
            raster, schirm.scaled(raster.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    // A report picture of twice the control's size fills the screen's
    // device pixels one to one: the screen shows what the raster holds.
    void berichtAufDemSchirm() {
        Fenster w;
        w.z.Diagramm.Stil = DiagrammStil::Bericht;
        w.z.Diagramm.Breite = 2 * 557;
        w.z.Diagramm.Hoehe = 2 * 468;
        w.f->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.f));
        w.paare({{"1000", "120"}, {"1010", "131"}, {"1020", "140"}});
        w.t.ButtonOK->click();
        w.t.ButtonWerte->click();
        const QImage raster = w.t.Bild->raster().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(raster.size(), QSize(2 * 557, 2 * 468));
        const QImage schirm = w.t.Bild->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(schirm.size(), raster.size());
        bildvergleich::gleicheTinte(raster, schirm);
    }

    // The picture the window exports on this screen is the one the command
    // line writes without a screen, in either style.
    void exportWieKommandozeile_data() {
        QTest::addColumn<bool>("bericht");
        QTest::newRow("klassisch") << false;
        QTest::newRow("Bericht") << true;
    }
    void exportWieKommandozeile() {
        QFETCH(bool, bericht);
        Fenster w;
        if (bericht) {
            w.z.Diagramm.Stil = DiagrammStil::Bericht;
            w.z.Diagramm.Legende = true;
        }
        w.f->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.f));
        w.paare({{"0", "0"}, {"2.5", "5"}, {"10", "20"}});
        w.t.ButtonOK->click();
        w.t.yaxb1->trigger();
        w.t.ButtonAusgleichskurve->click();
        w.r.dateien = {w.pfad("fenster.png")};
        w.t.AlsPngSpeichern->trigger();
        w.r.dateien = {w.pfad("werte.mew")};
        w.t.DatenSpeichern->trigger();
        QVERIFY(w.r.meldungen.empty());

        QProcess kurvalo;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR"})
            umgebung.remove(name);
        kurvalo.setProcessEnvironment(umgebung);
        const QStringList stil = {"--stil", "bericht", "--legende"};
        kurvalo.start(KURVALO_PROGRAMM,
                      QStringList{"--modell", "1", "--bild", w.pfad("zeile.png")} +
                          (bericht ? stil : QStringList()) + QStringList{w.pfad("werte.mew")});
        QVERIFY(kurvalo.waitForFinished(60000));
        QCOMPARE(kurvalo.readAllStandardError(), QByteArray());
        QCOMPARE(kurvalo.exitCode(), 0);
        const QImage fenster(w.pfad("fenster.png"));
        QCOMPARE(fenster.size(), QSize(557, 468));
        QCOMPARE(fenster, QImage(w.pfad("zeile.png")));
    }
};

QTEST_MAIN(HochaufloesendTest)
#include "hochaufloesend_test.moc"
