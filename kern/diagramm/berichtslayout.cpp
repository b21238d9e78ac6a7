// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/diagramm/berichtslayout.h"

#include <algorithm>
#include <cmath>

namespace {

const std::string auslassung = "…";

bool istFolgebyte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Which texts a try of the layout places. A picture too small for all of
// them leaves out, in turn, the title, the captions, the tick labels and
// at last the ticks, until the plot area has room.
struct Stufe {
    bool titel, beschriftungen, strichtexte, striche;
};
constexpr Stufe stufen[] = {{true, true, true, true},
                            {false, true, true, true},
                            {false, false, true, true},
                            {false, false, false, true},
                            {false, false, false, false}};

// A smoothed line of odd pixel width is sharpest on pixel middles: the
// frame's edges move inwards to the nearest one.
double aufMitteHoch(double v) {
    return std::ceil(v - 0.5) + 0.5;
}
double aufMitteRunter(double v) {
    return std::floor(v + 0.5) - 0.5;
}

struct Versuch {
    BerichtAufbau aufbau;
    bool passt = false;
};

Versuch versuchen(const Stufe& st, AchsenWunsch x, AchsenWunsch y, const BerichtTexte& t,
                  const SchriftInfo& schrift, double s, int W, int H, const TextMesser& messen) {
    using namespace berichtsmass;
    Versuch v;
    BerichtAufbau& a = v.aufbau;
    a.skala = s;
    a.striche = st.striche;
    // On a tiny picture the free edge takes no more than a quarter of it.
    const double r = std::min(aussen * s, std::min(W, H) / 4.0);
    const double ab = abstand * s, str = st.striche ? strich * s : 0;
    const TextMass zeile = messen("0", schrift, s);
    const double h = zeile.oben + zeile.unten;
    auto breite = [&](const std::string& text) { return messen(text, schrift, s).breite; };
    const double textRaum = W - 2 * r;

    // From the top: the title, centred on the picture.
    double oben = r;
    if (st.titel && !t.titel.empty()) {
        a.titelSchrift = schrift;
        a.titelSchrift.fett = true;
        const double ts = s * titelGroesse;
        const std::string text = gekuerzt(t.titel, textRaum, a.titelSchrift, ts, messen);
        if (!text.empty()) {
            const TextMass tm = messen(text, a.titelSchrift, ts);
            a.titel = {Ort{W / 2.0, oben}, Waagrecht::Mitte, Senkrecht::Oben, text};
            oben += tm.oben + tm.unten + ab;
        }
    }
    // From the bottom: the x caption, then the row of the x labels.
    double unten = H - r;
    const std::string xText =
        st.beschriftungen ? gekuerzt(t.xBeschriftung, textRaum, schrift, s, messen) : "";
    if (!xText.empty()) unten -= h + ab;
    double xTexteOben = unten;
    if (st.strichtexte) {
        xTexteOben = unten - h;
        // The lowest y label reaches half a row below the frame, next to
        // the first x label: the row of x labels starts below it.
        unten = xTexteOben - std::max(str + ab, h / 2 + ab);
    } else {
        unten -= str;
    }
    // The top y label reaches half a row above the frame.
    const double rahmenOben = aufMitteHoch(oben + (st.strichtexte ? h / 2 : 0));
    const double rahmenUnten = std::max(rahmenOben, aufMitteRunter(unten));

    y.laenge = std::max(1.0, rahmenUnten - rahmenOben);
    y.platz = [&](const std::string&) { return h; };
    y.senkrecht = true;
    a.y = achsenTeilung(y);
    double yTexteBreite = 0;
    if (st.strichtexte)
        for (const AchsenStrich& p : a.y.striche)
            yTexteBreite = std::max(yTexteBreite, breite(p.text));

    // From the left: the turned y caption, the y labels, the ticks.
    double links = r;
    const bool yBeschriftung = st.beschriftungen && !t.yBeschriftung.empty();
    if (yBeschriftung) links += h + ab;
    const double links0 = links + (st.strichtexte ? yTexteBreite + ab : 0) + str;
    const double rechts0 = W - r;
    // The first and the last x label stand half outside the frame, below
    // the y caption's reach; the frame shrinks until they fit on the
    // picture, choosing the ticks anew for its width.
    double L = links0, R = rechts0;
    x.platz = breite;
    for (int runde = 0; runde < 4; ++runde) {
        x.laenge = std::max(1.0, R - L);
        a.x = achsenTeilung(x);
        if (!st.strichtexte || a.x.striche.empty()) break;
        const double L1 = std::max(links0, r + breite(a.x.striche.front().text) / 2);
        const double R1 = std::min(rechts0, W - r - breite(a.x.striche.back().text) / 2);
        if (L >= L1 && R <= R1) break;
        L = std::max(L, L1);
        R = std::min(R, R1);
    }
    L = aufMitteHoch(L);
    R = std::max(L, aufMitteRunter(R));
    a.rahmen = {L, rahmenOben, R, rahmenUnten};

    const double mindest = std::max(2 * h, 10 * s);
    v.passt = a.rahmen.breite() >= mindest && a.rahmen.hoehe() >= mindest;

    // The labels that fit: each inside the picture's free edge and clear of
    // the one before, the others left out.
    if (st.strichtexte) {
        double frei = std::max(0.0, r - 0.5);
        for (const AchsenStrich& p : a.x.striche) {
            const double c = aufbauSpalte(a, p.wert), w = breite(p.text);
            if (c - w / 2 < frei || c + w / 2 > std::min<double>(W, W - r + 0.5)) continue;
            a.texte.push_back({Ort{c, xTexteOben}, Waagrecht::Mitte, Senkrecht::Oben, p.text});
            frei = c + w / 2 + ab / 2;
        }
        double bis = xTexteOben;
        const double xr = L - str - ab;
        for (const AchsenStrich& p : a.y.striche) {
            const double z = aufbauZeile(a, p.wert);
            if (z + h / 2 > bis || z - h / 2 < std::max(0.0, oben - ab / 2)) continue;
            a.texte.push_back({Ort{xr, z}, Waagrecht::Rechts, Senkrecht::Mitte, p.text});
            bis = z - h / 2 - ab / 2;
        }
    }
    // The captions centred on the frame, moved along just enough to stay on
    // the picture.
    if (!xText.empty()) {
        const double w = breite(xText);
        const double mitte = std::clamp((L + R) / 2, r + w / 2, std::max(r + w / 2, W - r - w / 2));
        a.texte.push_back({Ort{mitte, H - r - h}, Waagrecht::Mitte, Senkrecht::Oben, xText});
    }
    if (yBeschriftung) {
        // Along the left edge from below the title to the frame's bottom.
        const double laenge = std::max(0.0, rahmenUnten - oben);
        const std::string text = gekuerzt(t.yBeschriftung, laenge, schrift, s, messen);
        if (!text.empty()) {
            const double w = breite(text);
            const double mitte = std::clamp((rahmenOben + rahmenUnten) / 2, oben + w / 2,
                                            std::max(oben + w / 2, rahmenUnten - w / 2));
            a.texte.push_back({Ort{r, mitte}, Waagrecht::Mitte, Senkrecht::Oben, text, true});
        }
    }
    return v;
}

double abbilden(long double wert, long double von, long double bis, double a, double b) {
    if (!(bis > von)) return (a + b) / 2;
    return static_cast<double>(a + (wert - von) / (bis - von) * (b - a));
}

} // namespace

