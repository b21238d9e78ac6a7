#pragma once
// The diagram settings as texts: the names of the report style's choices as
// the settings file and the command line write them and the dialog shows
// them, the limits and checks of typed values, and their section in the
// settings file.

#include "kern/basis/zustand.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// One choice: its value, its name in files and on the command line, and its
// text in the dialog.
template <class E> struct Wahl {
    E wert;
    const char* name;
    const char* anzeige;
};

std::span<const Wahl<DiagrammStil>> stilWahlen();
std::span<const Wahl<Symbolart>> symbolWahlen();
std::span<const Wahl<LegendenOrt>> legendenWahlen();

template <class E>
std::optional<E> wahlNach(std::span<const Wahl<E>> wahlen, std::string_view name) {
    for (const Wahl<E>& w : wahlen)
        if (name == w.name) return w.wert;
    return {};
}
template <class E> const Wahl<E>& wahlVon(std::span<const Wahl<E>> wahlen, E wert) {
    for (const Wahl<E>& w : wahlen)
        if (w.wert == wert) return w;
    return wahlen.front();
}
// The names joined for a message: "kreis, punkt, quadrat, dreieck oder kreuz".
template <class E> std::string wahlNamen(std::span<const Wahl<E>> wahlen) {
    std::string text;
    for (size_t i = 0; i < wahlen.size(); ++i)
        text += (i == 0                   ? ""
                 : i + 1 == wahlen.size() ? " oder "
                                          : ", ") +
                std::string(wahlen[i].name);
    return text;
}

// What the diagram settings allow, for the dialog, the command line, the
// settings file and the project file alike: the picture's sides and
// resolution, the symbol's size and the curve's width in pixels at 96 dpi,
// and the font's size in points.
namespace berichtGrenzen {
constexpr int seiteMin = 100, seiteMax = 10000;
constexpr int dpiMin = 72, dpiMax = 1200;
constexpr double symbolMin = 2, symbolMax = 40;
constexpr double linieMin = 0.25, linieMax = 10;
constexpr int punkteMin = 1, punkteMax = 100;
} // namespace berichtGrenzen

// The picture's sides in pixels at the resolution `dpiNeu` for the same
// physical size they have at `dpiAlt`: each side scaled by dpiNeu / dpiAlt,
// a half pixel rounded up, then kept within the sides allowed.
struct Seiten {
    int breite, hoehe;
    bool operator==(const Seiten&) const = default;
};
Seiten seitenBeiDpi(Seiten seiten, int dpiAlt, int dpiNeu);

// What is wrong with a fixed axis range: its start not below its end, or a
// span beyond the range of a double; nothing for a good one.
std::optional<std::string> bereichFehler(const AchsenBereich& b);

// A fixed axis range from its typed ends: both empty is the automatic range.
// Takes a decimal point or comma. Throws Datenfehler with the German reason
// when one end is missing, an end is no finite number, or `von` is not
// below `bis`.
AchsenBereich achsenBereichAus(std::string_view von, std::string_view bis);

// The report settings of the settings file's section "diagramm" over `d`:
// a missing or bad value leaves the value `d` holds. The title is not among
// them: it belongs to the work and lives in its project file; a "titel"
// key an older version wrote is not read.
void diagrammAusIni(std::string_view inhalt, DiagrammEinstellungen& d);
// The settings file's text with the report settings of `d` written into
// its section "diagramm"; every other line stays as it was.
std::string iniMitDiagramm(std::string_view inhalt, const DiagrammEinstellungen& d);
