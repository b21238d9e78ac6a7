// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/diagramm/berichtsstil.h"

#include "kern/basis/fortschritt.h"
#include "kern/basis/zahltexte.h"
#include "kern/diagramm/berichtslayout.h"
#include "kern/diagramm/berichtslegende.h"
#include "kern/diagramm/beschriftung.h"
#include "kern/regression/modelle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace zeichen;

Rechteck erweitert(const Rechteck& r, double um) {
    return {r.links - um, r.oben - um, r.rechts + um, r.unten + um};
}

constexpr Farbe schwarz = rgb(0, 0, 0), gitterGrau = rgb(221, 221, 221),
                nullGrau = rgb(150, 150, 150);
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// The band lets the grid and the points show through.
constexpr double bandDeckung = 0.2;
// Curve samples per pixel of the frame's width.
constexpr double proPixel = 2;

double skalaVon(const DiagrammEinstellungen& d) {
    return d.Dpi > 0 ? d.Dpi / 96.0 : 1.0;
}

// The lowest and highest finite value of y along a curve.
using Spanne = std::optional<std::pair<double, double>>;

// What an axis must show: the range typed, or the range of the finite
// values and of `dazu`, or 0 .. 1 without any.
AchsenWunsch wunsch(const std::vector<double>* werte, const AchsenBereich& bereich, bool nullpunkt,
                    bool komma, const Spanne& dazu = {}) {
    AchsenWunsch w;
    w.nullpunkt = nullpunkt;
    w.dezimalkomma = komma;
    if (bereich.fest && std::isfinite(bereich.von) && std::isfinite(bereich.bis)) {
        w.min = std::min(bereich.von, bereich.bis);
        w.max = std::max(bereich.von, bereich.bis);
        w.fest = w.min < w.max;
        if (w.fest) return w;
    }
    bool gefunden = false;
    if (werte)
        for (double v : *werte) {
            if (!std::isfinite(v)) continue;
            w.min = gefunden ? std::min(w.min, v) : v;
            w.max = gefunden ? std::max(w.max, v) : v;
            gefunden = true;
        }
    if (dazu) {
        w.min = gefunden ? std::min(w.min, dazu->first) : dazu->first;
        w.max = gefunden ? std::max(w.max, dazu->second) : dazu->second;
        gefunden = true;
    }
    if (!gefunden) {
        w.min = 0;
        w.max = 1;
        w.fest = true;
    }
    return w;
}

void strecke(std::vector<Ort>& zug, Ort a, Ort b) {
    zug.push_back(a);
    zug.push_back(b);
    zug.push_back({nan, nan});
}

// The grid at the major ticks inside the frame and the zero lines, behind
// everything else.
void hintergrund(Zeichnung& z, const BerichtAufbau& a, bool gitter) {
    const Rechteck& r = a.rahmen;
    const double s = a.skala;
    if (gitter) {
        std::vector<Ort> zug;
        for (const AchsenStrich& p : a.x.striche) {
            const double c = aufbauSpalte(a, p.wert);
            if (c > r.links + 0.5 && c < r.rechts - 0.5) strecke(zug, {c, r.oben}, {c, r.unten});
        }
        for (const AchsenStrich& p : a.y.striche) {
            const double l = aufbauZeile(a, p.wert);
            if (l > r.oben + 0.5 && l < r.unten - 0.5) strecke(zug, {r.links, l}, {r.rechts, l});
        }
        if (!zug.empty()) z.elemente.push_back(Linienzug{std::move(zug), gitterGrau, s});
    }
    std::vector<Ort> null;
    if (a.x.von < 0 && a.x.bis > 0) {
        const double c = aufbauSpalte(a, 0);
        strecke(null, {c, r.oben}, {c, r.unten});
    }
    if (a.y.von < 0 && a.y.bis > 0) {
        const double l = aufbauZeile(a, 0);
        strecke(null, {r.links, l}, {r.rechts, l});
    }
    if (!null.empty()) z.elemente.push_back(Linienzug{std::move(null), nullGrau, s});
}

