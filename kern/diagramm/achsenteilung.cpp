// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/diagramm/achsenteilung.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

// The search follows Talbot, Lin and Hanrahan, "An Extension of Wilkinson's
// Algorithm for Positioning Tick Labels on Axes" (InfoVis 2010): candidates
// are walked from the simplest step and fewest labels outward, and a branch
// ends as soon as the best score it could still reach falls below the best
// found. All of it runs in extended precision, whose range holds the span of
// -1e308 .. 1e308 and the steps below the smallest double. A tick is an
// integer times the step, so its label is written from integers and can
// never repeat; its value is the double its label denotes.

namespace {

using Ext = long double;

// A step of the form S x 10^(z + versatz), in the order of simplicity.
struct Stufe {
    Ext q;       // the step's leading value: 1, 5, 2, 2.5
    long long s; // the step's digits
    int versatz; // 2.5 is 25 x 10^-1
    int teile;   // minor intervals per step
};
constexpr std::array<Stufe, 4> stufen = {
    {{1, 1, 0, 5}, {5, 5, 0, 5}, {2, 2, 0, 4}, {2.5L, 25, -1, 5}}};

// Weights of simplicity, coverage, density and legibility, as in the paper.
constexpr Ext wEinfach = 0.25L, wDeckung = 0.2L, wDichte = 0.5L, wLesbar = 0.05L;

// Labels beyond this many characters are too long to read in fixed form.
constexpr std::size_t langeBeschriftung = 12;
// A tick's integer stays far inside what long double and long long hold.
constexpr Ext groessterIndex = 1e17L;
constexpr Ext doubleGrenze = std::numeric_limits<double>::max();

// 10^e, from a table made once: the search asks for thousands of them.
Ext zehnHoch(int e) {
    constexpr int grenze = 400;
    static const std::array<Ext, 2 * grenze + 1> tabelle = [] {
        std::array<Ext, 2 * grenze + 1> t{};
        for (int i = -grenze; i <= grenze; ++i) {
            t[i + grenze] = i >= 0 ? std::pow(Ext(10), Ext(i)) : 1 / std::pow(Ext(10), Ext(-i));
        }
        return t;
    }();
    if (e < -grenze || e > grenze) return std::pow(Ext(10), Ext(e));
    return tabelle[e + grenze];
}

// The labels are written with a decimal point, which is what from_chars
// reads, and shown with the comma where the user wants it.
std::string mitKomma(std::string text, bool dezimalkomma) {
    if (dezimalkomma) std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// m x 10^e in fixed form with -e decimals (none for e >= 0).
std::string festText(long long m, int e) {
    std::string ziffern = std::to_string(m < 0 ? -static_cast<unsigned long long>(m)
                                               : static_cast<unsigned long long>(m));
    if (e >= 0) {
        if (m != 0) ziffern.append(static_cast<std::size_t>(e), '0');
    } else {
        const std::size_t stellen = static_cast<std::size_t>(-e);
        if (ziffern.size() <= stellen) ziffern.insert(0, stellen + 1 - ziffern.size(), '0');
        ziffern.insert(ziffern.size() - stellen, 1, '.');
    }
    return m < 0 ? "-" + ziffern : ziffern;
}

// The length of festText(m, e) without writing it.
std::size_t festLaenge(long long m, int e) {
    std::size_t ziffern = 1;
    for (unsigned long long r = m < 0 ? -static_cast<unsigned long long>(m)
                                      : static_cast<unsigned long long>(m);
         r >= 10; r /= 10) {
        ++ziffern;
    }
    const std::size_t zeichen = e >= 0 ? (m != 0 ? ziffern + static_cast<std::size_t>(e) : 1)
                                       : std::max(ziffern, static_cast<std::size_t>(-e) + 1) + 1;
    return zeichen + (m < 0 ? 1 : 0);
}

// m x 10^e as "2.5e-300": the mantissa with the digits m has, without
// trailing zeros. `stellen` receives the mantissa's decimals.
std::string wissenschaftText(long long m, int e, int& stellen) {
    stellen = 0;
    if (m == 0) return "0";
    std::string ziffern = std::to_string(m < 0 ? -static_cast<unsigned long long>(m)
                                               : static_cast<unsigned long long>(m));
    const int exponent = static_cast<int>(ziffern.size()) - 1 + e;
    while (ziffern.size() > 1 && ziffern.back() == '0') ziffern.pop_back();
    std::string text = m < 0 ? "-" : "";
    text += ziffern[0];
    if (ziffern.size() > 1) {
        text += '.';
        text.append(ziffern, 1);
        stellen = static_cast<int>(ziffern.size()) - 1;
    }
    return text + "e" + std::to_string(exponent);
}

// The double a label with a decimal point denotes, or nothing when it lies
// beyond the double range.
std::optional<double> textWert(const std::string& text) {
    double wert = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), wert);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return wert;
}

