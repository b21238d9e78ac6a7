// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/textimport.h"

#include "kern/basis/fehler.h"
#include "kern/basis/nebeneinander.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/textzerleger.h"
#include "kern/dateien/zitat.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <regex>
#include <stdexcept>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

const char* const keineZweiSpalten = "Die Datei enthält keine zwei Spalten mit Zahlen";

// Records read after the first one that may hold numbers, to choose the
// separator and the decimal mark, and records read before giving up on a
// separator under which none holds a number.
constexpr size_t probeSaetze = 256;
constexpr size_t vorspannSaetze = 4096;
constexpr size_t vorschauZeilen = 10;

enum class Art { Zahl, Leer, Text };

// Integers below 2^53 are exact doubles.
constexpr std::uint64_t genauBis = std::uint64_t(1) << 53;

// A number read from its decimal text: ±ziffern / 10^stellen, with digits
// and a power of ten that are both exact doubles.
struct Dezimal {
    std::uint64_t ziffern = 0;
    int stellen = 0;
    bool negativ = false;
    // One division, rounded to the nearest, as the table's reading has it.
    double wert() const {
        static constexpr double zehnHoch[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double v = static_cast<double>(ziffern) / zehnHoch[stellen];
        return negativ ? -v : v;
    }
};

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
    return zahlLesen(inhalt, dezimal, puffer, wert, true) ? Art::Zahl : Art::Text;
}

// The number of grouping points in a number like "12.345,6" or "1.000": one
// to three digits, the first not 0, then groups of a point and three
// digits, then at most a decimal comma and digits. 0 for anything else.
size_t gruppenpunkte(std::string_view t) {
    size_t i = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    const size_t anfang = i;
    while (i < t.size() && istZiffer(t[i])) ++i;
    if (i == anfang || i - anfang > 3 || t[anfang] == '0') return 0;
    size_t punkte = 0;
    while (i + 3 < t.size() && t[i] == '.' && istZiffer(t[i + 1]) && istZiffer(t[i + 2]) &&
           istZiffer(t[i + 3])) {
        i += 4;
        ++punkte;
    }
    if (i < t.size() && t[i] == ',')
        for (++i; i < t.size() && istZiffer(t[i]);) ++i;
    return i == t.size() ? punkte : 0;
}

// What a field tells of the decimal mark: a point that can only be a
// decimal point ("0.5", "1.25"), a decimal comma ("1,5", "1.000,5"), points
// that only grouping explains ("1.000.000"), or a point that may be either
// ("1.000").
enum class Marke { Keine, Punkt, Komma, Gruppen, Offen };

Marke markeVon(std::string_view t) {
    const size_t gruppen = gruppenpunkte(t);
    const bool komma = t.find(',') != std::string_view::npos;
    if (gruppen == 1 && !komma) return Marke::Offen;
    if (gruppen) return komma ? Marke::Komma : Marke::Gruppen;
    std::string puffer;
    double wert;
    if (komma) return zahlLesen(t, ',', puffer, wert) ? Marke::Komma : Marke::Keine;
    if (t.find('.') != std::string_view::npos && zahlLesen(t, '.', puffer, wert))
        return Marke::Punkt;
    return Marke::Keine;
}

// Rows read the short way where they are plain: the fields up to the last
// chosen one unquoted, the chosen ones plain decimals ("-12.5"), no quote in
// the row, which is neither empty nor a comment and ends in the text given.
// Such a row gives what the Zerleger and zahlLesen give; any other is left
// to them.
class SchnellLeser {
public:
    SchnellLeser(char trenner, char dezimal, size_t xSpalte, size_t ySpalte)
        : m_trenner(trenner), m_dezimal(dezimal), m_x(xSpalte), m_y(ySpalte),
          m_felder(std::max(xSpalte, ySpalte) + 1) {
        for (const char c : {'\n', '\r', trenner}) m_feldEnde[static_cast<unsigned char>(c)] = true;
        if (trenner == ' ') m_feldEnde['\t'] = true;
    }
    // Not where a comma may be both the separator and the decimal mark.
    bool moeglich() const { return m_trenner != m_dezimal; }

