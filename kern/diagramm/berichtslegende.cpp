// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/diagramm/berichtslegende.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The lengths at 96 dpi in pixels, multiplied by the resolution over 96 dpi.
constexpr double innen = 4;    // between the box's frame and its contents
constexpr double muster = 20;  // the symbol's or the curve's piece
constexpr double luecke = 5;   // between it and the text
constexpr double zwischen = 2; // between rows
constexpr double einzug = 6;   // between the box and the plot area's frame

constexpr Farbe weiss = rgb(255, 255, 255), kastenRand = rgb(128, 128, 128);

bool istZiffer(char c) {
    return c >= '0' && c <= '9';
}

// Points on the border count as inside. The NaN places that mark breaks in a curve fail every
// comparison and so are never counted.
size_t anzahlIn(const std::vector<Ort>& orte, const Rechteck& k) {
    return static_cast<size_t>(std::count_if(orte.begin(), orte.end(), [&](const Ort& o) {
        return o.x >= k.links && o.x <= k.rechts && o.y >= k.oben && o.y <= k.unten;
    }));
}

Rechteck erweitert(const Rechteck& k, double um) {
    return {k.links - um, k.oben - um, k.rechts + um, k.unten + um};
}

} // namespace

// Works byte by byte: "1.5" becomes "1,5", while "f.2" stays because a letter stands before the
// point. A point at the very end has no digit after it and stays too, and an empty text passes
// through unchanged.
std::string mitDezimalkomma(std::string text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '.' || !istZiffer(text[i + 1])) continue;
        // The cast matters for UTF-8 bytes such as those of "²": where char is signed they are
        // negative, which isalpha must not be given.
        if (i > 0 && std::isalpha(static_cast<unsigned char>(text[i - 1]))) continue;
        text[i] = ',';
    }
    return text;
}

// Settles the rows and the box size first, then the corner, then draws. No font element is added
// here, so the caller must append the result while the diagram font at `stil.skala` is in force.
Zeichnung legendenZeichnung(const std::vector<LegendenZeile>& zeilen, const LegendenStil& stil,
                            const Rechteck& rahmen, LegendenOrt ort, const std::vector<Ort>& punkte,
                            const std::vector<Ort>& kurve, const TextMesser& messen) {
    using namespace zeichen;
    Zeichnung z;
    const double s = stil.skala;
    const TextMass m = messen("0", stil.schrift, s);
    const double h = m.oben + m.unten;
    const double rand = innen * s, abstand = zwischen * s, rein = einzug * s;
    // `symbolGroesse` arrives already multiplied by the scale, unlike the constants above, so it
    // isn't scaled again.
    const double musterBreite = std::max(muster * s, stil.symbolGroesse);
    // At scale 1 with a frame 200 wide and a symbol of 6, this leaves 200 - 12 - 8 - 20 - 5 = 155
    // pixels for the text.
    const double textRaum = rahmen.breite() - 2 * rein - 2 * rand - musterBreite - luecke * s;
    if (textRaum <= 0) return z;

    std::vector<LegendenZeile> passend;
    double textBreite = 0;
    for (const LegendenZeile& zeile : zeilen) {
        const std::string text = gekuerzt(zeile.text, textRaum, stil.schrift, s, messen);
        const double n = static_cast<double>(passend.size() + 1);
        // n counts this row too. With h = 14 at scale 1, three rows need 8 + 42 + 4 = 54 pixels,
        // so a frame at least 66 high. Stopping here instead of skipping keeps the rows an
        // unbroken start of the list.
        if (text.empty() || 2 * rand + n * h + (n - 1) * abstand > rahmen.hoehe() - 2 * rein) break;
        passend.push_back({zeile.muster, text});
        textBreite = std::max(textBreite, messen(text, stil.schrift, s).breite);
    }
    if (passend.empty()) return z;
    const double n = static_cast<double>(passend.size());
    const double breite = 2 * rand + musterBreite + luecke * s + textBreite;
    const double hoehe = 2 * rand + n * h + (n - 1) * abstand;

    auto kasten = [&](LegendenOrt o) {
        const bool links = o == LegendenOrt::ObenLinks || o == LegendenOrt::UntenLinks;
        const bool oben = o == LegendenOrt::ObenLinks || o == LegendenOrt::ObenRechts;
        const double l = links ? rahmen.links + rein : rahmen.rechts - rein - breite;
        const double t = oben ? rahmen.oben + rein : rahmen.unten - rein - hoehe;
        return Rechteck{l, t, l + breite, t + hoehe};
    };
    if (ort == LegendenOrt::Automatisch) {
        // A corner reaches out to the frame; ties go to the corner readers look
        // at first.
        constexpr std::array ecken = {LegendenOrt::ObenRechts, LegendenOrt::ObenLinks,
                                      LegendenOrt::UntenLinks, LegendenOrt::UntenRechts};
        // Pairs compare by their first number, then their second: a corner with 2 points and 40
        // curve places beats one with 3 and 0.
        std::pair<size_t, size_t> wenigste{SIZE_MAX, SIZE_MAX};
        for (LegendenOrt e : ecken) {
            const Rechteck k = kasten(e);
            // Half a symbol is added because a point whose middle lies outside can still reach in.
            const std::pair<size_t, size_t> anzahl{
                anzahlIn(punkte, erweitert(k, rein + stil.symbolGroesse / 2)),
                anzahlIn(kurve, erweitert(k, rein))};
            // Strictly less, so that on a tie the earlier corner in `ecken` stays.
            if (anzahl < wenigste) {
                wenigste = anzahl;
                ort = e;
            }
        }
    }
    const Rechteck k = kasten(ort);
    const std::vector<Ort> ecken = {
        {k.links, k.oben}, {k.rechts, k.oben}, {k.rechts, k.unten}, {k.links, k.unten}};
    // The white area has to come before the border and the rows, or it would cover them.
    z.elemente.push_back(Flaeche{ecken, weiss});
    z.elemente.push_back(Linienzug{ecken, kastenRand, s, false, true});
    const double musterLinks = k.links + rand;
    for (size_t i = 0; i < passend.size(); ++i) {
        const double mitte = k.oben + rand + static_cast<double>(i) * (h + abstand) + h / 2;
        switch (passend[i].muster) {
        case LegendenMuster::Symbol:
            // The cap keeps a large symbol inside the box: it reaches at most half of `rand`
            // beyond its row.
            z.elemente.push_back(Symbole{{Ort{musterLinks + musterBreite / 2, mitte}},
                                         stil.symbol,
                                         std::min(stil.symbolGroesse, h + rand),
                                         stil.punktFarbe});
            break;
        case LegendenMuster::Linie:
            z.elemente.push_back(
                Linienzug{{{musterLinks, mitte}, {musterLinks + musterBreite, mitte}},
                          stil.kurvenFarbe,
                          stil.kurvenBreite});
            break;
        case LegendenMuster::Keins:
            break;
        }
        // The text starts at the same column for every row, even one without a symbol or line.
        z.elemente.push_back(Beschriftung{Ort{musterLinks + musterBreite + luecke * s, mitte},
                                          Waagrecht::Links, Senkrecht::Mitte, passend[i].text});
    }
    return z;
}