std::string gekuerzt(const std::string& text, double breite, const SchriftInfo& schrift,
                     double skala, const TextMesser& messen) {
    if (text.empty() || messen(text, schrift, skala).breite <= breite) return text;
    if (messen(auslassung, schrift, skala).breite > breite) return {};
    std::vector<size_t> grenzen; // where each character starts
    for (size_t i = 0; i < text.size(); ++i)
        if (!istFolgebyte(text[i])) grenzen.push_back(i);
    auto mitAuslassung = [&](size_t zeichen) {
        std::string t = text.substr(0, grenzen[zeichen]);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t + auslassung;
    };
    // The longest start that fits: widths grow with the characters taken.
    size_t gut = 0, schlecht = grenzen.size();
    while (schlecht - gut > 1) {
        const size_t mitte = gut + (schlecht - gut) / 2;
        if (messen(mitAuslassung(mitte), schrift, skala).breite <= breite)
            gut = mitte;
        else
            schlecht = mitte;
    }
    return mitAuslassung(gut);
}

BerichtAufbau berichtAufbau(AchsenWunsch x, AchsenWunsch y, const BerichtTexte& texte,
                            const SchriftInfo& schrift, double skala, int W, int H,
                            const TextMesser& messen) {
    Versuch v;
    for (const Stufe& st : stufen) {
        v = versuchen(st, x, y, texte, schrift, skala, std::max(W, 0), std::max(H, 0), messen);
        if (v.passt) break;
    }
    return v.aufbau;
}

double aufbauSpalte(const BerichtAufbau& a, double x) {
    return abbilden(x, a.x.von, a.x.bis, a.rahmen.links, a.rahmen.rechts);
}

double aufbauZeile(const BerichtAufbau& a, double y) {
    return abbilden(y, a.y.von, a.y.bis, a.rahmen.unten, a.rahmen.oben);
}
