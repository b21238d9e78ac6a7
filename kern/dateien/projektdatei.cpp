// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/projektdatei.h"

#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/diagrammeinstellungen.h"
#include "kern/dateien/einstellungen.h"
#include "kern/dateien/zitat.h"
#include "kern/diagramm/beschriftung.h"
#include "kern/regression/modelle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <optional>
#include <type_traits>

// Written with its fields in a fixed order; read into maps, where a field is
// found without a search through the others and an object that grows never
// copies what it holds.
using Json = nlohmann::ordered_json;
using JsonLesen = nlohmann::json;

namespace {

constexpr const char* formatName = "kurvalo-projekt";

// --- Writing ---

// Takes a value apart from its leaves up. The library's own destructor needs
// memory for its work list (as much as the largest list holds), and when
// there is none it ends the program; this needs none.
// The depth is bounded: by the check before a file's value was built, and by
// the format for a value written.
template <class J> void abbauen(J& j) {
    if (j.is_array()) {
        auto& a = j.template get_ref<typename J::array_t&>();
        while (!a.empty()) {
            abbauen(a.back());
            a.pop_back();
        }
    } else if (j.is_object()) {
        auto& o = j.template get_ref<typename J::object_t&>();
        while (!o.empty()) {
            auto letztes = std::prev(o.end());
            abbauen(letztes->second);
            o.erase(letztes);
        }
    }
}

// Takes `j` apart when it goes out of scope, however that happens.
template <class J> struct Abbau {
    J& j;
    ~Abbau() { abbauen(j); }
};

// A list of the values `element` makes of `werte`.
template <class T, class F> Json liste(const std::vector<T>& werte, F element) {
    Json a = Json::array();
    try {
        a.get_ref<Json::array_t&>().reserve(werte.size());
        for (const T& w : werte) a.push_back(element(w));
    } catch (...) {
        abbauen(a);
        throw;
    }
    return a;
}

Json zahl(double wert) {
    if (!std::isfinite(wert))
        throw Datenfehler("Das Projekt enthält einen Wert, der keine endliche Zahl ist");
    return wert;
}

// Uncertainties: null for a pair without one.
Json unsicherheiten(const std::vector<double>& werte) {
    return liste(werte, [](double w) { return std::isnan(w) ? Json(nullptr) : zahl(w); });
}

Json zahlen(const std::vector<double>& werte) {
    return liste(werte, zahl);
}

std::string farbText(Farbe f) {
    char t[8];
    std::snprintf(t, sizeof t, "%02X%02X%02X", rotAnteil(f), gruenAnteil(f), blauAnteil(f));
    return t;
}

// A typed cell is its text; a written one its text and number. A number that
// is not finite (NAN from a measurement file) shows as its text alone, which
// the take-over treats alike.
Json zelle(const ProjektZelle& z) {
    if (!z.wert || !std::isfinite(*z.wert)) return z.text;
    return Json::array({z.text, *z.wert});
}

Json spalte(const std::vector<ProjektZelle>& zellen) {
    return liste(zellen, zelle);
}

Json bereich(const AchsenBereich& b) {
    return {{"fest", b.fest}, {"von", zahl(b.von)}, {"bis", zahl(b.bis)}};
}

// The fields in the order of the table; "schrift.punkte" goes into the
// object "schrift", made where its first field stands.
Json diagrammJson(const DiagrammEinstellungen& d) {
    DiagrammEinstellungen e = d;
    Json j;
    for (const DiagrammFeld& feld : diagrammFelder()) {
        const std::string pfad = feld.projekt;
        const size_t punkt = pfad.find('.');
        Json& ziel =
            punkt == std::string::npos ? j[pfad] : j[pfad.substr(0, punkt)][pfad.substr(punkt + 1)];
        std::visit(
            [&](auto wert) {
                using T = FeldWert<decltype(wert)>;
                if constexpr (std::is_same_v<T, double>)
                    ziel = zahl(wert(e));
                else if constexpr (std::is_same_v<T, Farbe>)
                    ziel = farbText(wert(e));
                else if constexpr (std::is_same_v<T, AchsenBereich>)
                    ziel = bereich(wert(e));
                else if constexpr (std::is_enum_v<T>)
                    ziel = wahlVon(wahlenVon(T{}), wert(e)).name;
                else
                    ziel = wert(e);
            },
            feld.ort);
    }
    return j;
}

// The first two levels one key a line, deeper values on the line of their
// key: readable, and a long table stays one line per column.
void ausgeben(const Json& j, int tiefe, std::string& aus) {
    if (!j.is_object() || j.empty() || tiefe >= 2) {
        aus += j.dump(-1, ' ', false, Json::error_handler_t::strict);
        return;
    }
    const std::string einzug(2 * (tiefe + 1), ' ');
    aus += "{\n";
    for (auto it = j.begin(); it != j.end(); ++it) {
        aus += einzug + Json(it.key()).dump() + ": ";
        ausgeben(it.value(), tiefe + 1, aus);
        aus += std::next(it) == j.end() ? "\n" : ",\n";
    }
    aus += std::string(2 * tiefe, ' ') + "}";
}

// --- Reading ---

[[noreturn]] void kaputt(const std::string& grund) {
    throw Datenfehler("Die Projektdatei ist beschädigt: " + grund);
}

// One object of the file: hands out its fields by name and collects the
// names it does not know.
class Objekt {
public:
    Objekt(const JsonLesen& j, std::string pfad, std::vector<std::string>& ausgelassen)
        : m_j(j), m_pfad(std::move(pfad)), m_ausgelassen(ausgelassen) {
        if (!m_j.is_object()) kaputt("„" + m_pfad + "“ ist kein Objekt.");
    }
    // The fields this reader did not ask for are left out; not when the
    // reading ends in an error, which may be memory running out.
    ~Objekt() noexcept(false) {
        if (std::uncaught_exceptions() > m_offen) return;
        for (auto it = m_j.begin(); it != m_j.end(); ++it)
            if (std::find(m_bekannt.begin(), m_bekannt.end(), it.key()) == m_bekannt.end())
                m_ausgelassen.push_back(pfad(it.key()));
    }
    Objekt(const Objekt&) = delete;
    Objekt& operator=(const Objekt&) = delete;