// The room between labels: an em side by side, half a height stacked.
double abstandVon(const AchsenWunsch& w) {
    if (!w.platz) return 0;
    const double m = std::max(0.0, w.platz("M"));
    return w.senkrecht ? m / 2 : m;
}

// How many times a label and its gap one label of the density's aim
// spans: labels side by side take less than a third of the axis, stacked
// ones stand five heights apart.
double teilung(const AchsenWunsch& w) {
    return w.senkrecht ? 10.0 / 3 : 3.5;
}

// The data as the search sees them: what the ticks must cover, and the
// ideal they are measured against (the data with a margin).
struct Daten {
    Ext min, max;           // the ticks must cover these (loose) or stay inside (fest)
    Ext idealMin, idealMax; // coverage and density are measured against these
    bool fest;
};

// One candidate: k ticks at (start + i) x step.
struct Kandidat {
    std::size_t stufe = 0;
    int z = 0;
    Ext start = 0;
    int k = 0;
    Ext wertung = -std::numeric_limits<Ext>::infinity();
    bool wissenschaftlich = false;
    std::vector<std::string> texte; // with a decimal point
    std::vector<double> werte;
};

struct Suche {
    const AchsenWunsch& w;
    Daten d;
    double laenge;
    double abstand;     // room between labels
    Ext zielHoechstens; // the most labels the density aims at: for one-digit labels
    double mindestens;  // pixels between ticks that a one-digit label needs
    int hoechstens;     // labels at most

    Kandidat beste;
    // Per step (its Stufe and power): the widest tick spacing in pixels at
    // which its labels overlapped. Labels of one step differ in length by a
    // character or two at most, so a closer spacing is not tried again.
    struct Eng {
        std::size_t stufe;
        int z;
        Ext pixel;
    };
    std::vector<Eng> eng;

    Eng* engFuer(std::size_t qi, int z) {
        for (Eng& e : eng) {
            if (e.stufe == qi && e.z == z) return &e;
        }
        return nullptr;
    }

    // The labels of a candidate in the form the axis takes, and the doubles
    // they denote; false when those are not strictly ascending or lie
    // outside the double range.
    bool beschriften(Kandidat& c) const {
        const Stufe& st = stufen[c.stufe];
        const int e = c.z + st.versatz;
        std::vector<long long> m;
        std::size_t festLang = 0;
        for (int i = 0; i < c.k; ++i) {
            m.push_back((static_cast<long long>(c.start) + i) * st.s);
            festLang = std::max(festLang, festLaenge(m.back(), e));
        }
        c.texte.clear();
        if (festLang > langeBeschriftung) {
            std::size_t wissLang = 0;
            for (long long mi : m) {
                int stellen = 0;
                c.texte.push_back(wissenschaftText(mi, e, stellen));
                wissLang = std::max(wissLang, c.texte.back().size());
            }
            c.wissenschaftlich = wissLang < festLang;
        }
        if (!c.wissenschaftlich) {
            c.texte.clear();
            for (long long mi : m) c.texte.push_back(festText(mi, e));
        }
        c.werte.clear();
        for (const std::string& t : c.texte) {
            const std::optional<double> v = textWert(t);
            if (!v || (!c.werte.empty() && !(*v > c.werte.back()))) return false;
            c.werte.push_back(*v);
        }
        // The doubles decide whether the ticks cover the data or stay inside
        // the typed range.
        const double erster = c.werte.front(), letzter = c.werte.back();
        return d.fest ? erster >= double(d.min) && letzter <= double(d.max)
                      : erster <= double(d.min) && letzter >= double(d.max);
    }