    // The row at `pos` of `text` (all of it with `ganz`, else a start):
    // its chosen numbers into `x` and `y` (given as Dezimal{}) and the
    // position past its line end.
    bool zeile(std::string_view text, bool ganz, size_t pos, Dezimal& x, Dezimal& y,
               size_t& weiter) const {
        const char* t = text.data();
        const size_t n = text.size();
        size_t i = pos;
        if (m_trenner == ' ')
            while (i < n && blank(t[i])) ++i;
        if (i >= n || blank(t[i]) || t[i] == '#' || t[i] == '%' || t[i] == '\n' || t[i] == '\r')
            return false;
        for (size_t spalte = 0; spalte < m_felder; ++spalte) {
            if (spalte == m_x || spalte == m_y) {
                if (!zahl(t, n, i, spalte == m_x ? x : y)) return false;
            } else {
                while (i < n && !m_feldEnde[static_cast<unsigned char>(t[i])]) {
                    if (t[i] == '"') return false;
                    ++i;
                }
            }
            if (spalte + 1 == m_felder) break;
            // The separator to the next field.
            if (i >= n || t[i] == '\n' || t[i] == '\r') return false;
            ++i;
            if (m_trenner == ' ') {
                while (i < n && blank(t[i])) ++i;
                if (i >= n || t[i] == '\n' || t[i] == '\r') return false;
            }
        }
        if (m_x == m_y) y = x;
        // The fields after the chosen ones.
        while (i < n && t[i] != '\n' && t[i] != '\r') {
            if (t[i] == '"') return false;
            ++i;
        }
        if (i - pos > laengsteZeile) return false;
        if (i >= n) {
            weiter = n;
            return ganz;
        }
        if (t[i] == '\n' || i + 1 < n) {
            weiter = t[i] == '\r' && t[i + 1] == '\n' ? i + 2 : i + 1;
            return true;
        }
        // A CR at the end of a start may be followed by its LF.
        weiter = i + 1;
        return ganz;
    }

private:
    static bool blank(char c) { return c == ' ' || c == '\t'; }
    // A plain decimal that ends its field.
    bool zahl(const char* t, size_t n, size_t& i, Dezimal& z) const {
        if constexpr (std::endian::native == std::endian::little)
            if (n - i >= 32) return zahlAchtAufEinmal(t, n, i, z);
        return zahlEinzeln(t, n, i, z);
    }
    bool zahlEinzeln(const char* t, size_t n, size_t& i, Dezimal& z) const {
        z.negativ = i < n && t[i] == '-';
        if (i < n && (t[i] == '-' || t[i] == '+')) ++i;
        size_t ziffern = 0;
        while (i < n && istZiffer(t[i]))
            z.ziffern = z.ziffern * 10 + unsigned(t[i++] - '0'), ++ziffern;
        if (i < n && t[i] == m_dezimal) {
            ++i;
            while (i < n && istZiffer(t[i]))
                z.ziffern = z.ziffern * 10 + unsigned(t[i++] - '0'), ++ziffern, ++z.stellen;
        }
        return ziffern > 0 && ziffern <= 19 && z.ziffern < genauBis &&
               (i >= n || m_feldEnde[static_cast<unsigned char>(t[i])]);
    }

    // The same with at least 32 bytes of text from `i`, eight of them at a
    // time: the digits before and after the mark are found and added up
    // without a branch per digit, which a number of varying length would
    // mispredict. Runs of eight digits and more go the way above.
    bool zahlAchtAufEinmal(const char* t, size_t n, size_t& i, Dezimal& z) const {
        size_t k = i;
        z.negativ = t[k] == '-';
        if (t[k] == '-' || t[k] == '+') ++k;
        std::uint64_t acht;
        std::memcpy(&acht, t + k, 8);
        const std::uint64_t keine = keineZiffern(acht);
        if (!keine) return zahlEinzeln(t, n, i, z = {});
        const int vorn = std::countr_zero(keine) / 8;
        if (t[k + static_cast<size_t>(vorn)] != m_dezimal) {
            z.ziffern = ziffernWert(acht, vorn);
            k += static_cast<size_t>(vorn);
        } else if (const std::uint64_t danach = keine & (keine - 1)) {
            // The digits after the mark end in the same eight characters:
            // the mark taken out, they follow those before it.
            const int ende = std::countr_zero(danach) / 8;
            const std::uint64_t davor = (std::uint64_t(1) << (8 * vorn)) - 1;
            const std::uint64_t ohneMarke = (acht & davor) | ((acht >> 8) & ~davor);
            z.ziffern = ziffernWert(ohneMarke, ende - 1);
            z.stellen = ende - vorn - 1;
            k += static_cast<size_t>(ende);
        } else {
            z.ziffern = ziffernWert(acht, vorn);
            k += static_cast<size_t>(vorn);
            std::memcpy(&acht, t + k + 1, 8);
            const std::uint64_t keineHinten = keineZiffern(acht);
            if (!keineHinten) return zahlEinzeln(t, n, i, z = {});
            const int hinten = std::countr_zero(keineHinten) / 8;
            static constexpr std::uint64_t zehnHoch[] = {1,     10,     100,     1000,
                                                         10000, 100000, 1000000, 10000000};
            z.ziffern = z.ziffern * zehnHoch[hinten] + ziffernWert(acht, hinten);
            z.stellen = hinten;
            k += 1 + static_cast<size_t>(hinten);
        }
        // At least one digit, and the field ends right after the number.
        if (vorn + z.stellen == 0 || !m_feldEnde[static_cast<unsigned char>(t[k])]) return false;
        i = k;
        return true;
    }
    // A bit 7 in each byte of the eight characters in `acht` (the first in
    // the lowest byte) that is no digit, found byte by byte without a carry
    // from one to the next.
    static std::uint64_t keineZiffern(std::uint64_t acht) {
        constexpr std::uint64_t hoch = 0x8080808080808080;
        const std::uint64_t sieben = acht & ~hoch; // at most 0x7F: the sums stay in their byte
        const std::uint64_t abNull = (sieben + 0x5050505050505050) & hoch;   // from '0' on
        const std::uint64_t nachNeun = (sieben + 0x4646464646464646) & hoch; // beyond '9'
        return ~(abNull & ~nachNeun & ~acht) & hoch;
    }
    // The value of the first `anzahl` (< 8) digits of `acht`: moved to the
    // top, the bytes below read as leading zeros, and added in pairs,
    // fours and eights.
    static std::uint64_t ziffernWert(std::uint64_t acht, int anzahl) {
        if (anzahl == 0) return 0;
        std::uint64_t v = (acht << (8 * (8 - anzahl))) & 0x0F0F0F0F0F0F0F0F;
        v = (v * 2561) >> 8 & 0x00FF00FF00FF00FF;
        v = (v * 6553601) >> 16 & 0x0000FFFF0000FFFF;
        return (v * 42949672960001) >> 32;
    }