    std::string pfad(const std::string& name) const {
        return m_pfad.empty() ? name : m_pfad + "." + name;
    }
    const JsonLesen& feld(const char* name) {
        m_bekannt.push_back(name);
        const auto it = m_j.find(name);
        if (it == m_j.end()) kaputt("das Feld „" + pfad(name) + "“ fehlt.");
        return *it;
    }
    // Whether an optional field is there.
    bool hat(const char* name) const { return m_j.contains(name); }
    std::vector<std::string>& ausgelassen() { return m_ausgelassen; }
    Objekt objekt(const char* name) { return Objekt(feld(name), pfad(name), m_ausgelassen); }

    std::string text(const char* name) {
        const JsonLesen& j = feld(name);
        if (!j.is_string()) falsch(name, "kein Text");
        return j.get<std::string>();
    }
    // A caption or title: one line without control characters.
    std::string zeile(const char* name) {
        std::string t = text(name);
        if (hatXmlFremdes(t))
            falsch(name, "ein Text mit U+FFFE, U+FFFF oder einem einzelnen Surrogat");
        if (hatSteuerzeichen(t)) falsch(name, "ein Text mit Steuerzeichen");
        return t;
    }
    bool wahr(const char* name) {
        const JsonLesen& j = feld(name);
        if (!j.is_boolean()) falsch(name, "weder true noch false");
        return j.get<bool>();
    }
    double zahl(const char* name) { return endlich(feld(name), pfad(name)); }
    int ganz(const char* name, int von, int bis) {
        const JsonLesen& j = feld(name);
        if (!j.is_number_integer() || j.get<long long>() < von || j.get<long long>() > bis)
            falsch(name,
                   "keine ganze Zahl von " + std::to_string(von) + " bis " + std::to_string(bis));
        return static_cast<int>(j.get<long long>());
    }
    Farbe farbe(const char* name) {
        const std::string t = text(name);
        unsigned r, g, b;
        char rest;
        if (t.size() != 6 ||
            !std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isxdigit(c); }) ||
            std::sscanf(t.c_str(), "%2x%2x%2x%c", &r, &g, &b, &rest) != 3)
            falsch(name, "keine Farbe RRGGBB");
        return rgb(r, g, b);
    }
    // One of the names, or an older spelling of one.
    template <class E> E auswahl(const char* name, std::span<const Wahl<E>> wahlen) {
        const std::string t = text(name);
        if (const std::optional<E> w = wahlNach(wahlen, t)) return *w;
        std::string erlaubt;
        for (const Wahl<E>& w : wahlen)
            erlaubt += std::string(erlaubt.empty() ? "" : ", ") + w.name;
        falsch(name, "keins von " + erlaubt);
    }
    [[noreturn]] void falsch(const char* name, const std::string& was) const {
        kaputt("das Feld „" + pfad(name) + "“ ist " + was + ".");
    }

    static double endlich(const JsonLesen& j, const std::string& pfad) {
        if (!j.is_number()) kaputt("„" + pfad + "“ ist keine Zahl.");
        const double w = j.get<double>();
        if (!std::isfinite(w)) kaputt("„" + pfad + "“ ist keine endliche Zahl.");
        return w;
    }