    // Whether neighbouring labels keep `abstand` between them on an axis
    // `proEinheit` pixels a unit long, measured between the doubles where
    // they are drawn; `mittel` receives the mean room of a label.
    bool lesbar(const Kandidat& c, Ext proEinheit, double& mittel) const {
        if (!w.platz) return true;
        double vorher = w.platz(mitKomma(c.texte[0], w.dezimalkomma)), summe = vorher;
        for (std::size_t i = 1; i < c.texte.size(); ++i) {
            const double jetzt = w.platz(mitKomma(c.texte[i], w.dezimalkomma));
            const Ext pixel = (Ext(c.werte[i]) - c.werte[i - 1]) * proEinheit;
            if ((vorher + jetzt) / 2 + abstand > pixel) return false;
            summe += jetzt;
            vorher = jetzt;
        }
        mittel = summe / c.texte.size();
        return true;
    }

    static Ext einfachheitMax(std::size_t i) { return 1 - Ext(i) / (stufen.size() - 1); }
    Ext deckung(Ext lmin, Ext lmax) const {
        const Ext spanne = 0.1L * (d.idealMax - d.idealMin);
        const Ext oben = d.idealMax - lmax, unten = d.idealMin - lmin;
        return 1 - 0.5L * (oben * oben + unten * unten) / (spanne * spanne);
    }
    Ext deckungMax(Ext spanne) const {
        const Ext bereich = d.idealMax - d.idealMin;
        if (d.fest || spanne <= bereich) return 1;
        const Ext halb = (spanne - bereich) / 2;
        const Ext zehntel = 0.1L * bereich;
        return 1 - halb * halb / (zehntel * zehntel);
    }
    // The number of labels the density aims at.
    Ext ziel(double mittel) const {
        if (!w.platz) return 6;
        return std::clamp(Ext(laenge / (teilung(w) * (mittel + abstand))) + 1, zielMindestens,
                          zielHoechstens);
    }
    static constexpr Ext zielMindestens = 2.5L;
    Ext dichte(int k, Ext lmin, Ext lmax, Ext m) const {
        const Ext r = (k - 1) / (lmax - lmin);
        const Ext rt = (m - 1) / (std::max(lmax, d.idealMax) - std::min(lmin, d.idealMin));
        return 2 - std::max(r / rt, rt / r);
    }
    // The best density over every aim the labels may give.
    Ext dichteBestenfalls(int k, Ext lmin, Ext lmax) const {
        const Ext bereich = std::max(lmax, d.idealMax) - std::min(lmin, d.idealMin);
        const Ext passend = 1 + (k - 1) / (lmax - lmin) * bereich;
        return dichte(k, lmin, lmax, std::clamp(passend, zielMindestens, zielHoechstens));
    }
    Ext dichteMax(int k) const {
        return k >= zielHoechstens ? 2 - (k - 1) / (zielHoechstens - 1) : 1;
    }