    // Rows beyond this are left to the Zerleger, which bounds their length.
    static constexpr size_t laengsteZeile = 4096;
    char m_trenner, m_dezimal;
    size_t m_x, m_y, m_felder;
    bool m_feldEnde[256] = {};
};

// The records of a file's text from a position in its start on: the start
// is read from `text`, the rest from the file a block at a time up to byte
// `ende`, and only the line not yet read whole is held.
class TextStrom {
public:
    TextStrom(const TextDatei& d, size_t pos, size_t zeile, std::uint64_t ende)
        : m_d(d), m_fenster(d.text), m_quellePos(d.quelleWeiter), m_ende(ende),
          m_z(m_fenster, d.trenner, pos, zeile, d.ganz()) {}
    TextStrom(const TextDatei& d, size_t pos, size_t zeile)
        : TextStrom(d, pos, zeile, d.umfang()) {}
    // From byte `quellePos` of the file on, which begins a line, counting
    // lines from 1 there.
    TextStrom(const TextDatei& d, std::uint64_t quellePos)
        : m_d(d), m_quellePos(quellePos), m_ende(d.quelle->groesse()),
          m_z(m_fenster, d.trenner, 0, 1, false) {}

    // The next record, valid until the next call.
    bool naechster(Datensatz& s) {
        while (!m_z.naechster(s)) {
            if (!m_z.mehr() || m_quellePos >= m_ende) return false;
            nachladen();
        }
        return true;
    }
    size_t zeile() const { return m_z.zeile(); }
    // Whether reading stopped at `ende` with all before it read.
    bool amEnde() const { return m_quellePos == m_ende && m_z.position() == m_fenster.size(); }
    void endeSetzen(std::uint64_t ende) { m_ende = ende; }
    // The next row where it is plain (SchnellLeser), passing over it.
    bool einfacheZeile(const SchnellLeser& leser, Dezimal& x, Dezimal& y) {
        size_t weiter;
        if (!leser.zeile(m_fenster, m_z.ganz(), m_z.position(), x, y, weiter)) return false;
        m_z.zeileUebernehmen(weiter);
        return true;
    }
    // The text of the record just read.
    std::string_view text(const Datensatz& s) const {
        return m_fenster.substr(s.anfang, s.ende - s.anfang);
    }
    size_t position() const { return m_basis + m_z.position(); }
    // How far reading has come, counted as TextDatei::umfang() counts.
    size_t stand() const { return m_d.quelle ? static_cast<size_t>(m_quellePos) : position(); }

private:
    void nachladen() {
        // The text before the line begun is done with.
        const size_t behalten = m_z.position();
        if (m_fenster.data() == m_puffer.data())
            m_puffer.erase(0, behalten);
        else
            m_puffer.assign(m_fenster.substr(behalten));
        m_basis += behalten;
        // At least a block, and as much as the line begun holds, so that a
        // long line is read in time linear in its length.
        const std::uint64_t groesse = m_d.quelle->groesse();
        const size_t wunsch = static_cast<size_t>(
            std::min<std::uint64_t>(std::max(m_d.block, m_puffer.size()), m_ende - m_quellePos));
        m_bytes.resize(wunsch);
        const size_t n = m_d.quelle->lesen(m_quellePos, m_bytes.data(), wunsch);
        const bool schluss = n < wunsch || m_quellePos + n >= groesse;
        m_quellePos +=
            utf8Anhaengen(std::string_view(m_bytes.data(), n), m_d.kodierung, schluss, m_puffer);
        m_fenster = m_puffer;
        m_z = Zerleger(m_fenster, m_d.trenner, 0, m_z.zeile(), schluss);
    }

    const TextDatei& m_d;
    std::string m_puffer, m_bytes;
    std::string_view m_fenster;
    size_t m_basis = 0;
    std::uint64_t m_quellePos, m_ende;
    Zerleger m_z;
};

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
    bool mehr = false;          // the start of the text read ended before the probe did

    std::vector<Feld> feldListe(const Satz& s) const {
        return {felder.begin() + s.erstesFeld, felder.begin() + s.erstesFeld + s.felder};
    }
};

