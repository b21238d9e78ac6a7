#include "kern/dateien/diagrammeinstellungen.h"

#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/einstellungen.h"
#include "kern/diagramm/beschriftung.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Wahl<DiagrammStil> stile[] = {
    {DiagrammStil::Klassisch, "klassisch", "Klassisch"},
    {DiagrammStil::Bericht, "bericht", "Bericht"},
};
constexpr Wahl<Symbolart> symbole[] = {
    {Symbolart::Kreis, "kreis", "Kreis"},
    {Symbolart::KreisGefuellt, "punkt", "Kreis gefüllt"},
    {Symbolart::Quadrat, "quadrat", "Quadrat"},
    {Symbolart::Dreieck, "dreieck", "Dreieck"},
    {Symbolart::Kreuz, "kreuz", "Kreuz"},
};
constexpr Wahl<LegendenOrt> legendenOrte[] = {
    {LegendenOrt::Automatisch, "automatisch", "Automatisch"},
    {LegendenOrt::ObenLinks, "oben-links", "oben links"},
    {LegendenOrt::ObenRechts, "oben-rechts", "oben rechts"},
    {LegendenOrt::UntenLinks, "unten-links", "unten links"},
    {LegendenOrt::UntenRechts, "unten-rechts", "unten rechts"},
};

std::string_view getrimmt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A typed end of a range; a decimal comma reads as the point.
double grenze(std::string_view text) {
    std::string t(text);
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

std::string zahlText(double v) {
    return ZahlAllgemein(v, 17);
}

std::optional<double> zahlAus(const std::optional<std::string>& text, double min, double max) {
    if (!text) return {};
    try {
        const double v = TextZahlDouble(*text);
        if (v >= min && v <= max) return v;
    } catch (const Fehler&) {
    }
    return {};
}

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

Seiten seitenBeiDpi(Seiten seiten, int dpiAlt, int dpiNeu) {
    if (dpiAlt <= 0 || dpiNeu <= 0) return seiten;
    const auto seite = [&](int pixel) {
        // Exact in integers: 468 px at 96 dpi are 1462.5 px at 300 dpi, 1463.
        const long long skaliert =
            (2LL * pixel * dpiNeu + dpiAlt) / (2LL * static_cast<long long>(dpiAlt));
        return static_cast<int>(
            std::clamp<long long>(skaliert, berichtGrenzen::seiteMin, berichtGrenzen::seiteMax));
    };
    return {seite(seiten.breite), seite(seiten.hoehe)};
}

AchsenBereich achsenBereichAus(std::string_view von, std::string_view bis) {
    von = getrimmt(von);
    bis = getrimmt(bis);
    if (von.empty() && bis.empty()) return {};
    if (von.empty() || bis.empty())
        throw Datenfehler("Geben Sie Anfang und Ende an, oder lassen Sie beide leer "
                          "für den Bereich der Daten.");
    AchsenBereich b{true, grenze(von), grenze(bis)};
    if (const auto fehler = bereichFehler(b)) throw Datenfehler(*fehler);
    return b;
}

std::optional<std::string> bereichFehler(const AchsenBereich& b) {
    if (!(b.von < b.bis)) return "Der Anfang muss kleiner als das Ende sein.";
    if (!std::isfinite(b.bis - b.von)) return "Der Bereich ist zu groß.";
    return {};
}

void diagrammAusIni(std::string_view inhalt, DiagrammEinstellungen& d) {
    const auto wert = [&](const char* schluessel) {
        return iniWert(inhalt, abschnitt, schluessel);
    };
    const auto wahl = [&](const char* schluessel, auto wahlen, auto& ziel) {
        if (const auto text = wert(schluessel))
            if (const auto w = wahlNach(wahlen, *text)) ziel = *w;
    };
    wahl("stil", stilWahlen(), d.Stil);
    wahl("symbol", symbolWahlen(), d.Symbol);
    wahl("legende_ort", legendenWahlen(), d.LegendenPosition);
    for (const auto& [schluessel, ziel] : {std::pair{"nullpunkt", &d.NullpunktEinschliessen},
                                           {"dezimalkomma", &d.Dezimalkomma},
                                           {"gitter", &d.Gitter},
                                           {"legende", &d.Legende},
                                           {"band", &d.Band}})
        if (const auto an = schalterAus(wert(schluessel))) *ziel = *an;
    for (const auto& [achse, ziel] : {std::pair{"x", &d.XBereich}, {"y", &d.YBereich}}) {
        const std::string a = achse;
        try {
            *ziel = achsenBereichAus(wert((a + "_von").c_str()).value_or(""),
                                     wert((a + "_bis").c_str()).value_or(""));
        } catch (const Datenfehler&) {
            *ziel = {};
        }
    }
    using namespace berichtGrenzen;
    d.SymbolGroesse =
        zahlAus(wert("symbol_groesse"), symbolMin, symbolMax).value_or(d.SymbolGroesse);
    d.KurvenBreite = zahlAus(wert("kurven_breite"), linieMin, linieMax).value_or(d.KurvenBreite);
    for (const auto& [schluessel, ziel, min, max] :
         {std::tuple{"breite", &d.Breite, seiteMin, seiteMax},
          {"hoehe", &d.Hoehe, seiteMin, seiteMax},
          {"dpi", &d.Dpi, dpiMin, dpiMax}}) {
        const auto v = zahlAus(wert(schluessel), min, max);
        if (v && *v == std::floor(*v)) *ziel = static_cast<int>(*v);
    }
}

std::string iniMitDiagramm(std::string_view inhalt, const DiagrammEinstellungen& d) {
    std::string t(inhalt);
    const auto setzen = [&](const char* schluessel, const std::string& wert) {
        t = iniMitWert(t, abschnitt, schluessel, wert);
    };
    setzen("stil", wahlVon(stilWahlen(), d.Stil).name);
    setzen("nullpunkt", d.NullpunktEinschliessen ? "1" : "0");
    for (const auto& [achse, b] : {std::pair{"x", &d.XBereich}, {"y", &d.YBereich}}) {
        const std::string a = achse;
        setzen((a + "_von").c_str(), b->fest ? zahlText(b->von) : "");
        setzen((a + "_bis").c_str(), b->fest ? zahlText(b->bis) : "");
    }
    setzen("dezimalkomma", d.Dezimalkomma ? "1" : "0");
    setzen("gitter", d.Gitter ? "1" : "0");
    setzen("legende", d.Legende ? "1" : "0");
    setzen("legende_ort", wahlVon(legendenWahlen(), d.LegendenPosition).name);
    setzen("symbol", wahlVon(symbolWahlen(), d.Symbol).name);
    setzen("symbol_groesse", zahlText(d.SymbolGroesse));
    setzen("kurven_breite", zahlText(d.KurvenBreite));
    setzen("band", d.Band ? "1" : "0");
    setzen("breite", GanzzahlText(d.Breite));
    setzen("hoehe", GanzzahlText(d.Hoehe));
    setzen("dpi", GanzzahlText(d.Dpi));
    return t;
}
