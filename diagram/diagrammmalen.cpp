/*
 * Paints a plot into a raster from positions computed beforehand, with free functions that keep no
 * state between calls. The raster carries the result from one step to the next: white ground, then
 * circles, axes, captions and ticks, then the dots of the curve. Neither plotMalen nor kurveMalen
 * clears, so the caller has to keep that order. Dots and circles agree only if both were computed
 * with the same frame.
 */
#include "diagram/diagrammmalen.h"

#include "diagram/malflaeche.h"
#include "diagram/schrift.h"

#include <algorithm>

void bildLoeschen(QImage& raster) {
    Malflaeche(raster).fuellen(Qt::white);
}

void plotMalen(QImage& raster, const PlotGeometrie& g, const TMessWerte& m,
               const DiagrammEinstellungen& d, const std::string& XBeschriftung,
               const std::string& YBeschriftung) {
    const int W = raster.width(), H = raster.height();
    Malflaeche mal(raster);
    const QColor schwarz(Qt::black);
    // The count comes from X alone, so Y must hold at least as many values. Circles go first and
    // the axes cross over them.
    mal.kreise(
        m.X.size(),
        [&](size_t i) {
            return std::pair{punktSpalte(m.X[i], g.rahmen), punktZeile(m.Y[i], g.rahmen)};
        },
        alsQColor(d.FarbeDP));
    const int x0 = static_cast<int>(std::clamp<long long>(g.x0, -100000, 100000));
    const int y0 = static_cast<int>(std::clamp<long long>(g.y0, -100000, 100000));
    mal.linie({5, y0}, {W, y0}, schwarz);
    mal.dreieck({W, y0}, {W - 10, y0 + 5}, {W - 10, y0 - 5}, schwarz);
    mal.linie({x0, 5}, {x0, H + 10}, schwarz);
    mal.dreieck({x0, 5}, {x0 - 5, 15}, {x0 + 5, 15}, schwarz);
    const QFont schrift = alsQFont(d.Schrift);
    const QColor textfarbe = alsQColor(d.Schrift.farbe);
    mal.text({W, y0 + 5}, Ausrichtung::RechtsOben, QString::fromStdString(XBeschriftung), schrift,
             textfarbe);
    mal.text({x0 - 8, 5}, Ausrichtung::RechtsOben, QString::fromStdString(YBeschriftung), schrift,
             textfarbe);
    for (const Teilstrich& t : g.xStriche) {
        const int c = static_cast<int>(t.pos);
        mal.linie({c, y0}, {c, y0 + 10}, schwarz);
        mal.text({c, y0 + 20}, Ausrichtung::MitteOben, QString::fromStdString(t.text), schrift,
                 textfarbe);
    }
    // Puts the label's baseline half the font size below its tick, which centres the text roughly:
    // 8 points give r + 4.
    const int s = d.Schrift.punkte / 2;
    for (const Teilstrich& t : g.yStriche) {
        const int r = static_cast<int>(t.pos);
        mal.linie({x0, r}, {x0 - 10, r}, schwarz);
        mal.text({x0 - 15, r + s}, Ausrichtung::RechtsGrundlinie, QString::fromStdString(t.text),
                 schrift, textfarbe);
    }
}

void kurveMalen(QImage& raster, const std::vector<KurvenPunkt>& punkte, Farbe farbe) {
    Malflaeche mal(raster);
    const QColor f = alsQColor(farbe);
    for (const KurvenPunkt& p : punkte) mal.punkt(p.spalte, p.zeile, f);
}
