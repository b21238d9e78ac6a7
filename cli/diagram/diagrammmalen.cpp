#include "diagram/diagrammmalen.h"

#include "diagram/malflaeche.h"
#include "diagram/schrift.h"

namespace {

QPoint alsQPoint(Bildpunkt p) {
    return {p.x, p.y};
}

// Paints one element; the font is the state that texts read.
struct RasterMaler {
    Malflaeche& mal;
    QFont schrift;
    QColor textfarbe;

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
};

} // namespace

void bildLoeschen(QImage& raster) {
    Malflaeche(raster).fuellen(Qt::white);
}

void rasterMalen(QImage& raster, const Zeichnung& zeichnung) {
    Malflaeche mal(raster);
    RasterMaler maler{mal, {}, {}};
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
