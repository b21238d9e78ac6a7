// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/diagrammeinstellungen.h"

#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/einstellungen.h"
#include "kern/diagramm/beschriftung.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>

namespace {

// Describes the diagram settings in one constant table and moves them to and from the settings
// file's text by walking it. Each row joins a setting's keys and limits to an accessor, and the
// type that accessor returns decides how the value is parsed or written. diagrammAusIni and
// iniMitDiagramm therefore need matching branches for a type, or a value written by one is not
// read by the other. The same limits serve imBereich and seitenBeiDpi, while typed axis ends and
// stored ones share the checks of achsenBereichAus.
constexpr Wahl<DiagrammStil> stile[] = {
    {DiagrammStil::Klassisch, "klassisch", "Klassisch"},
    {DiagrammStil::Bericht, "bericht", "Bericht"},
};
constexpr Wahl<Symbolart> symbole[] = {
    {Symbolart::Kreis, "kreis", "Kreis"},
    {Symbolart::KreisGefuellt, "kreis_gefuellt", "Kreis gefüllt", "punkt"},
    {Symbolart::Quadrat, "quadrat", "Quadrat"},
    {Symbolart::Dreieck, "dreieck", "Dreieck"},
    {Symbolart::Kreuz, "kreuz", "Kreuz"},
};
constexpr Wahl<LegendenOrt> legendenOrte[] = {
    {LegendenOrt::Automatisch, "automatisch", "Automatisch"},
    {LegendenOrt::ObenLinks, "oben_links", "oben links", "oben-links"},
    {LegendenOrt::ObenRechts, "oben_rechts", "oben rechts", "oben-rechts"},
    {LegendenOrt::UntenLinks, "unten_links", "unten links", "unten-links"},
    {LegendenOrt::UntenRechts, "unten_rechts", "unten rechts", "unten-rechts"},
};

using D = DiagrammEinstellungen;
// The unary plus turns the lambda into a plain function pointer, which matches exactly one
// alternative of FeldOrt by the member's type. A member of a type not listed there does not
// compile.
template <auto feld> constexpr auto an = +[](D& d) -> auto& {
    return d.*feld;
};
// Same as `an`, one level deeper: `feld` points to a member of SchriftInfo and is applied to the
// settings' Schrift.
template <auto feld> constexpr auto schrift = +[](D& d) -> auto& {
    return d.Schrift.*feld;
};

// Rows without a settings file key are skipped when that file is read or written. Text and Farbe
// values have no branch in either function, so such a key on one of those rows would have no
// effect. An int row with a key needs limits that fit an int, because the reader casts after
// checking them.
const DiagrammFeld felder[] = {
    {"x_beschriftung", nullptr, "x-beschriftung", an<&D::XBeschriftung>},
    {"y_beschriftung", nullptr, "y-beschriftung", an<&D::YBeschriftung>},
    {"x_schritt", nullptr, "x-schritt", an<&D::XSkal>},
    {"y_schritt", nullptr, "y-schritt", an<&D::YSkal>},
    {"schritt_automatisch", nullptr, nullptr, an<&D::SkalAutomatisch>},
    {"schrift.name", nullptr, "schrift", schrift<&SchriftInfo::name>},
    {"schrift.punkte", nullptr, "schriftgroesse", schrift<&SchriftInfo::punkte>, 1, 100},
    {"schrift.fett", nullptr, nullptr, schrift<&SchriftInfo::fett>},
    {"schrift.kursiv", nullptr, nullptr, schrift<&SchriftInfo::kursiv>},
    {"schrift.unterstrichen", nullptr, nullptr, schrift<&SchriftInfo::unterstrichen>},
    {"schrift.durchgestrichen", nullptr, nullptr, schrift<&SchriftInfo::durchgestrichen>},
    {"schrift.farbe", nullptr, nullptr, schrift<&SchriftInfo::farbe>},
    {"farbe_punkte", nullptr, "farbe-punkte", an<&D::FarbeDP>},
    {"farbe_kurve", nullptr, "farbe-kurve", an<&D::FarbeK>},
    {"stil", "stil", "stil", an<&D::Stil>},
    {"nullpunkt_einschliessen", "nullpunkt", "nullpunkt", an<&D::NullpunktEinschliessen>},
    {"x_bereich", "x", "x-bereich", an<&D::XBereich>},
    {"y_bereich", "y", "y-bereich", an<&D::YBereich>},
    {"dezimalkomma", "dezimalkomma", "dezimalkomma", an<&D::Dezimalkomma>},
    {"titel", nullptr, "titel", an<&D::Titel>},
    {"gitter", "gitter", "gitter", an<&D::Gitter>},
    {"legende", "legende", "legende", an<&D::Legende>},
    {"legende_ort", "legende_ort", nullptr, an<&D::LegendenPosition>},
    {"symbol", "symbol", "symbol", an<&D::Symbol>},
    // Pixels at 96 dpi.
    {"symbol_groesse", "symbol_groesse", nullptr, an<&D::SymbolGroesse>, 2, 40},
    {"kurven_breite", "kurven_breite", nullptr, an<&D::KurvenBreite>, 0.25, 10},
    {"band", "band", "band", an<&D::Band>},
    {"breite", "breite", "groesse", an<&D::Breite>, 100, 10000},
    {"hoehe", "hoehe", "groesse", an<&D::Hoehe>, 100, 10000},
    {"dpi", "dpi", "dpi", an<&D::Dpi>, 72, 1200},
};

std::string_view getrimmt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A typed end of a range; a decimal comma reads as the point.
double grenze(std::string_view text) {
    std::string t(text);
    // Only the first comma is changed, so "1,5" is parsed as "1.5"; the messages below quote
    // `text` and show the comma as typed.
    if (const size_t komma = t.find(','); komma != std::string::npos) t[komma] = '.';
    try {
        return TextZahlDouble(t);
    } catch (const Datenfehler&) {
        throw Datenfehler("\"" + std::string(text) + "\" ist keine Zahl");
    } catch (const Gleitkommafehler&) {
        throw Datenfehler("\"" + std::string(text) + "\" ist zu groß");
    }
}

constexpr const char* abschnitt = "diagramm";

// 17 significant digits tell any two doubles apart, so saving and loading again does not shift a
// value.
std::string zahlText(double v) {
    return ZahlAllgemein(v, 17);
}

// A missing text, an unreadable one and a number outside the limits all give nothing. Nothing is
// clamped: "50" for "dpi", which starts at 72, is dropped and not raised to 72.
std::optional<double> zahlAus(const std::optional<std::string>& text, const DiagrammFeld& feld) {
    if (!text) return {};
    try {
        const double v = TextZahlDouble(*text);
        if (imBereich(feld, v)) return v;
    } catch (const Fehler&) {
    }
    return {};
}

// An absent key compares unequal to both texts, and so does a word such as "true"; both give
// nothing.
std::optional<bool> schalterAus(const std::optional<std::string>& text) {
    if (text == "1") return true;
    if (text == "0") return false;
    return {};
}

} // namespace

