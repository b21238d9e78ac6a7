#include "files/textimport.h"

#include "app/fehler.h"
#include "app/zahltexte.h"
#include "files/textzerleger.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace {

// Records read after the first one that may hold numbers, to choose the
// separator and the decimal mark, and records read before giving up on a
// separator under which none holds a number.
constexpr size_t probeSaetze = 256;
constexpr size_t vorspannSaetze = 4096;
constexpr size_t vorschauZeilen = 10;

enum class Art { Zahl, Leer, Text };

bool istZiffer(char c) {
    return c >= '0' && c <= '9';
}

// Sensors and spreadsheets write NaN where they have no value: no number,
// but no sign of a text column either.
bool istNaN(std::string_view t) {
    return t.size() == 3 && (t[0] | 0x20) == 'n' && (t[1] | 0x20) == 'a' && (t[2] | 0x20) == 'n';
}

Art feldArt(const Feld& f, char dezimal, std::string& puffer) {
    std::string_view inhalt;
    if (!feldInhalt(f, inhalt)) return Art::Text;
    if (inhalt.empty() || istNaN(inhalt)) return Art::Leer;
    puffer.clear();
    double wert;
    return zahlLesen(inhalt, dezimal, puffer, wert) ? Art::Zahl : Art::Text;
}

// The first records of the text split at one separator: the record before
// the first that holds a number with either decimal mark (a header, if
// any), that one and up to `probeSaetze` more.
struct Probe {
    struct Satz {
        size_t erstesFeld, felder, zeile, anfang, ende;
    };
    char trenner = ',';
    std::vector<Feld> felder;
    std::vector<Satz> saetze;
    size_t erstesMoegliches = 0;           // the first record that may hold numbers
    size_t weiterPos = 0, weiterZeile = 1; // where reading goes on after the probe
    long long fehlgequotet = 0; // fields with text after their closing quote, in all records read

    std::vector<Feld> feldListe(const Satz& s) const {
        return {felder.begin() + s.erstesFeld, felder.begin() + s.erstesFeld + s.felder};
    }
};

Probe probeLesen(std::string_view text, char trenner) {
    Probe p;
    p.trenner = trenner;
    Zerleger z(text, trenner);
    Datensatz d;
    std::string puffer;
    bool daten = false;
    size_t davor = 0, danach = 0;
    while (danach < probeSaetze && davor < vorspannSaetze && z.naechster(d)) {
        p.fehlgequotet +=
            std::count_if(d.felder.begin(), d.felder.end(), [](const Feld& f) { return f.rest; });
        if (!daten) {
            daten = std::any_of(d.felder.begin(), d.felder.end(), [&](const Feld& f) {
                return feldArt(f, '.', puffer) == Art::Zahl || feldArt(f, ',', puffer) == Art::Zahl;
            });
            if (!daten) {
                p.felder.clear();
                p.saetze.clear();
                ++davor;
            }
        }
        p.saetze.push_back({p.felder.size(), d.felder.size(), d.zeile, d.anfang, d.ende});
        p.felder.insert(p.felder.end(), d.felder.begin(), d.felder.end());
        if (daten) ++danach;
    }
    if (!daten) p.saetze.clear();
    if (p.saetze.size() > danach) p.erstesMoegliches = 1;
    p.weiterPos = z.position();
    p.weiterZeile = z.zeile();
    return p;
}

// How well a separator and a decimal mark explain the probe. First come
// readings whose header, if any, has as many fields as the data rows and
// which have two columns of numbers (or only empty fields so far), or a
// matching header at least: a header of one field over numbers with decimal
// commas is one column, not two columns split at the comma. Then two
// columns, then a header that does not contradict, then fewer quoted
// fields with text after their closing quote (the sign of a separator that
// the writer did not quote for), then more numbers and fewer texts in rows
// of the usual length, from the first row that holds a number with either
// mark.
struct Bewertung {
    enum class Kopf { Falsch, Keiner, Passt };
    bool zweiSpalten = false;
    Kopf kopf = Kopf::Falsch;
    long long fehlgequotet = 0;
    long long punkte = 0;
    size_t erster = 0;        // first data record in the probe
    std::vector<Art> spalten; // Zahl: numbers seen; Text: texts only; Leer: open
    auto rang() const {
        const bool glaubhaft = kopf == Kopf::Passt || (kopf == Kopf::Keiner && zweiSpalten);
        return std::tuple(glaubhaft, zweiSpalten, kopf != Kopf::Falsch, -fehlgequotet, punkte);
    }
};