Probe probeLesen(std::string_view text, char trenner, bool ganz) {
    Probe p;
    p.trenner = trenner;
    Zerleger z(text, trenner, 0, 1, ganz);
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
    p.mehr = z.mehr();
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
// the writer did not quote for), then a tab or semicolon that splits the
// rows into the same number of fields (blanks inside a text such as
// "Halle 2" do not make blanks the separator), then more numbers and fewer
// texts in rows of the usual length, from the first row that holds a number
// with either mark.
struct Bewertung {
    enum class Kopf { Falsch, Keiner, Passt };
    bool zweiSpalten = false;
    Kopf kopf = Kopf::Falsch;
    long long fehlgequotet = 0;
    bool fest = false;
    long long punkte = 0;
    size_t erster = 0;        // first data record in the probe
    std::vector<Art> spalten; // Zahl: numbers; Text: no numbers, or too few; Leer: open
    auto rang() const {
        const bool glaubhaft = kopf == Kopf::Passt || (kopf == Kopf::Keiner && zweiSpalten);
        return std::tuple(glaubhaft, zweiSpalten, kopf != Kopf::Falsch, -fehlgequotet, fest,
                          punkte);
    }
};

// A column holds numbers when they clearly outweigh its texts (at least two
// to one) and fill a real share of the rows (one in sixteen: a sensor
// sampled at a tenth of the rate still counts): a few settings beside an
// oscilloscope's data (18 lines beside 2,500) are no column of measurements.
Art spaltenArt(size_t zahlen, size_t texte, size_t zeilen) {
    if (zahlen == 0) return texte ? Art::Text : Art::Leer;
    return zahlen >= 2 * texte && 16 * zahlen >= zeilen ? Art::Zahl : Art::Text;
}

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

    std::vector<size_t> zahlen(spalten), texte(spalten);
    size_t regulaere = 0;
    for (size_t i = p.erstesMoegliches; i < arten.size(); ++i) {
        // A row of another length gains nothing: a reading that splits a
        // header or a value into extra numbers does not win by them. Nor
        // does it tell the kind of a column: the lines of a description
        // above the data (as NIST's data sets have) are no column's texts.
        const bool regulaer = arten[i].size() == spalten;
        if (!regulaer) --b.punkte;
        if (regulaer && i >= b.erster) ++regulaere;
        for (size_t j = 0; j < arten[i].size(); ++j) {
            const Art art = arten[i][j];
            if (regulaer) b.punkte += art == Art::Zahl ? 1 : art == Art::Text ? -1 : 0;
            if (i < b.erster || !regulaer) continue;
            if (art == Art::Zahl) ++zahlen[j];
            if (art == Art::Text) ++texte[j];
        }
    }
    const size_t zeilen = arten.size() - b.erster;
    for (size_t j = 0; j < spalten; ++j)
        b.spalten.push_back(spaltenArt(zahlen[j], texte[j], zeilen));
    b.zweiSpalten = std::count_if(b.spalten.begin(), b.spalten.end(),
                                  [](Art a) { return a != Art::Text; }) >= 2;
    b.fest =
        (p.trenner == '\t' || p.trenner == ';') && spalten >= 2 && 10 * regulaere >= 9 * zeilen;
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
    TextStrom z(d, p.weiterPos, p.weiterZeile);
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

// Where the probe shows points that may group digits ("1.000"), they group
// them only where the file follows the German spreadsheet convention: a
// decimal comma somewhere, or numbers that only grouping explains
// ("1.000.000") between semicolons or tabs. Anywhere else such a point is a
// decimal point, as loggers and published data sets write three decimals
// ("1.309 2.138"). Only a file of semicolons where no number tells either way
// is refused rather than read with a guess.
char dezimalKlaeren(const TextDatei& d, const Probe& p, size_t erster) {
    const bool tabelle = d.trenner == ';' || d.trenner == '\t';
    size_t punkt = 0, deutsch = 0, offen = 0;
    std::string beispiel;
    size_t beispielZeile = 0;
    auto zaehlen = [&](const Feld& f, size_t zeile) {
        std::string_view inhalt;
        if (!feldInhalt(f, inhalt)) return;
        switch (markeVon(inhalt)) {
        case Marke::Punkt:
            ++punkt;
            break;
        case Marke::Komma:
            ++deutsch;
            break;
        case Marke::Gruppen:
            if (tabelle) ++deutsch;
            break;
        case Marke::Offen:
            if (offen++ == 0) {
                beispiel = inhalt;
                beispielZeile = zeile;
            }
            break;
        case Marke::Keine:
            break;
        }
    };
    for (size_t i = erster; i < p.saetze.size(); ++i)
        for (const Feld& f : p.feldListe(p.saetze[i])) zaehlen(f, p.saetze[i].zeile);
    if (offen == 0 || (punkt && deutsch)) return d.dezimal;
    // Blanks and commas do not belong to the convention: a number without
    // quotes between commas has no decimal comma.
    if (!tabelle && !deutsch) return '.';
    TextStrom z(d, p.weiterPos, p.weiterZeile);
    Datensatz s;
    while (!punkt && !deutsch && z.naechster(s))
        for (const Feld& f : s.felder) zaehlen(f, s.zeile);
    if (punkt) return '.';
    if (deutsch) return ',';
    // Tabs separate the columns of English programs just as often.
    if (d.trenner == '\t') return '.';
    throw Datenfehler("Die Datei lässt offen, ob der Punkt in „" + zitat(beispiel) + "“ (Zeile " +
                      std::to_string(beispielZeile) +
                      ") Dezimalstellen abtrennt oder Tausender gruppiert: keine Zahl der Datei "
                      "entscheidet es. Bitte mit Dezimalkomma oder ohne Tausenderpunkte speichern");
}

// A caption from the header: line breaks and tabs in a quoted name become blanks.
std::string kopfName(std::string name) {
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\r' && i + 1 < name.size() && name[i + 1] == '\n') name.erase(i, 1);
        if (name[i] == '\r' || name[i] == '\n' || name[i] == '\t') name[i] = ' ';
    }
    return name;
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

bool zahlLesen(std::string_view t, char dezimal, std::string& text, double& wert, bool gruppen) {
    if (gruppen && dezimal == ',' && t.find('.') != std::string_view::npos) {
        if (!gruppenpunkte(t)) return false;
        std::string ohne;
        for (const char c : t)
            if (c != '.') ohne.push_back(c);
        return zahlLesen(ohne, dezimal, text, wert);
    }
    const size_t n = t.size();
    size_t i = 0;
    const bool negativ = i < n && t[i] == '-';
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    // The digits as an integer while they are checked (it wraps beyond 19
    // digits, which then are read the long way).
    std::uint64_t ganz = 0;
    size_t ziffern = 0, nachMarke = 0;
    while (i < n && istZiffer(t[i])) ganz = ganz * 10 + unsigned(t[i++] - '0'), ++ziffern;
    size_t marke = std::string_view::npos;
    if (i < n && t[i] == dezimal) {
        marke = i++;
        while (i < n && istZiffer(t[i]))
            ganz = ganz * 10 + unsigned(t[i++] - '0'), ++ziffern, ++nachMarke;
    }
    if (ziffern == 0) return false;
    const bool exponent = i < n && (t[i] == 'E' || t[i] == 'e');
    if (exponent) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        if (i == n || !istZiffer(t[i])) return false;
        while (i < n && istZiffer(t[i])) ++i;
    }
    if (i != n) return false;
    const size_t anfang = text.size();
    text.append(t);
    if (marke != std::string_view::npos) text[anfang + marke] = '.';
    if (!exponent && ziffern <= 19 && ganz < genauBis && nachMarke <= 22) {
        wert = Dezimal{ganz, static_cast<int>(nachMarke), negativ}.wert();
        return true;
    }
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

namespace {

// The structure of the text `d` holds (all of it, or its start); false
// where that start ends before the records that tell it.
bool strukturLesen(TextDatei& d) {
    if (d.ganz() && nurLeerraum(d.text)) throw Datenfehler("Die Datei ist leer");

    // Ties go to the earlier candidate: tab and semicolon are rarely
    // anything but separators, and a file of whole numbers reads the same
    // with either decimal mark.
    struct Kandidat {
        char trenner, dezimal;
    };
    constexpr Kandidat kandidaten[] = {{'\t', '.'}, {'\t', ','}, {';', ','}, {';', '.'},
                                       {',', '.'},  {',', ','},  {' ', '.'}, {' ', ','}};
    std::vector<Probe> proben;
    for (const char t : {'\t', ';', ',', ' '}) {
        proben.push_back(probeLesen(d.text, t, d.ganz()));
        if (proben.back().mehr) return false;
    }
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
    if (besteBewertung.zweiSpalten) {
        const char dezimal = dezimalKlaeren(d, *beste, besteBewertung.erster);
        if (dezimal != d.dezimal) {
            d.dezimal = dezimal;
            besteBewertung = bewerte(*beste, dezimal);
        }
    }
    const Bewertung& b = besteBewertung;
    if (!b.zweiSpalten) throw Datenfehler(keineZweiSpalten);

    std::vector<Art> spalten = b.spalten;
    offeneSpaltenKlaeren(d, *beste, spalten);
    for (const Art a : spalten) d.numerisch.push_back(a == Art::Zahl);
    d.numerischeSpalten =
        static_cast<size_t>(std::count(d.numerisch.begin(), d.numerisch.end(), true));
    if (d.numerischeSpalten < 2) throw Datenfehler(keineZweiSpalten);

    const auto& saetze = beste->saetze;
    if (b.erster > 0 && saetze[b.erster - 1].felder == spalten.size())
        for (const Feld& f : beste->feldListe(saetze[b.erster - 1]))
            d.namen.push_back(kopfName(feldText(f)));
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
    d.zeilenSchaetzung = (std::max(d.umfang(), d.text.size()) - d.datenAnfang) /
                             std::max<size_t>(probeBytes / probeZeilen, 1) +
                         1;
    return true;
}

class DateiQuelle : public Bytequelle {
public:
    DateiQuelle(int fd, const struct stat& stand, std::string pfad)
        : m_fd(fd), m_stand(stand), m_pfad(std::move(pfad)) {}
    ~DateiQuelle() override { ::close(m_fd); }
    std::uint64_t groesse() const override { return static_cast<std::uint64_t>(m_stand.st_size); }
    size_t lesen(std::uint64_t ab, char* ziel, size_t n) override {
        // Not beyond the size when opened: a file that grows meanwhile is
        // refused at the end (unveraendertPruefen), not read in part.
        n = static_cast<size_t>(std::min<std::uint64_t>(n, groesse() - std::min(ab, groesse())));
        size_t gelesen = 0;
        while (gelesen < n) {
            const ssize_t k =
                ::pread(m_fd, ziel + gelesen, n - gelesen, static_cast<off_t>(ab + gelesen));
            if (k < 0 && errno == EINTR) continue;
            if (k < 0) throw Dateifehler("Datei " + m_pfad + " kann nicht gelesen werden");
            if (k == 0) {
                // Shorter now than when opened: cut while it is read.
                unveraendertPruefen();
                throw Dateifehler("Datei " + m_pfad + " kann nicht gelesen werden");
            }
            gelesen += static_cast<size_t>(k);
        }
        return gelesen;
    }
    void unveraendertPruefen() const override {
        struct stat jetzt;
        if (::fstat(m_fd, &jetzt) != 0)
            throw Dateifehler("Datei " + m_pfad + " kann nicht gelesen werden");
        if (jetzt.st_size == m_stand.st_size && jetzt.st_mtim.tv_sec == m_stand.st_mtim.tv_sec &&
            jetzt.st_mtim.tv_nsec == m_stand.st_mtim.tv_nsec)
            return;
        const std::string wie = jetzt.st_size == m_stand.st_size
                                    ? std::string("sie wurde überschrieben")
                                    : "sie hat jetzt " + std::to_string(jetzt.st_size) + " statt " +
                                          std::to_string(m_stand.st_size) + " Bytes";
        throw Dateifehler("Die Datei " + m_pfad + " hat sich beim Lesen geändert (" + wie +
                          "). Es wurde nichts übernommen; bitte erneut lesen, wenn sie fertig "
                          "geschrieben ist");
    }

private:
    int m_fd;
    struct stat m_stand; // size and time of change when opened
    std::string m_pfad;
};

class SpeicherQuelle : public Bytequelle {
public:
    explicit SpeicherQuelle(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::uint64_t groesse() const override { return m_bytes.size(); }
    size_t lesen(std::uint64_t ab, char* ziel, size_t n) override {
        return m_bytes.copy(ziel, n,
                            static_cast<size_t>(std::min<std::uint64_t>(ab, m_bytes.size())));
    }

private:
    std::string m_bytes;
};

// From 16 blocks on (16 MiB) a file is checked and its values are read in
// two halves at once.
constexpr std::uint64_t teilbarAbBloecken = 16;

// Whether the bytes of `q` from `ab` to `bis` are well-formed UTF-8, read
// a block at a time.
bool ganzUtf8(Bytequelle& q, std::uint64_t ab, std::uint64_t bis, size_t block) {
    std::string puffer(block, '\0');
    for (;;) {
        const size_t wunsch = static_cast<size_t>(std::min<std::uint64_t>(block, bis - ab));
        const size_t n = q.lesen(ab, puffer.data(), wunsch);
        if (n == 0) return true;
        const bool schluss = n < wunsch || ab + n >= bis;
        const std::string_view teil(puffer.data(),
                                    schluss ? n : ganzeSequenzen({puffer.data(), n}));
        if (!gueltigesUtf8(teil)) return false;
        if (schluss) return true;
        ab += teil.size();
    }
}

// The encoding of the bytes of `q` after the first `ab`: UTF-8 when they
// are all well-formed. A large file is checked in two halves at once, split
// where a character begins: a character never spans that point, so each
// half is well-formed exactly when the whole is.
bool ganzUtf8(Bytequelle& q, std::uint64_t ab, size_t block) {
    const std::uint64_t ende = q.groesse();
    if (ende - std::min(ab, ende) < teilbarAbBloecken * block) return ganzUtf8(q, ab, ende, block);
    std::uint64_t mitte = ab + (ende - ab) / 2;
    unsigned char vier[4];
    const size_t n = q.lesen(mitte, reinterpret_cast<char*>(vier), sizeof vier);
    size_t folge = 0;
    while (folge < n && (vier[folge] & 0xC0) == 0x80) ++folge;
    // Four continuation bytes in a row belong to no character.
    if (folge == sizeof vier) return false;
    mitte += folge;
    bool vorn = true, hinten = true;
    nebeneinander([&] { hinten = ganzUtf8(q, mitte, ende, block); },
                  [&] { vorn = ganzUtf8(q, ab, mitte, block); });
    return vorn && hinten;
}

// What is read from the rows: the columns, with or without their texts.
struct Auftrag {
    const TextDatei& d;
    size_t xSpalte, ySpalte, dySpalte, dxSpalte;
    bool mitTexten;
    SchnellLeser leser;
    // Plain rows, which are most rows of a large file, are read the short
    // way and their numbers kept as integers; the texts and the
    // uncertainties are read the long way.
    bool schnell;

    Auftrag(const TextDatei& datei, size_t x, size_t y, size_t dy, size_t dx, bool texte)
        : d(datei), xSpalte(x), ySpalte(y), dySpalte(dy), dxSpalte(dx), mitTexten(texte),
          leser(datei.trenner, datei.dezimal, x, y),
          schnell(!texte && dy == keineSpalte && dx == keineSpalte && leser.moeglich()) {}
};

// Room for `zeilen` rows, and for the texts of a whole file's rows.
void platzSchaffen(TextPaare& p, const Auftrag& a, size_t zeilen) {
    p.x.reserve(zeilen);
    p.y.reserve(zeilen);
    if (a.dySpalte != keineSpalte) p.dy.reserve(zeilen);
    if (a.dxSpalte != keineSpalte) p.dx.reserve(zeilen);
    if (a.mitTexten) {
        const TextDatei& d = a.d;
        p.enden.reserve(2 * d.zeilenSchaetzung);
        p.texte.reserve((d.umfang() - std::min(d.umfang(), d.datenAnfang)) * 2 / d.spalten() + 64);
    }
}

// Reads the rows of `z` into `p` until it ends, telling `fortschritt` its
// reading now and then; stops early once `halt` is set.
void zeilenLesen(TextStrom& z, TextPaare& p, const Auftrag& a,
                 const std::function<void(size_t)>& fortschritt,
                 const std::atomic<bool>* halt = nullptr) {
    const TextDatei& d = a.d;
    std::string text; // a value's text when its text is not kept
    // A row's uncertainty: NaN for a missing or empty field.
    const auto unsicherheit = [&d, &text](const Datensatz& s, size_t spalte, const char* name,
                                          std::vector<double>& reihe) {
        if (spalte == keineSpalte) return;
        std::string_view feld;
        double wert = std::nan("");
        text.clear();
        if (spalte < s.felder.size() && feldInhalt(s.felder[spalte], feld) &&
            feld.find_first_not_of(" \t") != std::string_view::npos &&
            !zahlLesen(feld, d.dezimal, text, wert, true)) {
            throw Datenfehler("Zeile " + std::to_string(s.zeile) + ": " + name +
                              " ist keine Zahl: „" + zitat(feld) + "“");
        }
        reihe.push_back(wert);
    };
    const auto anhaengen = [](Zahlenspalte& spalte, const Dezimal& zahl) {
        if (!spalte.anhaengenDezimal(zahl.ziffern, zahl.stellen, zahl.negativ))
            spalte.anhaengen(zahl.wert());
    };
    Datensatz s;
    const size_t noetig = std::max(a.xSpalte, a.ySpalte) + 1;
    size_t gemeldet = z.position();
    std::string& xyText = a.mitTexten ? p.texte : text;
    for (size_t zeilen = 1;; ++zeilen) {
        // Now and then: every 65,536 rows, and every 8 MiB of long rows.
        if ((zeilen & 0xFFFF) == 0 || z.position() - gemeldet > (size_t(8) << 20)) {
            if (halt && *halt) return;
            gemeldet = z.position();
            if (fortschritt) fortschritt(z.stand());
        }
        Dezimal xZahl, yZahl;
        if (a.schnell && z.einfacheZeile(a.leser, xZahl, yZahl)) {
            anhaengen(p.x, xZahl);
            anhaengen(p.y, yZahl);
            continue;
        }
        if (!z.naechster(s)) break;
        std::string_view xFeld, yFeld;
        if (!a.mitTexten) text.clear();
        const size_t anfang = xyText.size();
        double x = 0, y = 0;
        bool paar = s.felder.size() >= noetig && feldInhalt(s.felder[a.xSpalte], xFeld) &&
                    feldInhalt(s.felder[a.ySpalte], yFeld) &&
                    zahlLesen(xFeld, d.dezimal, xyText, x, true);
        if (paar) {
            const size_t xEnde = xyText.size();
            paar = zahlLesen(yFeld, d.dezimal, xyText, y, true);
            if (paar) {
                p.x.anhaengen(x);
                p.y.anhaengen(y);
                if (a.mitTexten) {
                    p.enden.push_back(xEnde);
                    p.enden.push_back(p.texte.size());
                }
                unsicherheit(s, a.dySpalte, "Δy", p.dy);
                unsicherheit(s, a.dxSpalte, "Δx", p.dx);
            }
        }
        if (!paar) {
            xyText.resize(anfang);
            if (p.uebersprungen++ == 0) {
                p.ersteUebersprungeneZeile = s.zeile;
                p.ersteUebersprungene = zitat(z.text(s));
            }
        }
    }
}

// Where the second half of the file begins: after the first line feed from
// the middle of what remains to read on; 0 where the file is small, its
// line ends are not single bytes, or no line feed lies near the middle.
std::uint64_t mitteFinden(const TextDatei& d) {
    if (!d.quelle || d.kodierung == Kodierung::Utf16Le || d.kodierung == Kodierung::Utf16Be)
        return 0;
    const std::uint64_t groesse = d.quelle->groesse();
    if (groesse - std::min(groesse, d.quelleWeiter) < teilbarAbBloecken * d.block) return 0;
    const std::uint64_t mitte = d.quelleWeiter + (groesse - d.quelleWeiter) / 2;
    std::string bytes(std::size_t(64) << 10, '\0');
    bytes.resize(d.quelle->lesen(mitte, bytes.data(), bytes.size()));
    const size_t lf = bytes.find('\n');
    if (lf == std::string::npos || mitte + lf + 1 >= groesse) return 0;
    return mitte + lf + 1;
}

// The second half's pairs after the first's, its lines counted on from
// line `zeile`, where it begins.
void anfuegen(TextPaare& p, TextPaare&& zweite, size_t zeile) {
    nebeneinander([&] { p.y.anhaengen(zweite.y); }, [&] { p.x.anhaengen(zweite.x); });
    if (zweite.uebersprungen && !p.uebersprungen) {
        p.ersteUebersprungeneZeile = zweite.ersteUebersprungeneZeile + zeile - 1;
        p.ersteUebersprungene = std::move(zweite.ersteUebersprungene);
    }
    p.uebersprungen += zweite.uebersprungen;
}

// What a pair's columns give, with or without their texts.
TextPaare paareLesen(const TextDatei& d, size_t xSpalte, size_t ySpalte,
                     const std::function<void(size_t, size_t)>& fortschritt, size_t dySpalte,
                     size_t dxSpalte, bool mitTexten) {
    if (xSpalte >= d.spalten() || ySpalte >= d.spalten() ||
        (dySpalte != keineSpalte && dySpalte >= d.spalten()) ||
        (dxSpalte != keineSpalte && dxSpalte >= d.spalten()))
        throw std::out_of_range("textPaare: Spalte außerhalb der Datei");
    const Auftrag a(d, xSpalte, ySpalte, dySpalte, dxSpalte, mitTexten);
    TextPaare p;
    // Room for a few more rows than estimated: room never written takes no memory.
    platzSchaffen(p, a, d.zeilenSchaetzung + d.zeilenSchaetzung / 8 + 16);
    std::uint64_t mitte = a.schnell ? mitteFinden(d) : 0;
    TextStrom z(d, d.datenAnfang, d.datenZeile, mitte ? mitte : d.umfang());
    if (mitte) {
        // The first half goes to the middle and the second on from there,
        // each on a core; the first half ends at the middle, as the second
        // assumes, unless a quoted field runs across it: then the first
        // reads on to the end alone.
        TextPaare zweite;
        platzSchaffen(zweite, a, d.zeilenSchaetzung / 2 + d.zeilenSchaetzung / 8 + 16);
        TextStrom z2(d, mitte);
        std::exception_ptr fehler2;
        std::atomic<bool> halt = false;
        const size_t von = z.stand();
        nebeneinander(
            [&] {
                try {
                    zeilenLesen(z2, zweite, a, {}, &halt);
                } catch (...) {
                    fehler2 = std::current_exception();
                }
            },
            [&] {
                try {
                    // Both halves read at about the same pace.
                    zeilenLesen(z, p, a, [&](size_t stand) {
                        if (fortschritt)
                            fortschritt(std::min(von + 2 * (stand - von), d.umfang()), d.umfang());
                    });
                } catch (...) {
                    halt = true;
                    throw;
                }
            });
        if (z.amEnde()) {
            if (fehler2) std::rethrow_exception(fehler2);
            anfuegen(p, std::move(zweite), z.zeile());
        } else {
            zweite = {};
            z.endeSetzen(d.umfang());
            mitte = 0;
        }
    }
    if (!mitte)
        zeilenLesen(z, p, a, [&](size_t stand) {
            if (fortschritt) fortschritt(stand, d.umfang());
        });
    // A file changed under the reader gives pairs of neither state.
    if (d.quelle) d.quelle->unveraendertPruefen();
    if (p.x.empty()) throw Datenfehler("Die gewählten Spalten enthalten kein Zahlenpaar");
    return p;
}

} // namespace

std::shared_ptr<Bytequelle> dateiQuelle(const std::string& pfad) {
    std::uint64_t groesse = 0;
    const int fd = leseDateiOeffnen(pfad, groesse);
    if (fd < 0) return nullptr;
    struct stat stand;
    if (::fstat(fd, &stand) != 0) {
        const int fehler = errno;
        ::close(fd);
        errno = fehler;
        return nullptr;
    }
    return std::make_shared<DateiQuelle>(fd, stand, pfad);
}

std::shared_ptr<Bytequelle> speicherQuelle(std::string bytes) {
    return std::make_shared<SpeicherQuelle>(std::move(bytes));
}

TextDatei textDateiLesen(std::string_view bytes) {
    TextDatei d;
    d.text = alsUtf8(bytes, d.kodierung);
    strukturLesen(d);
    return d;
}

TextDatei textDateiLesen(std::shared_ptr<Bytequelle> quelle, size_t block) {
    TextDatei d;
    d.quelle = std::move(quelle);
    d.block = std::max<size_t>(block, 4); // a whole character at least
    Bytequelle& q = *d.quelle;
    char anfang[3] = {};
    d.kodierung = kodierungVonBom(std::string_view(anfang, q.lesen(0, anfang, sizeof anfang)));
    const size_t bom = bomLaenge(d.kodierung);
    if ((d.kodierung == Kodierung::Utf8 || d.kodierung == Kodierung::Utf8MitBom) &&
        !ganzUtf8(q, bom, d.block))
        d.kodierung = Kodierung::Windows1252;
    // A start of twice the length where the records that tell the
    // structure go on beyond it.
    std::string bytes;
    for (size_t laenge = d.block;; laenge *= 2) {
        const size_t wunsch = static_cast<size_t>(std::min<std::uint64_t>(
            laenge, q.groesse() - std::min<std::uint64_t>(bom, q.groesse())));
        bytes.resize(wunsch);
        const size_t n = q.lesen(bom, bytes.data(), wunsch);
        const bool schluss = n < wunsch || bom + n >= q.groesse();
        d.text.clear();
        d.quelleWeiter =
            bom + utf8Anhaengen(std::string_view(bytes.data(), n), d.kodierung, schluss, d.text);
        if (schluss) d.quelleWeiter = std::max<std::uint64_t>(d.quelleWeiter, q.groesse());
        if (strukturLesen(d)) return d;
    }
}

TextPaare textPaare(const TextDatei& d, size_t xSpalte, size_t ySpalte,
                    const std::function<void(size_t, size_t)>& fortschritt, size_t dySpalte,
                    size_t dxSpalte) {
    return paareLesen(d, xSpalte, ySpalte, fortschritt, dySpalte, dxSpalte, true);
}

TextPaare textWerte(const TextDatei& d, size_t xSpalte, size_t ySpalte,
                    const std::function<void(size_t, size_t)>& fortschritt, size_t dySpalte,
                    size_t dxSpalte) {
    return paareLesen(d, xSpalte, ySpalte, fortschritt, dySpalte, dxSpalte, false);
}

std::string spaltenMangel(const TextDatei& d, size_t spalte) {
    const std::string nummer = "Spalte " + std::to_string(spalte + 1);
    if (spalte >= d.spalten())
        return nummer + " gibt es nicht: die Datei hat " + std::to_string(d.spalten()) + " Spalten";
    if (d.numerisch[spalte]) return {};
    const std::string name = spalte < d.namen.size() && !d.namen[spalte].empty()
                                 ? nummer + " („" + zitat(d.namen[spalte], 40) + "“)"
                                 : nummer;
    // Clock times and dates look like numbers to a user, not to the import.
    static const std::regex uhrzeit(R"(.*\b\d{1,2}:\d{2}(:\d{2}([.,]\d+)?)?\b.*)");
    static const std::regex datum(R"(.*\b\d{1,4}[-./]\d{1,2}[-./]\d{1,4}\b.*)");
    for (const auto& zeile : d.vorschau) {
        if (spalte >= zeile.size() || zeile[spalte].size() > 64) continue;
        if (std::regex_match(zeile[spalte], datum))
            return name + " enthält Datumsangaben, keine Zahlen";
        if (std::regex_match(zeile[spalte], uhrzeit))
            return name + " enthält Uhrzeiten, keine Zahlen";
    }
    return name + " enthält keine Zahlen";
}