// The frame with its ticks pointing outwards, and the texts of the layout.
void rahmenUndTexte(Zeichnung& z, const BerichtAufbau& a, const SchriftInfo& schrift) {
    using namespace berichtsmass;
    const Rechteck& r = a.rahmen;
    const double s = a.skala;
    z.elemente.push_back(
        Linienzug{{{r.links, r.oben}, {r.rechts, r.oben}, {r.rechts, r.unten}, {r.links, r.unten}},
                  schwarz,
                  linie * s,
                  false,
                  true});
    if (a.striche) {
        for (const auto& [laenge, zwischen] :
             {std::pair{strich * s, false}, std::pair{zwischenstrich * s, true}}) {
            std::vector<double> xWerte, yWerte;
            if (zwischen) {
                xWerte = a.x.zwischenstriche;
                yWerte = a.y.zwischenstriche;
            } else {
                for (const AchsenStrich& p : a.x.striche) xWerte.push_back(p.wert);
                for (const AchsenStrich& p : a.y.striche) yWerte.push_back(p.wert);
            }
            std::vector<Ort> zug;
            for (double w : xWerte) {
                const double c = aufbauSpalte(a, w);
                if (c >= r.links - 0.5 && c <= r.rechts + 0.5)
                    strecke(zug, {c, r.unten}, {c, r.unten + laenge});
            }
            for (double w : yWerte) {
                const double l = aufbauZeile(a, w);
                if (l >= r.oben - 0.5 && l <= r.unten + 0.5)
                    strecke(zug, {r.links, l}, {r.links - laenge, l});
            }
            if (!zug.empty()) z.elemente.push_back(Linienzug{std::move(zug), schwarz, linie * s});
        }
    }
    if (!a.titel.text.empty()) {
        z.elemente.push_back(Schrift{a.titelSchrift, s * titelGroesse});
        z.elemente.push_back(a.titel);
    }
    z.elemente.push_back(Schrift{schrift, s});
    for (const Beschriftung& b : a.texte) z.elemente.push_back(b);
}

// The places of the symbols of the pairs inside the axis ranges, in the
// order of the pairs. Of pairs that fall on the same quarter pixel only the
// last is kept: its symbol would cover the others.
std::vector<Ort> symbolOrte(const std::vector<double>* x, const std::vector<double>* y,
                            const BerichtAufbau& a) {
    std::vector<Ort> orte;
    if (!x || !y) return orte;
    const Rechteck r = erweitert(a.rahmen, 0.5);
    double zelle = 0.25;
    auto anzahl = [&](double laenge) { return static_cast<size_t>(laenge / zelle) + 1; };
    while (anzahl(r.breite()) * anzahl(r.hoehe()) > (size_t{1} << 26)) zelle *= 2;
    const size_t nx = anzahl(r.breite()), ny = anzahl(r.hoehe());
    std::vector<bool> belegt(nx * ny);
    const size_t n = std::min(x->size(), y->size());
    for (size_t i = n; i-- > 0;) {
        blockMelden(n - i, n);
        const double c = aufbauSpalte(a, (*x)[i]), l = aufbauZeile(a, (*y)[i]);
        if (!(c >= r.links && c <= r.rechts && l >= r.oben && l <= r.unten)) continue;
        const size_t zx = std::min(nx - 1, static_cast<size_t>((c - r.links) / zelle));
        const size_t zy = std::min(ny - 1, static_cast<size_t>((l - r.oben) / zelle));
        if (belegt[zy * nx + zx]) continue;
        belegt[zy * nx + zx] = true;
        orte.push_back({c, l});
    }
    std::reverse(orte.begin(), orte.end());
    return orte;
}

KurvenKoeffizienten koeffizienten(const FitErgebnis& f) {
    const long double A = f.KoeffA, B = f.KoeffB, C = f.KoeffC;
    return {A, B, C, std::exp(A), std::exp(B)};
}

// The x values the curve is sampled at: evenly over the plotted range, for
// models of ln x only where x > 0, there closing in on 0 by halving.
std::vector<double> kurvenStellen(const ModellEintrag& m, const BerichtAufbau& a) {
    std::vector<double> stellen;
    const long double von = a.x.von, bis = a.x.bis;
    if (!(bis > von)) return stellen;
    const int n = static_cast<int>(std::clamp(std::ceil(a.rahmen.breite() * proPixel), 2.0, 1e5));
    for (int i = 0; i <= n; ++i) {
        const double x = static_cast<double>(von + (bis - von) * i / n);
        if (!m.x->erlaubt(x)) continue;
        // Toward the edge of the domain of x, which lies at 0.
        if (!m.x->identisch && stellen.empty() && !m.x->erlaubt(a.x.von))
            for (int k = 30; k >= 1; --k) stellen.push_back(std::ldexp(x, -k));
        stellen.push_back(x);
    }
    return stellen;
}