private:
    const JsonLesen& m_j;
    std::string m_pfad;
    std::vector<std::string>& m_ausgelassen;
    std::vector<std::string> m_bekannt;
    int m_offen = std::uncaught_exceptions();
};

std::vector<double> zahlenLesen(Objekt& o, const char* name) {
    const JsonLesen& a = o.feld(name);
    const std::string pfad = o.pfad(name);
    if (!a.is_array()) kaputt("„" + pfad + "“ ist keine Liste.");
    std::vector<double> werte;
    werte.reserve(a.size());
    for (size_t i = 0; i < a.size(); ++i)
        werte.push_back(Objekt::endlich(a[i], pfad + "[" + std::to_string(i) + "]"));
    return werte;
}

// Positive finite numbers, or null for a pair without one.
std::vector<double> unsicherheitenLesen(Objekt& o, const char* name) {
    const JsonLesen& a = o.feld(name);
    const std::string pfad = o.pfad(name);
    if (!a.is_array()) kaputt("„" + pfad + "“ ist keine Liste.");
    std::vector<double> werte;
    werte.reserve(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string ort = pfad + "[" + std::to_string(i) + "]";
        if (a[i].is_null()) {
            werte.push_back(std::nan(""));
            continue;
        }
        const double w = Objekt::endlich(a[i], ort);
        if (!(w > 0)) kaputt("„" + ort + "“ ist keine positive Zahl.");
        werte.push_back(w);
    }
    return werte;
}

std::vector<ProjektZelle> spalteLesen(Objekt& o, const char* name) {
    const JsonLesen& a = o.feld(name);
    const std::string pfad = o.pfad(name);
    if (!a.is_array()) kaputt("„" + pfad + "“ ist keine Liste.");
    std::vector<ProjektZelle> zellen;
    zellen.reserve(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const JsonLesen& z = a[i];
        const std::string ort = pfad + "[" + std::to_string(i) + "]";
        if (z.is_string()) {
            zellen.push_back({z.get<std::string>(), {}});
        } else if (z.is_array() && z.size() == 2 && z[0].is_string() &&
                   !z[0].get_ref<const std::string&>().empty()) {
            zellen.push_back({z[0].get<std::string>(), Objekt::endlich(z[1], ort + "[1]")});
        } else {
            kaputt("„" + ort + "“ ist weder ein Text noch ein Paar aus Text und Zahl.");
        }
    }
    // The table ends at its last cell with a text.
    while (!zellen.empty() && zellen.back().text.empty()) zellen.pop_back();
    return zellen;
}

AchsenBereich bereichLesen(Objekt& eltern, const char* name) {
    Objekt o = eltern.objekt(name);
    AchsenBereich b;
    b.fest = o.wahr("fest");
    b.von = o.zahl("von");
    b.bis = o.zahl("bis");
    if (b.fest && !(b.von < b.bis)) o.falsch("bis", "nicht größer als „von“");
    if (b.fest)
        if (const auto fehler = bereichFehler(b)) o.falsch("bis", "ungültig: " + *fehler);
    return b;
}

// The fields in the order of the table, each with the limits the settings
// dialog and the command line keep; the fields of "schrift" in their object.
DiagrammEinstellungen diagrammLesen(Objekt& o) {
    DiagrammEinstellungen d;
    std::optional<Objekt> innen;
    std::string innenName;
    for (const DiagrammFeld& feld : diagrammFelder()) {
        const std::string pfad = feld.projekt;
        const size_t punkt = pfad.find('.');
        const std::string aussen = punkt == std::string::npos ? "" : pfad.substr(0, punkt);
        if (aussen != innenName) {
            // Its fields left out are named when it is done with.
            innen.reset();
            if (!aussen.empty())
                innen.emplace(o.feld(aussen.c_str()), o.pfad(aussen), o.ausgelassen());
            innenName = aussen;
        }
        Objekt& in = innen ? *innen : o;
        const std::string name = punkt == std::string::npos ? pfad : pfad.substr(punkt + 1);
        const char* n = name.c_str();
        std::visit(
            [&](auto ziel) {
                using T = FeldWert<decltype(ziel)>;
                if constexpr (std::is_same_v<T, bool>) {
                    ziel(d) = in.wahr(n);
                } else if constexpr (std::is_same_v<T, int>) {
                    ziel(d) = in.ganz(n, static_cast<int>(feld.min), static_cast<int>(feld.max));
                } else if constexpr (std::is_same_v<T, double>) {
                    const double w = in.zahl(n);
                    if (!imBereich(feld, w))
                        in.falsch(n, "keine Zahl von " + ZahlAllgemein(feld.min, 15) + " bis " +
                                         ZahlAllgemein(feld.max, 15));
                    ziel(d) = w;
                } else if constexpr (std::is_same_v<T, std::string>) {
                    ziel(d) = in.zeile(n);
                } else if constexpr (std::is_same_v<T, Farbe>) {
                    ziel(d) = in.farbe(n);
                } else if constexpr (std::is_same_v<T, AchsenBereich>) {
                    ziel(d) = bereichLesen(in, n);
                } else {
                    ziel(d) = in.auswahl(n, wahlenVon(T{}));
                }
            },
            feld.ort);
    }
    return d;
}