Bewertung bewerte(const Probe& p, char dezimal) {
    Bewertung b;
    b.fehlgequotet = p.fehlgequotet;
    std::string puffer;
    std::vector<std::vector<Art>> arten;
    arten.reserve(p.saetze.size());
    for (const Probe::Satz& s : p.saetze) {
        std::vector<Art> a;
        for (const Feld& f : p.feldListe(s)) a.push_back(feldArt(f, dezimal, puffer));
        arten.push_back(std::move(a));
    }
    auto hatZahl = [](const std::vector<Art>& a) {
        return std::find(a.begin(), a.end(), Art::Zahl) != a.end();
    };
    const auto erster = std::find_if(arten.begin(), arten.end(), hatZahl);
    if (erster == arten.end()) return b;
    b.erster = static_cast<size_t>(erster - arten.begin());

    // The usual field count of the rows with numbers is the column count.
    std::map<size_t, size_t> haeufigkeit;
    for (auto a = erster; a != arten.end(); ++a)
        if (hatZahl(*a)) ++haeufigkeit[a->size()];
    const size_t spalten =
        std::max_element(haeufigkeit.begin(), haeufigkeit.end(), [](const auto& l, const auto& r) {
            return l.second < r.second;
        })->first;

    b.spalten.assign(spalten, Art::Leer);
    for (size_t i = p.erstesMoegliches; i < arten.size(); ++i) {
        // A row of another length gains nothing: a reading that splits a
        // header or a value into extra numbers does not win by them.
        const bool regulaer = arten[i].size() == spalten;
        if (!regulaer) --b.punkte;
        for (size_t j = 0; j < arten[i].size(); ++j) {
            const Art art = arten[i][j];
            if (regulaer) b.punkte += art == Art::Zahl ? 1 : art == Art::Text ? -1 : 0;
            if (i < b.erster || j >= spalten || art == Art::Leer || b.spalten[j] == Art::Zahl)
                continue;
            b.spalten[j] = art;
        }
    }
    b.zweiSpalten = std::count_if(b.spalten.begin(), b.spalten.end(),
                                  [](Art a) { return a != Art::Text; }) >= 2;
    if (b.erster == 0)
        b.kopf = Bewertung::Kopf::Keiner;
    else if (p.saetze[b.erster - 1].felder == spalten)
        b.kopf = Bewertung::Kopf::Passt;
    return b;
}

// Columns with nothing but empty fields in the probe are decided by the
// rows after it: a column of NaN at the start of a recording still counts.
void offeneSpaltenKlaeren(const TextDatei& d, const Probe& p, std::vector<Art>& spalten) {
    size_t offen = std::count(spalten.begin(), spalten.end(), Art::Leer);
    Zerleger z(d.text, d.trenner, p.weiterPos, p.weiterZeile);
    Datensatz s;
    std::string puffer;
    while (offen && z.naechster(s)) {
        for (size_t j = 0; j < std::min(s.felder.size(), spalten.size()); ++j) {
            if (spalten[j] != Art::Leer) continue;
            spalten[j] = feldArt(s.felder[j], d.dezimal, puffer);
            if (spalten[j] != Art::Leer) --offen;
        }
    }
}