std::span<const Wahl<DiagrammStil>> stilWahlen() {
    return stile;
}
std::span<const Wahl<Symbolart>> symbolWahlen() {
    return symbole;
}
std::span<const Wahl<LegendenOrt>> legendenWahlen() {
    return legendenOrte;
}

std::span<const DiagrammFeld> diagrammFelder() {
    return felder;
}

const DiagrammFeld& diagrammFeld(std::string_view projekt) {
    // Compares with the project key unchecked, so every row must have one, unlike the other two
    // keys, which may be null.
    for (const DiagrammFeld& f : felder)
        if (projekt == f.projekt) return f;
    throw std::invalid_argument("kein Diagrammfeld " + std::string(projekt));
}

bool imBereich(const DiagrammFeld& feld, double wert) {
    // Must come first: a field without limits would otherwise accept infinity and NaN.
    if (!std::isfinite(wert)) return false;
    // A single limit cannot be expressed: min 1 with max 0 would admit no number at all.
    return (feld.min == 0 && feld.max == 0) || (wert >= feld.min && wert <= feld.max);
}

Seiten seitenBeiDpi(Seiten seiten, int dpiAlt, int dpiNeu) {
    // Keeps the division below from dividing by zero; the sides then come back as given, without
    // being clamped.
    if (dpiAlt <= 0 || dpiNeu <= 0) return seiten;
    // Both sides have the same limits.
    const DiagrammFeld& breite = diagrammFeld("breite");
    // Adding half the divisor before dividing does the rounding: 2 * 468 * 300 + 96 = 280896,
    // divided by 192 gives 1463. The products are long long so that large sides do not overflow an
    // int.
    const auto seite = [&](int pixel) {
        // Exact in integers: 468 px at 96 dpi are 1462.5 px at 300 dpi, 1463.
        const long long skaliert =
            (2LL * pixel * dpiNeu + dpiAlt) / (2LL * static_cast<long long>(dpiAlt));
        // Clamped before the cast, so the result fits an int. Each side is clamped alone, which
        // can change the proportions: 200 px from 1200 to 72 dpi would be 12 and becomes 100,
        // while a side of 6000 becomes 360.
        return static_cast<int>(std::clamp<long long>(skaliert, static_cast<long long>(breite.min),
                                                      static_cast<long long>(breite.max)));
    };
    return {seite(seiten.breite), seite(seiten.hoehe)};
}