    void laufen() {
        const Ext spanne = d.max - d.min;
        const double rand = double(std::max(std::fabs(d.min), std::fabs(d.max)));
        const Ext ulp = Ext(rand) - std::nextafter(rand, 0.0);
        for (std::size_t qi = 0; qi < stufen.size(); ++qi) {
            const Stufe& st = stufen[qi];
            const Ext sm = einfachheitMax(qi);
            if (wEinfach * sm + wDeckung + wDichte + wLesbar < beste.wertung) break;
            for (int k = 2; k <= hoechstens; ++k) {
                const Ext dm = dichteMax(k);
                if (wEinfach * sm + wDeckung + wDichte * dm + wLesbar < beste.wertung) break;
                const Ext delta = spanne / (k + 1) / st.q;
                // One power below the paper's start: a step that fits inside a
                // typed range may lie there.
                const int z0 = static_cast<int>(std::ceil(std::log10(delta))) - 1;
                // Labels spanning twenty times the data lose to any that fit
                // them, and ticks inside a typed range cannot span more.
                for (int z = z0;; ++z) {
                    const Ext schritt = st.q * zehnHoch(z);
                    const Ext labelSpanne = schritt * (k - 1);
                    if (labelSpanne > spanne * (d.fest ? 1 + 1e-9L : 20)) break;
                    // Steps below the spacing of the doubles there give
                    // ticks that coincide.
                    if (schritt < ulp) continue;
                    // Ticks closer than the shortest label and its gap.
                    const Ext pixel = laenge * (d.fest ? schritt / spanne : Ext(1) / (k - 1));
                    if (pixel < mindestens) {
                        if (d.fest) continue;
                        break;
                    }
                    const Ext cm = deckungMax(labelSpanne);
                    if (wEinfach * sm + wDeckung * cm + wDichte * dm + wLesbar < beste.wertung) {
                        break;
                    }
                    startsPruefen(qi, z, k, schritt, sm);
                }
            }
        }
    }

    // A single tick inside a range too narrow for two labels: the roundest
    // value in it.
    void einzeln() {
        const int oben = static_cast<int>(std::floor(std::log10(d.max - d.min)));
        for (int z = oben; z >= oben - 2; --z) {
            for (std::size_t qi : {1, 3, 2, 0}) { // 5, 2.5, 2, 1: the largest step first
                const Ext schritt = stufen[qi].q * zehnHoch(z);
                const Ext start = std::ceil(d.min / schritt);
                if (std::fabs(start) > groessterIndex || start * schritt > d.max) continue;
                Kandidat c;
                c.stufe = qi;
                c.z = z;
                c.start = start;
                c.k = 1;
                if (!beschriften(c)) continue;
                c.wertung = 0;
                beste = std::move(c);
                return;
            }
        }
    }

    void startsPruefen(std::size_t qi, int z, int k, Ext schritt, Ext sm) {
        // Widened by a unit in the last place: a label may denote the very
        // double at an end of the data.
        const Ext tolMin = std::max(schritt * 1e-9L, std::fabs(d.min) * 0x1p-52L);
        const Ext tolMax = std::max(schritt * 1e-9L, std::fabs(d.max) * 0x1p-52L);
        Ext von, bis;
        if (d.fest) {
            von = std::ceil((d.min - tolMin) / schritt);
            bis = std::floor((d.max + tolMax) / schritt) - (k - 1);
        } else {
            von = std::ceil((d.max - tolMax) / schritt) - (k - 1);
            bis = std::floor((d.min + tolMin) / schritt);
        }
        // Every tick inside the double range.
        von = std::max(von, std::ceil(-doubleGrenze / schritt));
        bis = std::min(bis, std::floor(doubleGrenze / schritt) - (k - 1));
        if (!(von <= bis)) return;
        if (std::fabs(von) > groessterIndex || std::fabs(bis + k) > groessterIndex) return;
        const Ext pixel = laenge * schritt / (d.fest ? d.max - d.min : schritt * (k - 1));
        if (const Eng* e = engFuer(qi, z); e && pixel <= e->pixel) return;
        const Ext einfach = sm - 1; // without 0 among the labels
        for (Ext start = von; start <= bis; ++start) {
            const Ext lmin = start * schritt, lmax = (start + k - 1) * schritt;
            const bool null = start <= 0 && start + k - 1 >= 0;
            const Ext ohneDichte =
                wEinfach * (einfach + (null ? 1 : 0)) + wDeckung * deckung(lmin, lmax) + wLesbar;
            if (ohneDichte + wDichte * dichteBestenfalls(k, lmin, lmax) <= beste.wertung) continue;
            Kandidat c;
            c.stufe = qi;
            c.z = z;
            c.start = start;
            c.k = k;
            if (!beschriften(c)) continue;
            const Ext bereich = d.fest ? d.max - d.min : Ext(c.werte.back()) - Ext(c.werte.front());
            double mittel = 0;
            if (!lesbar(c, laenge / bereich, mittel)) {
                if (Eng* e = engFuer(qi, z)) {
                    e->pixel = std::max(e->pixel, pixel);
                } else {
                    eng.push_back({qi, z, pixel});
                }
                continue;
            }
            const Ext wertung = ohneDichte + wDichte * dichte(k, lmin, lmax, ziel(mittel));
            if (wertung <= beste.wertung) continue;
            c.wertung = wertung;
            beste = std::move(c);
        }
    }
};

