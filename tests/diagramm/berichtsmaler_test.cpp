// SPDX-License-Identifier: GPL-3.0-or-later
// The report style's elements as the raster and the vector painter draw
// them: symbols, filled areas, clipping, turned texts, and text measures
// that agree with the ink of the texts drawn.

#include "bild/berichtsmaler.h"
#include "bild/diagrammmalen.h"
#include "bild/schrift.h"
#include "bild/vektorbild.h"
#include "bildvergleich.h"
#include "kern/diagramm/berichtsstil.h"

#include <QFontDatabase>
#include <QPainter>
#include <QtTest>

namespace {

constexpr Farbe schwarz = rgb(0, 0, 0), gruen = rgb(0, 128, 0), blau = rgb(0, 0, 255);

SchriftInfo schrift(int punkte) {
    SchriftInfo s = alsSchriftInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    s.punkte = punkte;
    return s;
}

QImage raster(const Zeichnung& z, QSize groesse = {300, 200}) {
    QImage bild(groesse, QImage::Format_RGB32);
    bildLoeschen(bild);
    rasterMalen(bild, z);
    return bild;
}

// The box of the pixels that are not white.
QRect tinte(const QImage& bild) {
    QRect box;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixel(x, y) != qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class BerichtsmalerTest : public QObject {
    Q_OBJECT
private slots:
    void symbole_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<bool>("mitteGefaerbt");
        QTest::newRow("Kreis") << int(Symbolart::Kreis) << false;
        QTest::newRow("Kreis gefüllt") << int(Symbolart::KreisGefuellt) << true;
        QTest::newRow("Quadrat") << int(Symbolart::Quadrat) << false;
        QTest::newRow("Dreieck") << int(Symbolart::Dreieck) << false;
        QTest::newRow("Kreuz") << int(Symbolart::Kreuz) << true;
    }
    // Each symbol stands on its centre, `groesse` pixels across, in its colour.
    void symbole() {
        QFETCH(int, art);
        QFETCH(bool, mitteGefaerbt);
        Zeichnung z;
        z.elemente.push_back(zeichen::Symbole{{{100.5, 80.5}}, Symbolart(art), 12, gruen});
        const QImage bild = raster(z);
        const QRect box = tinte(bild);
        QVERIFY2(box.width() >= 10 && box.width() <= 15 && box.height() >= 9 && box.height() <= 15,
                 qPrintable(QString("%1 x %2").arg(box.width()).arg(box.height())));
        QVERIFY(qAbs(box.center().x() - 100) <= 1);
        const QRgb mitte = bild.pixel(100, 80);
        QCOMPARE(mitte != qRgb(255, 255, 255), mitteGefaerbt);
        if (mitteGefaerbt) QVERIFY(qGreen(mitte) > qRed(mitte) + 40);
    }

    // A clipped line leaves no ink outside the clip; ending the clip lets
    // later elements reach the whole picture again.
    void ausschnitt() {
        Zeichnung z;
        z.elemente.push_back(zeichen::Ausschnitt{{100, 50}, {200, 150}});
        z.elemente.push_back(zeichen::Linienzug{{{0, 100}, {300, 100}}, schwarz, 3});
        z.elemente.push_back(zeichen::Ausschnitt{});
        z.elemente.push_back(zeichen::Linienzug{{{0, 180.5}, {300, 180.5}}, blau, 1});
        const QImage bild = raster(z);
        QCOMPARE(tinte(bild.copy(0, 0, 300, 170)), QRect(100, 98, 100, 4));
        QCOMPARE(bild.pixel(5, 180), qRgb(0, 0, 255));
        QCOMPARE(bild.pixel(295, 180), qRgb(0, 0, 255));
    }

    // The report picture's error bar: Δy = 1 at (2, 4) reaches from 3 to 5,
    // a quarter of the way from the symbol of (2, 4) to those of (1, 2) and
    // (3, 6), with caps 3 pixels to each side; the other pairs have none.
    void fehlerbalken() {
        const std::vector<double> x = {1, 2, 3}, y = {2, 4, 6}, dy = {NAN, 1, NAN};
        DiagrammEinstellungen d;
        d.Stil = DiagrammStil::Bericht;
        d.Schrift = schrift(9);
        d.FarbeDP = gruen;
        BerichtDaten daten;
        daten.x = &x;
        daten.y = &y;
        daten.dy = &dy;
        const TextMesser messen = [](std::string_view t, const SchriftInfo& s, double skala) {
            const double px = s.punkte * skala * 96.0 / 72.0;
            return TextMass{0.6 * px * double(t.size()), 0.9 * px, 0.3 * px};
        };
        const Zeichnung z = berichtZeichnung(daten, d, 300, 200, messen);
        std::vector<Ort> mitten;
        for (const Zeichen& e : z.elemente)
            if (const auto* s = std::get_if<zeichen::Symbole>(&e)) mitten = s->mitten;
        QCOMPARE(mitten.size(), size_t(3));
        const double proY = (mitten[0].y - mitten[2].y) / 4;
        const int spalte = int(std::floor(mitten[1].x));
        const int oben = int(std::floor(mitten[1].y - proY)),
                  unten = int(std::floor(mitten[1].y + proY));
        const QImage bild = raster(z, {300, 200});
        const auto gefaerbt = [&](int x, int y) {
            const QColor c = bild.pixelColor(x, y);
            return c.green() > c.red() + 40 && c.green() > c.blue() + 40;
        };
        for (int zeile = oben + 1; zeile < mitten[1].y - 5; ++zeile)
            QVERIFY2(gefaerbt(spalte, zeile), qPrintable(QString::number(zeile)));
        for (int zeile = int(mitten[1].y) + 5; zeile < unten; ++zeile)
            QVERIFY(gefaerbt(spalte, zeile));
        for (int ende : {oben, unten}) {
            QVERIFY(gefaerbt(spalte - 2, ende) && gefaerbt(spalte + 2, ende));
            QCOMPARE(bild.pixel(spalte - 6, ende), qRgb(255, 255, 255));
            QCOMPARE(bild.pixel(spalte + 6, ende), qRgb(255, 255, 255));
        }
        QCOMPARE(bild.pixel(spalte, oben - 3), qRgb(255, 255, 255));
        QCOMPARE(bild.pixel(spalte, unten + 3), qRgb(255, 255, 255));
        // Inside the frame next to the symbols of the pairs without Δ.
        QCOMPARE(bild.pixel(int(mitten[0].x) + 8, int(mitten[0].y) - 8), qRgb(255, 255, 255));
        QCOMPARE(bild.pixel(int(mitten[2].x) - 8, int(mitten[2].y) + 8), qRgb(255, 255, 255));
    }

    // A line breaks at a point without a place.
    void linienzugUnterbrochen() {
        Zeichnung z;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        z.elemente.push_back(
            zeichen::Linienzug{{{10, 50}, {100, 50}, {nan, nan}, {200, 50}, {290, 50}}, blau, 2});
        const QImage bild = raster(z);
        QCOMPARE(bild.pixel(50, 50), qRgb(0, 0, 255));
        QCOMPARE(bild.pixel(150, 50), qRgb(255, 255, 255));
        QCOMPARE(bild.pixel(250, 50), qRgb(0, 0, 255));
    }

    // A light area lets the white below show through.
    void flaecheDeckung() {
        Zeichnung z;
        z.elemente.push_back(
            zeichen::Flaeche{{{10, 10}, {110, 10}, {110, 110}, {10, 110}}, blau, 0.2});
        const QRgb p = raster(z).pixel(60, 60);
        QVERIFY2(qAbs(qRed(p) - 204) <= 2 && qAbs(qGreen(p) - 204) <= 2 && qBlue(p) == 255,
                 qPrintable(QString::number(p, 16)));
    }

    void texte_data() {
        QTest::addColumn<int>("punkte");
        QTest::addColumn<double>("skala");
        QTest::newRow("8 pt") << 8 << 1.0;
        QTest::newRow("12 pt") << 12 << 1.0;
        QTest::newRow("24 pt") << 24 << 1.0;
        QTest::newRow("10 pt bei 300 dpi") << 10 << 300.0 / 96;
    }
    // The ink of a text lies where its measures and alignment put it, level
    // and turned a quarter to the left: the layout can trust the measures.
    void texte() {
        QFETCH(int, punkte);
        QFETCH(double, skala);
        const std::string text = "Zeit t in s";
        const TextMass m = textMessen(text, schrift(punkte), skala);
        QVERIFY(m.breite > 0 && m.oben > 0);
        const QSize groesse(2 * int(m.breite) + 200, 2 * int(m.breite) + 200);
        const Ort ref{100 + m.breite, 100 + m.breite};

        Zeichnung waagrecht;
        waagrecht.elemente.push_back(zeichen::Schrift{schrift(punkte), skala});
        waagrecht.elemente.push_back(
            zeichen::Beschriftung{ref, Waagrecht::Rechts, Senkrecht::Unten, text});
        const QRect w = tinte(raster(waagrecht, groesse));
        // Right-aligned on the reference, the descent above it.
        QVERIFY2(qAbs(w.right() + 1 - ref.x) <= 2 + m.oben / 6,
                 qPrintable(QString::number(w.right())));
        QVERIFY(w.bottom() < ref.y);
        QVERIFY(w.top() >= ref.y - m.oben - m.unten - 1);
        QVERIFY2(w.width() <= m.breite + 1 && w.width() >= 0.8 * m.breite,
                 qPrintable(QString("%1 %2").arg(w.width()).arg(m.breite)));

        Zeichnung gedreht;
        gedreht.elemente.push_back(zeichen::Schrift{schrift(punkte), skala});
        gedreht.elemente.push_back(
            zeichen::Beschriftung{ref, Waagrecht::Mitte, Senkrecht::Oben, text, true});
        const QRect d = tinte(raster(gedreht, groesse));
        // Turned: the text runs upwards, centred on the reference's row,
        // its top towards the reference's column.
        QVERIFY(d.height() > d.width());
        QVERIFY2(qAbs(d.center().y() - ref.y) <= 2 + m.oben / 4,
                 qPrintable(QString("%1 %2").arg(d.center().y()).arg(ref.y)));
        QVERIFY2(d.left() >= ref.x - 1, qPrintable(QString("%1 %2").arg(d.left()).arg(ref.x)));
        QVERIFY(d.right() <= ref.x + m.oben + m.unten + 1);
    }

    // The vector painter draws the same report picture as the raster.
    void vektorWieRaster() {
        Zeichnung z;
        z.elemente.push_back(zeichen::Schrift{schrift(10), 1});
        z.elemente.push_back(zeichen::Linienzug{
            {{40, 20}, {280, 20}, {280, 160}, {40, 160}}, schwarz, 1, false, true});
        z.elemente.push_back(zeichen::Ausschnitt{{40, 20}, {280, 160}});
        z.elemente.push_back(zeichen::Linienzug{{{40, 150}, {150, 60}, {300, 30}}, blau, 2});
        z.elemente.push_back(
            zeichen::Symbole{{{60, 140}, {120, 90}, {200, 50}}, Symbolart::Quadrat, 8, gruen});
        z.elemente.push_back(zeichen::Ausschnitt{});
        z.elemente.push_back(
            zeichen::Beschriftung{{160, 190}, Waagrecht::Mitte, Senkrecht::Unten, "x in m"});
        z.elemente.push_back(
            zeichen::Beschriftung{{5, 90}, Waagrecht::Mitte, Senkrecht::Oben, "y in m", true});
        const QImage r = raster(z);
        QImage v(r.size(), QImage::Format_RGB32);
        QPainter p(&v);
        vektorMalen(p, z, v.size());
        p.end();
        bildvergleich::gleicheTinte(r, v, 1);
    }
};

QTEST_MAIN(BerichtsmalerTest)
#include "berichtsmaler_test.moc"