void inhaltLesen(Objekt& datei, Projekt& p) {
    {
        Objekt t = datei.objekt("tabelle");
        p.format.KommastellenX = t.ganz("kommastellen_x", 0, 6);
        p.format.KommastellenY = t.ganz("kommastellen_y", 0, 6);
        p.tabelle[0] = spalteLesen(t, "x");
        p.tabelle[1] = spalteLesen(t, "y");
        // The uncertainty columns are written only when they hold a cell.
        if (t.hat("dy")) p.tabelle[2] = spalteLesen(t, "dy");
        if (t.hat("dx")) p.tabelle[3] = spalteLesen(t, "dx");
    }
    {
        Objekt m = datei.objekt("messwerte");
        p.X = zahlenLesen(m, "x");
        p.Y = zahlenLesen(m, "y");
        if (p.X.size() != p.Y.size())
            kaputt("„messwerte“ hat " + std::to_string(p.X.size()) + " x-Werte, aber " +
                   std::to_string(p.Y.size()) + " y-Werte.");
        for (const auto& [name, reihe] : {std::pair{"dy", &p.DY}, std::pair{"dx", &p.DX}}) {
            if (!m.hat(name)) continue;
            *reihe = unsicherheitenLesen(m, name);
            if (reihe->size() != p.X.size())
                kaputt("„messwerte“ hat " + std::to_string(p.X.size()) + " x-Werte, aber " +
                       std::to_string(reihe->size()) + " Werte in „" + name + "“.");
        }
    }
    {
        Objekt d = datei.objekt("diagramm");
        p.diagramm = diagrammLesen(d);
    }
    const JsonLesen& r = datei.feld("regression");
    if (!r.is_null()) {
        Objekt o(r, datei.pfad("regression"), datei.ausgelassen());
        const int tag = o.ganz("modell", 1, static_cast<int>(modellTabelle().size()));
        if (!modellAusTag(tag)) o.falsch("modell", "kein Regressionsmodell");
        if (p.X.empty()) kaputt("„regression“ ohne Messwerte.");
        p.modell = tag;
        // Written since the fits with uncertainties; without them the
        // specified fit on logarithms, unscaled.
        if (o.hat("methode")) p.methode = o.auswahl("methode", methodenWahlen());
        if (o.hat("skalieren")) p.skalieren = o.wahr("skalieren");
    }
    {
        Objekt b = datei.objekt("bild");
        p.werteGezeigt = b.wahr("werte");
        p.kurveGezeigt = b.wahr("kurve");
        if (p.werteGezeigt && p.X.empty()) b.falsch("werte", "true ohne Messwerte");
        if (p.kurveGezeigt && (!p.werteGezeigt || !p.modell))
            b.falsch("kurve", "true ohne dargestellte Werte und Regression");
    }
}

// How deep values may nest: the format uses four levels (the file,
// "tabelle", a column, a cell), and newer versions have room for more.
constexpr size_t tiefeMax = 16;

// A pass over the bytes that builds nothing: whether they are JSON, and
// whether they nest deeper than the format does. Deeper nesting is refused
// before it could reach code that goes down a value recursively.
struct Pruefung : nlohmann::json_sax<JsonLesen> {
    enum class Fehler { Keiner, Syntax, Zahlenbereich, ZuTief };
    Fehler fehler = Fehler::Keiner;
    size_t byte = 0;
    size_t tiefe = 0;

    bool hinein() {
        if (++tiefe <= tiefeMax) return true;
        fehler = Fehler::ZuTief;
        return false;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return hinein(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --tiefe, true; }
    bool start_array(std::size_t) override { return hinein(); }
    bool end_array() override { return --tiefe, true; }
    bool parse_error(std::size_t stelle, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // 406: a number beyond the range of a double.
        fehler = e.id == 406 ? Fehler::Zahlenbereich : Fehler::Syntax;
        byte = stelle;
        return false;
    }
};

} // namespace

