// SPDX-License-Identifier: GPL-3.0-or-later
#include "bild/diagrammmalen.h"

#include "bild/berichtsmaler.h"
#include "bild/malflaeche.h"
#include "bild/schrift.h"

#include <QPainter>

namespace {

QPoint alsQPoint(Bildpunkt p) {
    return {p.x, p.y};
}

// Paints one element; the font is the state that texts read.
struct RasterMaler {
    Malflaeche& mal;
    QImage& raster;
    QFont schrift;
    QColor textfarbe;
    BerichtZustand bericht;

    void operator()(const zeichen::Linie& l) {
        mal.linie(alsQPoint(l.a), alsQPoint(l.b), alsQColor(l.farbe));
    }
    void operator()(const zeichen::Dreieck& d) {
        mal.dreieck(alsQPoint(d.a), alsQPoint(d.b), alsQPoint(d.c), alsQColor(d.farbe));
    }
    void operator()(const zeichen::Kreise& k) {
        mal.kreise(
            k.mitten.size(),
            [&](size_t i) {
                return std::pair<long long, long long>{k.mitten[i].x, k.mitten[i].y};
            },
            alsQColor(k.rand));
    }
    void operator()(const zeichen::Schrift& s) {
        berichtSchriftSetzen(bericht, s);
        schrift = rasterSchrift(s.schrift);
        textfarbe = alsQColor(s.schrift.farbe);
    }
    void operator()(const zeichen::Text& t) {
        mal.text(alsQPoint(t.ref), t.ausrichtung, QString::fromStdString(t.text), schrift,
                 textfarbe, t.imBild);
    }
    void operator()(const zeichen::Kurve& k) {
        const QColor f = alsQColor(k.farbe);
        for (const KurvenPunkt& p : k.punkte) mal.punkt(p.spalte, p.zeile, f);
    }
    // The report style's elements are painted smoothed by QPainter.
    template <class T> void operator()(const T& e) {
        {
            QPainter p(&raster);
            berichtMalen(p, bericht, Zeichen(e));
        }
        mal.pixelNeuHolen();
    }
};

} // namespace

void bildLoeschen(QImage& raster) {
    Malflaeche(raster).fuellen(Qt::white);
}

void rasterMalen(QImage& raster, const Zeichnung& zeichnung) {
    Malflaeche mal(raster);
    RasterMaler maler{mal, raster, {}, {}, {}};
    for (const Zeichen& e : zeichnung.elemente) std::visit(maler, e);
}

Diagrammbild::Diagrammbild(QSize groesse) : raster(groesse, QImage::Format_RGB32) {
    raster.fill(Qt::white);
}

void Diagrammbild::loeschen() {
    bildLoeschen(raster);
    zeichnung = {};
}

void Diagrammbild::malen(Zeichnung&& teil) {
    rasterMalen(raster, teil);
    zeichnung.anhaengen(std::move(teil));
}