// A row far outside the frame stays far outside, without coordinates that
// overflow the painters.
double begrenzt(double zeile, const Rechteck& r) {
    const double weit = 4 * std::max(r.hoehe(), 1.0);
    return std::clamp(zeile, r.oben - weit, r.unten + weit);
}

struct Kurvenzug {
    std::vector<Ort> zug; // NaN where the model has no value
    std::vector<double> stellen;
};

Kurvenzug kurveRechnen(const FitErgebnis& f, const BerichtAufbau& a) {
    Kurvenzug k;
    const std::optional<Modell> modell = modellAusTag(f.RegTyp);
    if (!modell) return k;
    const ModellEintrag& m = modellEintrag(*modell);
    const KurvenKoeffizienten kk = koeffizienten(f);
    k.stellen = kurvenStellen(m, a);
    for (double x : k.stellen) {
        const long double y = m.kurve(kk, x);
        if (std::isnan(y)) {
            if (!k.zug.empty() && !std::isnan(k.zug.back().x)) k.zug.push_back({nan, nan});
            continue;
        }
        const double yd = y > std::numeric_limits<double>::max()    ? HUGE_VAL
                          : y < -std::numeric_limits<double>::max() ? -HUGE_VAL
                                                                    : static_cast<double>(y);
        k.zug.push_back({aufbauSpalte(a, x), begrenzt(aufbauZeile(a, yd), a.rahmen)});
    }
    return k;
}

// Samples of the curve for the y range: evenly over the x values'
// range, which the ticks and the margin then enclose.
constexpr int spannenStellen = 1024;

// The finite values of the fitted curve over the data's x range (as far as
// a fixed x range shows it), so that the y range holds the curve drawn
// between the points; nothing where the curve has no finite value there.
Spanne kurvenSpanne(const FitErgebnis& f, const std::vector<double>& x,
                    const AchsenBereich& xBereich) {
    const std::optional<Modell> modell = modellAusTag(f.RegTyp);
    if (!modell) return {};
    double von = HUGE_VAL, bis = -HUGE_VAL;
    for (double v : x) {
        if (!std::isfinite(v)) continue;
        von = std::min(von, v);
        bis = std::max(bis, v);
    }
    if (xBereich.fest && xBereich.von < xBereich.bis) {
        von = std::max(von, xBereich.von);
        bis = std::min(bis, xBereich.bis);
    }
    if (!(von <= bis)) return {};
    const ModellEintrag& m = modellEintrag(*modell);
    const KurvenKoeffizienten kk = koeffizienten(f);
    Spanne s;
    for (int i = 0; i <= spannenStellen; ++i) {
        const long double xi = von + (static_cast<long double>(bis) - von) * i / spannenStellen;
        const long double y = m.kurve(kk, xi);
        if (!std::isfinite(y) || std::fabs(y) > std::numeric_limits<double>::max()) continue;
        const double yd = static_cast<double>(y);
        s = s ? std::pair{std::min(s->first, yd), std::max(s->second, yd)} : std::pair{yd, yd};
    }
    return s;
}

// The band as areas over the runs of x where it has a value.
void bandZeichnen(Zeichnung& z, const BandFunktion& band, const std::vector<double>& stellen,
                  const BerichtAufbau& a, Farbe farbe) {
    std::vector<Ort> oben, unten;
    auto abschliessen = [&] {
        if (oben.size() >= 2) {
            std::vector<Ort> flaeche = oben;
            flaeche.insert(flaeche.end(), unten.rbegin(), unten.rend());
            z.elemente.push_back(Flaeche{std::move(flaeche), farbe, bandDeckung});
        }
        oben.clear();
        unten.clear();
    };
    for (double x : stellen) {
        const auto b = band(x);
        if (!b || !std::isfinite(b->first) || !std::isfinite(b->second)) {
            abschliessen();
            continue;
        }
        const double c = aufbauSpalte(a, x);
        oben.push_back({c, begrenzt(aufbauZeile(a, b->second), a.rahmen)});
        unten.push_back({c, begrenzt(aufbauZeile(a, b->first), a.rahmen)});
    }
    abschliessen();
}

