// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/diagramm/zeichnung.h"

#include "kern/basis/fortschritt.h"
#include "kern/basis/nebeneinander.h"
#include "kern/diagramm/beschriftung.h"

#include <algorithm>
#include <cmath>

void Zeichnung::anhaengen(Zeichnung&& teil) {
    elemente.insert(elemente.end(), std::make_move_iterator(teil.elemente.begin()),
                    std::make_move_iterator(teil.elemente.end()));
}

namespace {

// rnd((a - b) * f) in long double, as the pixel rules place a point, found
// in double where it must agree: double's roundings move the product by less
// than 1e-15 of it, so only a product that close to a half needs the long
// double. Ten million points are placed at that pace.
long long pixelRund(double a, double b, double f) {
    const double d = (a - b) * f;
    if (std::fabs(d) < 1e9) {
        const double unten = std::floor(d), rest = d - unten;
        if (std::fabs(rest - 0.5) > 1e-15 * std::fabs(d) + 1e-300)
            return static_cast<long long>(unten) + (rest > 0.5);
    }
    return rnd((static_cast<long double>(a) - b) * f);
}

} // namespace

namespace {

// The circles of pairs [von, bis), visited from the last: a centre already
// `gesehen` (marked in a grid of the centres that touch the picture) is
// drawn over and left out.
void kreiseVonHinten(const TMessWerte& m, const PlotRahmen& r, int W, int H, size_t von, size_t bis,
                     std::vector<unsigned char>& gesehen, std::vector<Bildpunkt>& mitten) {
    const long long b = W + 6;
    for (size_t i = bis; i-- > von;) {
        blockMelden(bis - i, bis - von);
        const long long px = pixelRund(m.X[i], r.XMin, r.XFaktor) + 10;
        const long long py = pixelRund(r.YMax, m.Y[i], r.YFaktor) + 10;
        if (px < -3 || py < -3 || px >= W + 3 || py >= H + 3) continue;
        unsigned char& g = gesehen[static_cast<size_t>((py + 3) * b + (px + 3))];
        if (g) continue;
        g = 1;
        mitten.push_back({static_cast<int>(px), static_cast<int>(py)});
    }
}

} // namespace

std::vector<Bildpunkt> sichtbareKreise(const TMessWerte& m, const PlotRahmen& r, int W, int H) {
    // Centres from (-3, -3) to (W + 2, H + 2) touch the picture.
    const size_t flaeche = static_cast<size_t>(W + 6) * static_cast<size_t>(H + 6);
    const size_t n = m.X.size();
    std::vector<unsigned char> gesehen(flaeche);
    std::vector<Bildpunkt> mitten;
    if (n < (size_t(1) << 16)) {
        kreiseVonHinten(m, r, W, H, 0, n, gesehen, mitten);
    } else {
        // Millions of pairs: the first half on a thread of its own. Its
        // centres come after those of the second half, as in one pass from
        // the end, and only where the second half left the place free.
        const size_t mitte = n / 2;
        std::vector<unsigned char> gesehenVorn(flaeche);
        std::vector<Bildpunkt> vorn;
        nebeneinander([&] { kreiseVonHinten(m, r, W, H, 0, mitte, gesehenVorn, vorn); },
                      [&] { kreiseVonHinten(m, r, W, H, mitte, n, gesehen, mitten); });
        const size_t b = static_cast<size_t>(W + 6);
        for (const Bildpunkt& p : vorn) {
            unsigned char& g =
                gesehen[static_cast<size_t>(p.y + 3) * b + static_cast<size_t>(p.x + 3)];
            if (g) continue;
            g = 1;
            mitten.push_back(p);
        }
    }
    std::reverse(mitten.begin(), mitten.end());
    return mitten;
}

namespace {

// The pixel of a value, held a little outside the picture when it lies
// beyond, so that a bar ending far away stays within the pixel arithmetic.
int begrenzt(long double pixel, int groesse) {
    return static_cast<int>(rnd(std::clamp<long double>(pixel, -20, groesse + 20)));
}

// The error bars of the pairs, vertical for Δy and horizontal for Δx, each
// end with a 7-pixel cap across it; a pair without Δ has none.
void fehlerbalken(std::vector<Zeichen>& e, const TMessWerte& m, const PlotRahmen& r, int W, int H,
                  Farbe farbe) {
    if (m.DX.empty() && m.DY.empty()) return;
    using zeichen::Linie;
    const auto spalte = [&](long double x) { return begrenzt((x - r.XMin) * r.XFaktor + 10, W); };
    const auto zeile = [&](long double y) { return begrenzt((r.YMax - y) * r.YFaktor + 10, H); };
    for (size_t i = 0; i < m.X.size(); ++i) {
        const long double x = m.X[i], y = m.Y[i];
        if (i < m.DY.size() && m.DY[i] > 0) {
            const int c = spalte(x), oben = zeile(y + m.DY[i]), unten = zeile(y - m.DY[i]);
            if (c >= -3 && c < W + 3 && unten >= 0 && oben < H) {
                e.push_back(Linie{{c, oben}, {c, unten + 1}, farbe});
                e.push_back(Linie{{c - 3, oben}, {c + 4, oben}, farbe});
                e.push_back(Linie{{c - 3, unten}, {c + 4, unten}, farbe});
            }
        }
        if (i < m.DX.size() && m.DX[i] > 0) {
            const int z = zeile(y), links = spalte(x - m.DX[i]), rechts = spalte(x + m.DX[i]);
            if (z >= -3 && z < H + 3 && rechts >= 0 && links < W) {
                e.push_back(Linie{{links, z}, {rechts + 1, z}, farbe});
                e.push_back(Linie{{links, z - 3}, {links, z + 4}, farbe});
                e.push_back(Linie{{rechts, z - 3}, {rechts, z + 4}, farbe});
            }
        }
    }
}

} // namespace

Zeichnung plotZeichnung(const PlotGeometrie& g, const TMessWerte& m, const DiagrammEinstellungen& d,
                        int W, int H) {
    using namespace zeichen;
    constexpr Farbe schwarz = rgb(0, 0, 0);
    Zeichnung z;
    auto& e = z.elemente;
    // Under the circles, which cover the bars' middle.
    fehlerbalken(e, m, g.rahmen, W, H, d.FarbeDP);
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
