// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The diagram settings as texts: one table of their fields, which the
// settings file, the project file, the command line and the dialog read for
// keys, names of choices and limits; the checks of typed values; and their
// section in the settings file.

#include "kern/basis/zustand.h"
#include "kern/dateien/wahl.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

std::span<const Wahl<DiagrammStil>> stilWahlen();
std::span<const Wahl<Symbolart>> symbolWahlen();
std::span<const Wahl<LegendenOrt>> legendenWahlen();

// The choices of a setting by the type of its value.
inline std::span<const Wahl<DiagrammStil>> wahlenVon(DiagrammStil) {
    return stilWahlen();
}
inline std::span<const Wahl<Symbolart>> wahlenVon(Symbolart) {
    return symbolWahlen();
}
inline std::span<const Wahl<LegendenOrt>> wahlenVon(LegendenOrt) {
    return legendenWahlen();
}

// Where a field's value lives in the settings; its type is the field's kind.
template <class T> using FeldZugriff = T& (*)(DiagrammEinstellungen&);
// The type of the value an accessor reaches.
template <class Z>
using FeldWert = std::remove_reference_t<std::invoke_result_t<Z, DiagrammEinstellungen&>>;
using FeldOrt =
    std::variant<FeldZugriff<bool>, FeldZugriff<int>, FeldZugriff<double>, FeldZugriff<std::string>,
                 FeldZugriff<Farbe>, FeldZugriff<AchsenBereich>, FeldZugriff<DiagrammStil>,
                 FeldZugriff<Symbolart>, FeldZugriff<LegendenOrt>>;

// One diagram setting as the settings file, the project file, the command
// line and the dialog know it. Its start value is the one
// DiagrammEinstellungen gives it. The rows stand in the project's order.
struct DiagrammFeld {
    // Its key in the project's object "diagramm"; "schrift.punkte" is the
    // key "punkte" in the object "schrift".
    const char* projekt;
    // Its key in the settings file's section "diagramm", or nullptr: the
    // captions, font and colours belong to the work. A range is two keys,
    // "x_von" and "x_bis" for "x".
    const char* ini;
    // The command-line option that sets it (without "--"), or nullptr.
    const char* option;
    FeldOrt ort;
    // A number's values allowed, both ends included; both 0 for any finite
    // number.
    double min = 0, max = 0;
};

std::span<const DiagrammFeld> diagrammFelder();
// The row of the field with the project key `projekt`; it must exist.
const DiagrammFeld& diagrammFeld(std::string_view projekt);
// Whether `wert` is one of the field's values: finite and within its range.
bool imBereich(const DiagrammFeld& feld, double wert);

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