Zeichen ausschnitt(const Rechteck& r) {
    return Ausschnitt{{r.links, r.oben}, {r.rechts, r.unten}};
}

// The points, whose ranges end where the data end, show whole on the
// frame's edge: they are clipped only a symbol's half beyond it.
void symboleZeichnen(Zeichnung& z, const std::vector<Ort>& punkte, const BerichtAufbau& a,
                     const DiagrammEinstellungen& d) {
    if (punkte.empty()) return;
    const double groesse = d.SymbolGroesse * a.skala;
    z.elemente.push_back(ausschnitt(erweitert(a.rahmen, std::max(0.0, groesse / 2) + a.skala)));
    z.elemente.push_back(Symbole{punkte, d.Symbol, groesse, d.FarbeDP});
    z.elemente.push_back(ausschnitt(a.rahmen));
}

// The values and their error bars' ends, so that a range following the
// data shows the bars whole.
std::vector<double> mitBalken(const std::vector<double>& werte, const std::vector<double>& delta) {
    std::vector<double> v = werte;
    for (size_t i = 0; i < std::min(werte.size(), delta.size()); ++i) {
        if (delta[i] > 0) {
            v.push_back(werte[i] - delta[i]);
            v.push_back(werte[i] + delta[i]);
        }
    }
    return v;
}

bool mitDelta(const std::vector<double>* werte, const std::vector<double>* delta) {
    return werte && delta && !delta->empty();
}

// The error bars as one broken line in the point colour: vertical for Δy,
// horizontal for Δx, each end with a cap 3 pixels (at 96 dpi) to each side.
void balkenZeichnen(Zeichnung& z, const BerichtDaten& daten, const BerichtAufbau& a, Farbe farbe) {
    if (!daten.x || !daten.y) return;
    const Rechteck& r = a.rahmen;
    const double kappe = 3 * a.skala;
    const double weitX = 4 * std::max(r.breite(), 1.0);
    const auto spalte = [&](double x) {
        return std::clamp(aufbauSpalte(a, x), r.links - weitX, r.rechts + weitX);
    };
    std::vector<Ort> zug;
    const auto strecke = [&](Ort p, Ort q) { zug.insert(zug.end(), {p, q, Ort{nan, nan}}); };
    const auto delta = [](const std::vector<double>* d, size_t i) {
        return d && i < d->size() && (*d)[i] > 0 && std::isfinite((*d)[i]) ? (*d)[i] : 0.0;
    };
    for (size_t i = 0; i < std::min(daten.x->size(), daten.y->size()); ++i) {
        const double x = (*daten.x)[i], y = (*daten.y)[i];
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        const double c = spalte(x), l = begrenzt(aufbauZeile(a, y), r);
        if (const double dy = delta(daten.dy, i);
            dy > 0 && c > r.links - kappe && c < r.rechts + kappe) {
            const double oben = begrenzt(aufbauZeile(a, y + dy), r);
            const double unten = begrenzt(aufbauZeile(a, y - dy), r);
            strecke({c, oben}, {c, unten});
            strecke({c - kappe, oben}, {c + kappe, oben});
            strecke({c - kappe, unten}, {c + kappe, unten});
        }
        if (const double dx = delta(daten.dx, i);
            dx > 0 && l > r.oben - kappe && l < r.unten + kappe) {
            const double links = spalte(x - dx), rechts = spalte(x + dx);
            strecke({links, l}, {rechts, l});
            strecke({links, l - kappe}, {links, l + kappe});
            strecke({rechts, l - kappe}, {rechts, l + kappe});
        }
    }
    if (!zug.empty()) z.elemente.push_back(Linienzug{std::move(zug), farbe, a.skala});
}

std::string r2Text(double r2, bool komma) {
    const std::string t = "R² = " + ZahlFest(r2, 18, 4);
    return komma ? mitDezimalkomma(t) : t;
}

} // namespace