bool nurLeerraum(std::string_view t) {
    return t.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

std::vector<size_t> TextDatei::zahlenSpalten() const {
    std::vector<size_t> s;
    for (size_t j = 0; j < numerisch.size(); ++j)
        if (numerisch[j]) s.push_back(j);
    return s;
}

bool zahlLesen(std::string_view t, char dezimal, std::string& text, double& wert) {
    const size_t n = t.size();
    size_t i = 0;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    size_t ziffern = 0;
    while (i < n && istZiffer(t[i])) ++i, ++ziffern;
    size_t marke = std::string_view::npos;
    if (i < n && t[i] == dezimal) {
        marke = i++;
        while (i < n && istZiffer(t[i])) ++i, ++ziffern;
    }
    if (ziffern == 0) return false;
    if (i < n && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        if (i == n || !istZiffer(t[i])) return false;
        while (i < n && istZiffer(t[i])) ++i;
    }
    if (i != n) return false;
    const size_t anfang = text.size();
    text.append(t);
    if (marke != std::string_view::npos) text[anfang + marke] = '.';
    // The table's own reading gives the nearest double, so the text reads
    // back to exactly this value.
    const TextWertErgebnis w = TextWert(std::string_view(text).substr(anfang));
    if (w.pos != 0 || std::isinf(w.wert)) {
        text.resize(anfang);
        return false;
    }
    wert = w.wert;
    return true;
}

TextDatei textDateiLesen(std::string_view bytes) {
    TextDatei d;
    d.text = alsUtf8(bytes, d.kodierung);
    if (nurLeerraum(d.text)) throw Datenfehler("Die Datei ist leer");

    // Ties go to the earlier candidate: tab and semicolon are rarely
    // anything but separators, and a file of whole numbers reads the same
    // with either decimal mark.
    struct Kandidat {
        char trenner, dezimal;
    };
    constexpr Kandidat kandidaten[] = {{'\t', '.'}, {'\t', ','}, {';', ','}, {';', '.'},
                                       {',', '.'},  {',', ','},  {' ', '.'}, {' ', ','}};
    std::vector<Probe> proben;
    for (const char t : {'\t', ';', ',', ' '}) proben.push_back(probeLesen(d.text, t));
    auto probeZu = [&](char t) -> const Probe& {
        return *std::find_if(proben.begin(), proben.end(),
                             [t](const Probe& p) { return p.trenner == t; });
    };
    const Probe* beste = nullptr;
    Bewertung besteBewertung;
    for (const Kandidat& k : kandidaten) {
        const Probe& p = probeZu(k.trenner);
        Bewertung b = bewerte(p, k.dezimal);
        if (beste && b.rang() <= besteBewertung.rang()) continue;
        beste = &p;
        besteBewertung = std::move(b);
        d.trenner = k.trenner;
        d.dezimal = k.dezimal;
    }
    const Bewertung& b = besteBewertung;
    if (!b.zweiSpalten) throw Datenfehler("Die Datei enthält keine zwei Spalten mit Zahlen");

    std::vector<Art> spalten = b.spalten;
    offeneSpaltenKlaeren(d, *beste, spalten);
    for (const Art a : spalten) d.numerisch.push_back(a == Art::Zahl);
    d.numerischeSpalten =
        static_cast<size_t>(std::count(d.numerisch.begin(), d.numerisch.end(), true));
    if (d.numerischeSpalten < 2)
        throw Datenfehler("Die Datei enthält keine zwei Spalten mit Zahlen");

    const auto& saetze = beste->saetze;
    if (b.erster > 0 && saetze[b.erster - 1].felder == spalten.size())
        for (const Feld& f : beste->feldListe(saetze[b.erster - 1])) d.namen.push_back(feldText(f));
    for (size_t i = b.erster; i < std::min(saetze.size(), b.erster + vorschauZeilen); ++i) {
        std::vector<std::string> zeile;
        for (const Feld& f : beste->feldListe(saetze[i])) zeile.push_back(feldText(f));
        d.vorschau.push_back(std::move(zeile));
    }
    const Probe::Satz& erster = saetze[b.erster];
    d.datenAnfang = erster.anfang;
    d.datenZeile = erster.zeile;
    const size_t probeBytes = saetze.back().ende - erster.anfang + 1;
    const size_t probeZeilen = saetze.size() - b.erster;
    d.zeilenSchaetzung =
        (d.text.size() - d.datenAnfang) / std::max<size_t>(probeBytes / probeZeilen, 1) + 1;
    return d;
}

TextPaare textPaare(const TextDatei& d, size_t xSpalte, size_t ySpalte,
                    const std::function<void(size_t, size_t)>& fortschritt) {
    if (xSpalte >= d.spalten() || ySpalte >= d.spalten())
        throw std::out_of_range("textPaare: Spalte außerhalb der Datei");
    TextPaare p;
    p.x.reserve(d.zeilenSchaetzung);
    p.y.reserve(d.zeilenSchaetzung);
    p.enden.reserve(2 * d.zeilenSchaetzung);
    p.texte.reserve((d.text.size() - d.datenAnfang) * 2 / d.spalten() + 64);

    Zerleger z(d.text, d.trenner, d.datenAnfang, d.datenZeile);
    Datensatz s;
    const size_t noetig = std::max(xSpalte, ySpalte) + 1;
    for (size_t zeilen = 1; z.naechster(s); ++zeilen) {
        std::string_view xFeld, yFeld;
        const size_t anfang = p.texte.size();
        double x = 0, y = 0;
        bool paar = s.felder.size() >= noetig && feldInhalt(s.felder[xSpalte], xFeld) &&
                    feldInhalt(s.felder[ySpalte], yFeld) && zahlLesen(xFeld, d.dezimal, p.texte, x);
        if (paar) {
            const size_t xEnde = p.texte.size();
            paar = zahlLesen(yFeld, d.dezimal, p.texte, y);
            if (paar) {
                p.x.push_back(x);
                p.y.push_back(y);
                p.enden.push_back(xEnde);
                p.enden.push_back(p.texte.size());
            }
        }
        if (!paar) {
            p.texte.resize(anfang);
            if (p.uebersprungen++ == 0) {
                p.ersteUebersprungeneZeile = s.zeile;
                p.ersteUebersprungene = d.text.substr(s.anfang, s.ende - s.anfang);
            }
        }
        if (fortschritt && (zeilen & 0xFFFF) == 0) fortschritt(z.position(), d.text.size());
    }
    if (p.x.empty()) throw Datenfehler("Die gewählten Spalten enthalten kein Zahlenpaar");
    return p;
}
