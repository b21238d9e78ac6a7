// SPDX-License-Identifier: GPL-3.0-or-later
#include "bild/vektorbild.h"

#include "bild/berichtsmaler.h"
#include "bild/malflaeche.h"
#include "bild/schrift.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

namespace {

// The raster picture's device: text boxes and font sizes are measured on
// it, so that a text stands where the raster puts it.
const QImage& rasterBezug() {
    static const QImage bezug(1, 1, QImage::Format_RGB32);
    return bezug;
}

QPointF mitte(Bildpunkt p) {
    return {p.x + 0.5, p.y + 0.5};
}

struct VektorMaler {
    QPainter& p;
    int breite;     // of the picture
    QFont gemessen; // the font as the raster measures it
    QFont schrift;  // the same size on the painter's device
    QColor textfarbe;
    BerichtZustand bericht;

    // The raster line colours the pixels from a up to b, b left out: a line
    // one unit wide over exactly those pixels.
    void operator()(const zeichen::Linie& l) {
        if (l.a == l.b) return;
        const bool waagrecht = l.a.y == l.b.y;
        const int a = waagrecht ? l.a.x : l.a.y, b = waagrecht ? l.b.x : l.b.y;
        const int von = a < b ? a : b + 1, bis = a < b ? b : a + 1; // pixels von .. bis - 1
        p.setPen(QPen(alsQColor(l.farbe), 1, Qt::SolidLine, Qt::FlatCap));
        if (waagrecht)
            p.drawLine(QPointF(von, l.a.y + 0.5), QPointF(bis, l.a.y + 0.5));
        else
            p.drawLine(QPointF(l.a.x + 0.5, von), QPointF(l.a.x + 0.5, bis));
    }
    // The raster outlines the triangle through the corner pixels: the
    // outline runs through their centres.
    void operator()(const zeichen::Dreieck& d) {
        const QColor f = alsQColor(d.farbe);
        p.setPen(QPen(f, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(f);
        const QPointF ecken[] = {mitte(d.a), mitte(d.b), mitte(d.c)};
        p.drawPolygon(ecken, 3);
    }
    // The raster circle's outline covers the ring of pixels 2 to 3 units
    // from its centre (x, y), the corner between the middle four pixels.
    void operator()(const zeichen::Kreise& k) {
        p.setPen(QPen(alsQColor(k.rand), 1));
        p.setBrush(Qt::white);
        for (const Bildpunkt& m : k.mitten) p.drawEllipse(QPointF(m.x, m.y), 2.5, 2.5);
    }
    void operator()(const zeichen::Schrift& s) {
        berichtSchriftSetzen(bericht, s);
        gemessen = rasterSchrift(s.schrift);
        schrift = gemessen;
        schrift.setPointSizeF(gemessen.pointSizeF() * rasterBezug().logicalDpiY() /
                              p.device()->logicalDpiY());
        textfarbe = alsQColor(s.schrift.farbe);
    }
    void operator()(const zeichen::Text& t) {
        if (t.text.empty()) return;
        const QString text = QString::fromStdString(t.text);
        QRect box = textKasten({t.ref.x, t.ref.y}, t.ausrichtung, text, gemessen, &rasterBezug());
        if (t.imBild) box = imBildHalten(box, breite);
        p.fillRect(box, Qt::white);
        p.setFont(schrift);
        p.setPen(textfarbe);
        const int grundlinie = box.top() + QFontMetrics(gemessen, &rasterBezug()).ascent();
        p.drawText(QPointF(box.left(), grundlinie), text);
    }
    // The dots cover 2 x 2 pixels around the corner (spalte, zeile), the
    // model's row rounded: one line 2 units wide through the unrounded rows
    // for each run of neighbouring columns, a round dot of that width where
    // a column stands alone.
    void operator()(const zeichen::Kurve& k) {
        const QColor f = alsQColor(k.farbe);
        QPainterPath linie, einzeln;
        const auto& pkt = k.punkte;
        for (size_t i = 0; i < pkt.size();) {
            size_t j = i + 1;
            while (j < pkt.size() && pkt[j].spalte == pkt[j - 1].spalte + 1) ++j;
            if (j - i == 1) {
                einzeln.addEllipse(QPointF(pkt[i].spalte, pkt[i].zeileGenau), 1, 1);
            } else {
                linie.moveTo(pkt[i].spalte, pkt[i].zeileGenau);
                for (size_t n = i + 1; n < j; ++n) linie.lineTo(pkt[n].spalte, pkt[n].zeileGenau);
            }
            i = j;
        }
        p.setPen(QPen(f, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        if (!linie.isEmpty()) p.drawPath(linie);
        if (!einzeln.isEmpty()) p.fillPath(einzeln, f);
    }
    template <class T> void operator()(const T& e) { berichtMalen(p, bericht, Zeichen(e)); }
};

} // namespace

void vektorMalen(QPainter& p, const Zeichnung& zeichnung, QSize groesse) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF flaeche(QPointF(0, 0), groesse);
    p.setClipRect(flaeche, Qt::IntersectClip);
    p.fillRect(flaeche, Qt::white);
    VektorMaler maler{p, groesse.width(), {}, {}, {}, {}};
    for (const Zeichen& e : zeichnung.elemente) std::visit(maler, e);
    p.restore();
}