std::string projektText(const Projekt& p) {
    Json j;
    const Abbau<Json> abbau{j};
    try {
        j["format"] = formatName;
        j["version"] = projektVersion;
        // The large lists go straight into their place, so that memory
        // running out leaves nothing behind but `j`.
        Json& t = j["tabelle"];
        t["kommastellen_x"] = p.format.KommastellenX;
        t["kommastellen_y"] = p.format.KommastellenY;
        t["x"] = spalte(p.tabelle[0]);
        t["y"] = spalte(p.tabelle[1]);
        if (!p.tabelle[2].empty()) t["dy"] = spalte(p.tabelle[2]);
        if (!p.tabelle[3].empty()) t["dx"] = spalte(p.tabelle[3]);
        Json& m = j["messwerte"];
        m["x"] = zahlen(p.X);
        m["y"] = zahlen(p.Y);
        if (!p.DY.empty()) m["dy"] = unsicherheiten(p.DY);
        if (!p.DX.empty()) m["dx"] = unsicherheiten(p.DX);
        j["diagramm"] = diagrammJson(p.diagramm);
        j["regression"] = p.modell ? Json{{"modell", *p.modell},
                                          {"methode", wahlVon(methodenWahlen(), p.methode).name},
                                          {"skalieren", p.skalieren}}
                                   : Json(nullptr);
        j["bild"] = {{"werte", p.werteGezeigt}, {"kurve", p.kurveGezeigt}};
        std::string aus;
        ausgeben(j, 0, aus);
        return aus + "\n";
    } catch (const Json::type_error&) {
        throw Datenfehler("Das Projekt enthält einen Text, der kein gültiges UTF-8 ist");
    }
}

ProjektGelesen projektLesen(std::string_view bytes) {
    if (bytes.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw Datenfehler("Die Projektdatei ist leer.");
    // First only the syntax and the depth, before anything is built.
    Pruefung pruefung;
    try {
        JsonLesen::sax_parse(bytes.begin(), bytes.end(), &pruefung);
    } catch (const JsonLesen::exception&) {
        pruefung.fehler = Pruefung::Fehler::Syntax;
    }
    switch (pruefung.fehler) {
    case Pruefung::Fehler::Keiner:
        break;
    case Pruefung::Fehler::Syntax:
        throw Datenfehler("Die Datei ist kein Kurvalo-Projekt: kein gültiges JSON (Fehler bei "
                          "Byte " +
                          std::to_string(pruefung.byte) + ").");
    case Pruefung::Fehler::Zahlenbereich:
        kaputt("eine Zahl liegt außerhalb des Zahlenbereichs.");
    case Pruefung::Fehler::ZuTief:
        kaputt("Werte sind tiefer als " + std::to_string(tiefeMax) +
               " Ebenen ineinander verschachtelt.");
    }

    JsonLesen j;
    const Abbau<JsonLesen> abbau{j};
    ProjektGelesen g;
    {
        nlohmann::detail::json_sax_dom_parser<JsonLesen> aufbau(j, false);
        if (!JsonLesen::sax_parse(bytes.begin(), bytes.end(), &aufbau) || aufbau.is_errored())
            throw Datenfehler("Die Datei ist kein Kurvalo-Projekt: kein gültiges JSON.");
    }
    const auto format = j.is_object() ? j.find("format") : j.end();
    if (format == j.end() || *format != formatName)
        throw Datenfehler("Die Datei ist kein Kurvalo-Projekt.");
    {
        Objekt datei(j, "", g.ausgelassen);
        datei.feld("format");
        const JsonLesen& v = datei.feld("version");
        if (!v.is_number_unsigned() || v.get<unsigned long long>() < 1 ||
            v.get<unsigned long long>() > 1000000)
            kaputt("die Version ist keine Zahl ab 1.");
        g.version = static_cast<int>(v.get<unsigned long long>());
        inhaltLesen(datei, g.projekt);
    }
    return g;
}

std::string feldListe(const std::vector<std::string>& felder) {
    constexpr size_t genannt = 10;
    std::string text;
    for (size_t i = 0; i < felder.size() && i < genannt; ++i)
        text += (i == 0 ? "" : ", ") + zitat(felder[i], 60);
    if (felder.size() > genannt)
        text += " und " + std::to_string(felder.size() - genannt) + " weitere";
    return text;
}