Zeichnung berichtZeichnung(const BerichtDaten& daten, const DiagrammEinstellungen& d, int W, int H,
                           const TextMesser& messen) {
    const double s = skalaVon(d);
    const std::vector<double> xBalken =
        mitDelta(daten.x, daten.dx) ? mitBalken(*daten.x, *daten.dx) : std::vector<double>{};
    const std::vector<double> yBalken =
        mitDelta(daten.y, daten.dy) ? mitBalken(*daten.y, *daten.dy) : std::vector<double>{};
    const BerichtAufbau a = berichtAufbau(
        wunsch(mitDelta(daten.x, daten.dx) ? &xBalken : daten.x, d.XBereich,
               d.NullpunktEinschliessen, d.Dezimalkomma),
        wunsch(mitDelta(daten.y, daten.dy) ? &yBalken : daten.y, d.YBereich,
               d.NullpunktEinschliessen, d.Dezimalkomma,
               daten.fit && daten.x ? kurvenSpanne(*daten.fit, *daten.x, d.XBereich) : Spanne{}),
        {ohneSteuerzeichen(d.Titel), ohneSteuerzeichen(d.XBeschriftung),
         ohneSteuerzeichen(d.YBeschriftung)},
        d.Schrift, s, W, H, messen);
    Zeichnung z;
    hintergrund(z, a, d.Gitter);
    const double symbolGroesse = d.SymbolGroesse * s, kurvenBreite = d.KurvenBreite * s;
    const std::vector<Ort> punkte = symbolOrte(daten.x, daten.y, a);
    const Kurvenzug kurve = daten.fit ? kurveRechnen(*daten.fit, a) : Kurvenzug{};
    z.elemente.push_back(ausschnitt(a.rahmen));
    if (d.Band && daten.band && !kurve.zug.empty())
        bandZeichnen(z, daten.band, kurve.stellen, a, d.FarbeK);
    balkenZeichnen(z, daten, a, d.FarbeDP);
    symboleZeichnen(z, punkte, a, d);
    if (!kurve.zug.empty()) z.elemente.push_back(Linienzug{kurve.zug, d.FarbeK, kurvenBreite});
    z.elemente.push_back(Ausschnitt{});
    rahmenUndTexte(z, a, d.Schrift);

    if (d.Legende) {
        std::vector<LegendenZeile> zeilen = {{LegendenMuster::Symbol, "Messwerte"}};
        if (!kurve.zug.empty()) {
            const std::string gleichung =
                daten.gleichung.empty() ? "Ausgleichskurve" : ohneSteuerzeichen(daten.gleichung);
            zeilen.push_back(
                {LegendenMuster::Linie, d.Dezimalkomma ? mitDezimalkomma(gleichung) : gleichung});
            if (daten.bestimmtheit && std::isfinite(*daten.bestimmtheit))
                zeilen.push_back(
                    {LegendenMuster::Keins, r2Text(*daten.bestimmtheit, d.Dezimalkomma)});
        }
        const LegendenStil stil{d.Symbol, symbolGroesse, d.FarbeDP, kurvenBreite,
                                d.FarbeK, d.Schrift,     s};
        z.anhaengen(legendenZeichnung(zeilen, stil, a.rahmen, d.LegendenPosition, punkte, kurve.zug,
                                      messen));
    }
    return z;
}

Zeichnung residuenZeichnung(const std::vector<double>& x, const std::vector<double>& residuen,
                            const DiagrammEinstellungen& d, int W, int H,
                            const TextMesser& messen) {
    // A plot on the screen, in pixels of 96 dpi: the picture's resolution
    // would grow its texts out of the small plot.
    constexpr double s = 1;
    const BerichtAufbau a = berichtAufbau(wunsch(&x, {}, false, d.Dezimalkomma),
                                          wunsch(&residuen, {}, true, d.Dezimalkomma),
                                          {"", "x", "Residuum"}, d.Schrift, s, W, H, messen);
    Zeichnung z;
    hintergrund(z, a, d.Gitter);
    symboleZeichnen(z, symbolOrte(&x, &residuen, a), a, d);
    z.elemente.push_back(Ausschnitt{});
    rahmenUndTexte(z, a, d.Schrift);
    return z;
}