// The search on the data, with the label room measured; nothing when no
// candidate fits.
std::optional<Kandidat> suchen(const AchsenWunsch& w, const Daten& d) {
    const double abstand = abstandVon(w);
    const double laenge = std::isfinite(w.laenge) && w.laenge > 0 ? w.laenge : 1.0;
    Ext zielHoechstens = 6;
    int hoechstens = 25;
    double ziffer = 0;
    if (w.platz) {
        ziffer = std::max(0.0, w.platz("0"));
        zielHoechstens =
            std::clamp(Ext(laenge / (teilung(w) * (ziffer + abstand))) + 1, Ext(2.5L), Ext(12));
        if (abstand > 0) {
            hoechstens =
                static_cast<int>(std::min(100.0, std::floor(laenge / (ziffer + abstand)) + 1));
        }
    }
    hoechstens = std::max(hoechstens, 2);
    Suche s{w, d, laenge, abstand, zielHoechstens, ziffer + abstand, hoechstens, {}, {}};
    s.laufen();
    if (s.beste.texte.empty() && d.fest) s.einzeln();
    if (s.beste.texte.empty()) return std::nullopt;
    return std::move(s.beste);
}

// The shortest text that reads back as v, in the labels' form.
std::string kuerzesterText(double v) {
    char puffer[64];
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, v);
    std::string t(puffer, r.ptr);
    const std::size_t e = t.find('e');
    if (e != std::string::npos) {
        const int exponent = std::atoi(t.c_str() + e + 1);
        t = t.substr(0, e) + "e" + std::to_string(exponent);
    }
    return t == "-0" ? "0" : t;
}

// The data the search sees, from the wish: a single value opened to a
// range, 0 joined where it belongs, the margin.
Daten daten(const AchsenWunsch& w) {
    Ext a = std::isfinite(w.min) ? w.min : 0;
    Ext b = std::isfinite(w.max) ? w.max : 0;
    if (a > b) std::swap(a, b);
    if (w.fest && a < b) return {a, b, a, b, true};
    if (a == b) {
        Ext halb = std::fabs(a) / 10;
        if (a == 0) halb = 1;
        if (double(a - halb) == double(a) || double(a + halb) == double(a)) halb = std::fabs(a);
        a = std::max(a - halb, -doubleGrenze);
        b = std::min(b + halb, doubleGrenze);
    }
    const Ext spanne = b - a;
    bool nullUnten = false, nullOben = false;
    if (w.nullpunkt || (a > 0 && 3 * a <= spanne) || (b < 0 && -3 * b <= spanne)) {
        nullUnten = a >= 0;
        nullOben = b <= 0;
        a = std::min(a, Ext(0));
        b = std::max(b, Ext(0));
    } else {
        nullUnten = a == 0;
        nullOben = b == 0;
    }
    const Ext rand = (b - a) * 0.02L;
    return {a, b, nullUnten ? a : std::max(a - rand, -doubleGrenze),
            nullOben ? b : std::min(b + rand, doubleGrenze), false};
}

// Where the range must reach so that nothing drawn at the values' ends
// touches the frame: a twentieth of the span beyond the values. A 0 that
// joined the range is an end of its own, with no value to keep clear.
std::pair<Ext, Ext> randGrenzen(const AchsenWunsch& w, const Daten& d) {
    Ext a = std::isfinite(w.min) ? w.min : 0;
    Ext b = std::isfinite(w.max) ? w.max : 0;
    if (a > b) std::swap(a, b);
    const Ext rand = (d.max - d.min) * 0.05L;
    return {std::max(a - rand, -doubleGrenze), std::min(b + rand, doubleGrenze)};
}