AchsenBereich achsenBereichAus(std::string_view von, std::string_view bis) {
    von = getrimmt(von);
    bis = getrimmt(bis);
    // Tested after trimming, so ends of blanks alone count as left empty.
    if (von.empty() && bis.empty()) return {};
    if (von.empty() || bis.empty())
        throw Datenfehler("Geben Sie Anfang und Ende an, oder lassen Sie beide leer "
                          "für den Bereich der Daten.");
    // Braces evaluate from left to right, so if both ends are bad the message names the start.
    AchsenBereich b{true, grenze(von), grenze(bis)};
    if (const auto fehler = bereichFehler(b)) throw Datenfehler(*fehler);
    return b;
}

std::optional<std::string> bereichFehler(const AchsenBereich& b) {
    // Written as a negation so that NaN, for which every comparison is false, is refused too.
    if (!(b.von < b.bis)) return "Der Anfang muss kleiner als das Ende sein.";
    // Two finite ends can still be too far apart: from -1e308 to 1e308 the difference overflows to
    // infinity.
    if (!std::isfinite(b.bis - b.von)) return "Der Bereich ist zu groß.";
    return {};
}

void diagrammAusIni(std::string_view inhalt, DiagrammEinstellungen& d) {
    const auto wert = [&](const std::string& schluessel) {
        return iniWert(inhalt, abschnitt, schluessel);
    };
    for (const DiagrammFeld& feld : felder) {
        if (!feld.ini) continue;
        const std::string schluessel = feld.ini;
        // The lambda is compiled once for each accessor type, and `if constexpr` drops the
        // branches whose assignments would not compile for that type.
        std::visit(
            [&](auto ziel) {
                using T = FeldWert<decltype(ziel)>;
                if constexpr (std::is_same_v<T, bool>) {
                    if (const auto an = schalterAus(wert(schluessel))) ziel(d) = *an;
                } else if constexpr (std::is_same_v<T, int>) {
                    const auto v = zahlAus(wert(schluessel), feld);
                    // A fraction such as "300.5" is ignored, not rounded, and the setting keeps
                    // its value.
                    if (v && *v == std::floor(*v)) ziel(d) = static_cast<int>(*v);
                } else if constexpr (std::is_same_v<T, double>) {
                    ziel(d) = zahlAus(wert(schluessel), feld).value_or(ziel(d));
                } else if constexpr (std::is_same_v<T, AchsenBereich>) {
                    try {
                        // The two keys are judged as a pair: one end alone, or a start not below
                        // its end, throws, and the range becomes automatic instead of half fixed.
                        ziel(d) = achsenBereichAus(wert(schluessel + "_von").value_or(""),
                                                   wert(schluessel + "_bis").value_or(""));
                    } catch (const Datenfehler&) {
                        ziel(d) = {};
                    }
                } else if constexpr (std::is_enum_v<T>) {
                    // A name that matches no choice leaves the setting as it is.
                    if (const auto text = wert(schluessel))
                        if (const auto w = wahlNach(wahlenVon(T{}), *text)) ziel(d) = *w;
                }
            },
            feld.ort);
    }
}

std::string iniMitDiagramm(std::string_view inhalt, const DiagrammEinstellungen& d) {
    std::string t(inhalt);
    // The accessors take a non-const reference, so they work on a copy; `d` is only read.
    DiagrammEinstellungen e = d;
    const auto setzen = [&](const std::string& schluessel, const std::string& wert) {
        // Each call gets the text the previous one returned. A section created for the first key
        // is thus found for the next, and new keys line up in table order.
        t = iniMitWert(t, abschnitt, schluessel, wert);
    };
    for (const DiagrammFeld& feld : felder) {
        if (!feld.ini) continue;
        const std::string schluessel = feld.ini;
        std::visit(
            [&](auto ziel) {
                using T = FeldWert<decltype(ziel)>;
                if constexpr (std::is_same_v<T, bool>) {
                    setzen(schluessel, ziel(e) ? "1" : "0");
                } else if constexpr (std::is_same_v<T, int>) {
                    setzen(schluessel, GanzzahlText(ziel(e)));
                } else if constexpr (std::is_same_v<T, double>) {
                    setzen(schluessel, zahlText(ziel(e)));
                } else if constexpr (std::is_same_v<T, AchsenBereich>) {
                    const AchsenBereich& b = ziel(e);
                    // The automatic range is written as two empty values, not left out, so that
                    // the ends of an earlier fixed range do not survive in the file.
                    setzen(schluessel + "_von", b.fest ? zahlText(b.von) : "");
                    setzen(schluessel + "_bis", b.fest ? zahlText(b.bis) : "");
                } else if constexpr (std::is_enum_v<T>) {
                    setzen(schluessel, wahlVon(wahlenVon(T{}), ziel(e)).name);
                }
            },
            feld.ort);
    }
    return t;
}
