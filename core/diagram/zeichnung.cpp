#include "diagram/zeichnung.h"

#include "diagram/beschriftung.h"

#include <algorithm>

void Zeichnung::anhaengen(Zeichnung&& teil) {
    elemente.insert(elemente.end(), std::make_move_iterator(teil.elemente.begin()),
                    std::make_move_iterator(teil.elemente.end()));
}

std::vector<Bildpunkt> sichtbareKreise(const TMessWerte& m, const PlotRahmen& r, int W, int H) {
    // Centres from (-3, -3) to (W + 2, H + 2) touch the picture.
    const long long b = W + 6, h = H + 6;
    std::vector<unsigned char> gesehen(static_cast<size_t>(b * h));
    std::vector<Bildpunkt> mitten;
    for (size_t i = m.X.size(); i-- > 0;) {
        const long long px = punktSpalte(m.X[i], r), py = punktZeile(m.Y[i], r);
        if (px < -3 || py < -3 || px >= W + 3 || py >= H + 3) continue;
        unsigned char& g = gesehen[static_cast<size_t>((py + 3) * b + (px + 3))];
        if (g) continue;
        g = 1;
        mitten.push_back({static_cast<int>(px), static_cast<int>(py)});
    }
    std::reverse(mitten.begin(), mitten.end());
    return mitten;
}

Zeichnung plotZeichnung(const PlotGeometrie& g, const TMessWerte& m, const DiagrammEinstellungen& d,
                        int W, int H) {
    using namespace zeichen;
    constexpr Farbe schwarz = rgb(0, 0, 0);
    Zeichnung z;
    auto& e = z.elemente;
    e.push_back(Kreise{sichtbareKreise(m, g.rahmen, W, H), d.FarbeDP});
    // An axis far outside stays far outside without overflowing the pixel
    // arithmetic of the painters.
    const int x0 = static_cast<int>(std::clamp<long long>(g.x0, -100000, 100000));
    const int y0 = static_cast<int>(std::clamp<long long>(g.y0, -100000, 100000));
    e.push_back(Linie{{5, y0}, {W, y0}, schwarz});
    e.push_back(Dreieck{{W, y0}, {W - 10, y0 + 5}, {W - 10, y0 - 5}, schwarz});
    e.push_back(Linie{{x0, 5}, {x0, H + 10}, schwarz});
    e.push_back(Dreieck{{x0, 5}, {x0 - 5, 15}, {x0 + 5, 15}, schwarz});
    e.push_back(Schrift{d.Schrift});
    // Captions from any source (the dialog, the command line, a file's
    // header) are drawn without control characters.
    e.push_back(
        Text{{W, y0 + 5}, Ausrichtung::RechtsOben, ohneSteuerzeichen(d.XBeschriftung), true});
    e.push_back(
        Text{{x0 - 8, 5}, Ausrichtung::RechtsOben, ohneSteuerzeichen(d.YBeschriftung), true});
    for (const Teilstrich& t : g.xStriche) {
        const int c = static_cast<int>(t.pos);
        e.push_back(Linie{{c, y0}, {c, y0 + 10}, schwarz});
        e.push_back(Text{{c, y0 + 20}, Ausrichtung::MitteOben, t.text});
    }
    const int s = d.Schrift.punkte / 2;
    for (const Teilstrich& t : g.yStriche) {
        const int r = static_cast<int>(t.pos);
        e.push_back(Linie{{x0, r}, {x0 - 10, r}, schwarz});
        e.push_back(Text{{x0 - 15, r + s}, Ausrichtung::RechtsGrundlinie, t.text});
    }
    return z;
}

Zeichnung kurvenZeichnung(std::vector<KurvenPunkt> punkte, Farbe farbe) {
    Zeichnung z;
    z.elemente.push_back(zeichen::Kurve{std::move(punkte), farbe});
    return z;
}