// The tick that ends a range: the value of minor interval `i`, and whether
// it is a major tick.
double teilWert(const Kandidat& c, Ext i) {
    const Stufe& st = stufen[c.stufe];
    const long long teilSchritt = st.s * 10 / st.teile;
    const int e = c.z + st.versatz - 1;
    return e >= 0 ? double(i * teilSchritt * zehnHoch(e)) : double(i * teilSchritt / zehnHoch(-e));
}

// The range widened to the minor ticks beyond the margin; a major tick it
// then reaches gets its label. The ticks the search chose stay.
void randAnfuegen(AchsenTeilung& t, const Kandidat& c, std::pair<Ext, Ext> grenzen,
                  bool dezimalkomma) {
    const Stufe& st = stufen[c.stufe];
    const int e = c.z + st.versatz;
    const Ext teil = Ext(st.s) * zehnHoch(e) / st.teile;
    const Ext unten = std::floor(grenzen.first / teil), oben = std::ceil(grenzen.second / teil);
    if (!(std::fabs(unten) < groessterIndex && std::fabs(oben) < groessterIndex)) return;
    const auto strich = [&](Ext i) -> std::optional<AchsenStrich> {
        if (std::fmod(i, Ext(st.teile)) != 0) return std::nullopt;
        const long long m = static_cast<long long>(i / st.teile) * st.s;
        int stellen = 0;
        const std::string text =
            c.wissenschaftlich ? wissenschaftText(m, e, stellen) : festText(m, e);
        const std::optional<double> wert = textWert(text);
        if (!wert) return std::nullopt;
        return AchsenStrich{*wert, mitKomma(text, dezimalkomma)};
    };
    if (const double von = teilWert(c, unten); std::isfinite(von) && von < t.von) {
        t.von = von;
        if (const auto s = strich(unten); s && s->wert < t.striche.front().wert)
            t.striche.insert(t.striche.begin(), *s);
    }
    if (const double bis = teilWert(c, oben); std::isfinite(bis) && bis > t.bis) {
        t.bis = bis;
        if (const auto s = strich(oben); s && s->wert > t.striche.back().wert)
            t.striche.push_back(*s);
    }
}

// Minor ticks between and beyond the majors inside the range, or none
// where they would lie closer than three pixels.
std::vector<double> zwischen(const Kandidat& c, double von, double bis, double laenge) {
    const Stufe& st = stufen[c.stufe];
    const long long teilSchritt = st.s * 10 / st.teile;
    const int e = c.z + st.versatz - 1;
    const Ext teil = Ext(teilSchritt) * zehnHoch(e);
    const Ext schritt = Ext(st.s) * zehnHoch(c.z + st.versatz);
    if (laenge * (schritt / st.teile) / (Ext(bis) - Ext(von)) < 3) return {};
    // Nor where the doubles there cannot tell them apart.
    const double rand = std::max(std::fabs(von), std::fabs(bis));
    if (teil < 4 * (Ext(rand) - std::nextafter(rand, 0.0))) return {};
    const Ext erster = std::ceil(Ext(von) / teil), letzter = std::floor(Ext(bis) / teil);
    if (!(letzter - erster < 2000)) return {};
    std::vector<double> werte;
    for (Ext i = erster; i <= letzter; ++i) {
        const Ext index = std::fmod(i, Ext(st.teile));
        if (index == 0) continue; // a major tick
        const double v =
            e >= 0 ? double(i * teilSchritt * zehnHoch(e)) : double(i * teilSchritt / zehnHoch(-e));
        if (v > von && v < bis && (werte.empty() || v > werte.back())) werte.push_back(v);
    }
    return werte;
}

} // namespace

std::string strichBeschriftung(double wert, int kommastellen, bool dezimalkomma) {
    kommastellen = std::clamp(kommastellen, 0, 400);
    std::string t(static_cast<std::size_t>(kommastellen) + 340, '\0');
    const auto r =
        std::to_chars(t.data(), t.data() + t.size(), wert, std::chars_format::fixed, kommastellen);
    t.resize(static_cast<std::size_t>(r.ptr - t.data()));
    if (t[0] == '-' && t.find_first_not_of("-0.") == std::string::npos) t.erase(0, 1);
    return mitKomma(t, dezimalkomma);
}

namespace {

// The ticks of the search on an axis of `suche.laenge` pixels, the range
// then widened by the margin, on the axis of `w.laenge` pixels.
AchsenTeilung einteilen(const AchsenWunsch& w, const AchsenWunsch& suche) {
    Daten d = daten(w);
    std::optional<Kandidat> c = suchen(suche, d);
    if (!c && !d.fest) {
        // No ticks around the data fit, for data at the end of the double
        // range or an axis too short for two labels: ticks inside the data.
        d.fest = true;
        c = suchen(suche, d);
    }

    AchsenTeilung t;
    const double datenMin = double(d.min), datenMax = double(d.max);
    if (!c) {
        // Not even one round value between neighbouring doubles: the ends
        // of the range alone.
        t.von = datenMin;
        t.bis = datenMax;
        t.schritt = double(std::min(Ext(t.bis) - t.von, doubleGrenze));
        t.striche = {{t.von, mitKomma(kuerzesterText(t.von), w.dezimalkomma)},
                     {t.bis, mitKomma(kuerzesterText(t.bis), w.dezimalkomma)}};
        return t;
    }
    const Stufe& st = stufen[c->stufe];
    const int e = c->z + st.versatz;
    t.von = d.fest ? datenMin : c->werte.front();
    t.bis = d.fest ? datenMax : c->werte.back();
    t.schritt = double(Ext(st.s) * zehnHoch(e));
    t.wissenschaftlich = c->wissenschaftlich;
    for (int i = 0; i < c->k; ++i) {
        t.striche.push_back({c->werte[i], mitKomma(c->texte[i], w.dezimalkomma)});
        if (c->wissenschaftlich) {
            int stellen = 0;
            wissenschaftText((static_cast<long long>(c->start) + i) * st.s, e, stellen);
            t.kommastellen = std::max(t.kommastellen, stellen);
        }
    }
    if (!c->wissenschaftlich) t.kommastellen = std::max(0, -e);
    if (!d.fest) randAnfuegen(t, *c, randGrenzen(w, d), w.dezimalkomma);
    t.zwischenstriche = zwischen(*c, t.von, t.bis, std::isfinite(w.laenge) ? w.laenge : 0);
    return t;
}

// Whether neighbouring labels keep their room on the axis as drawn.
bool lesbar(const AchsenWunsch& w, const AchsenTeilung& t) {
    if (!w.platz || t.striche.size() < 2 || !(t.bis > t.von)) return true;
    const Ext proEinheit = Ext(w.laenge) / (Ext(t.bis) - Ext(t.von));
    const double abstand = abstandVon(w);
    for (std::size_t i = 1; i < t.striche.size(); ++i) {
        const double a = w.platz(t.striche[i - 1].text), b = w.platz(t.striche[i].text);
        if ((a + b) / 2 + abstand > (Ext(t.striche[i].wert) - t.striche[i - 1].wert) * proEinheit)
            return false;
    }
    return true;
}

} // namespace

AchsenTeilung achsenTeilung(const AchsenWunsch& w) {
    // The margin squeezes the labels the search spaced on the axis: where
    // they then crowd, the search runs again on an axis shortened alike.
    AchsenWunsch suche = w;
    AchsenTeilung t = einteilen(w, suche);
    for (int versuch = 0; versuch < 4 && !lesbar(w, t); ++versuch) {
        const Ext striche = Ext(t.striche.back().wert) - t.striche.front().wert;
        const Ext bereich = Ext(t.bis) - t.von;
        const double kuerzer = striche > 0 && bereich > striche ? double(striche / bereich) : 0.9;
        suche.laenge *= std::min(kuerzer, 0.95);
        t = einteilen(w, suche);
    }
    return t;
}
