// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/textzerleger.h"

#include <cstring>

namespace {

// Cuts delimited text into records in one forward pass. The record reader passes over comments and
// empty lines, then splits a record field by field, asking the quote search where a quoted field
// closes. Fields are views into the caller's text, so that text must outlive them; they are
// decoded only on request. Position and line number end up past finished lines only, so with just
// the start of a text the caller can resume at the unfinished line.
bool blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string feldText(const Feld& f) {
    if (!f.gequotet) return std::string(f.roh);
    std::string t;
    t.reserve(f.roh.size());
    // Starts behind the opening quote: "a""b" gives a"b.
    size_t i = 1;
    while (i < f.roh.size()) {
        const char c = f.roh[i];
        if (c != '"') {
            t.push_back(c);
            ++i;
        } else if (i + 1 < f.roh.size() && f.roh[i + 1] == '"') {
            t.push_back('"');
            i += 2;
        } else {
            // What follows the closing quote is kept as it stands.
            t.append(f.roh.substr(i + 1));
            break;
        }
    }
    return t;
}

bool feldInhalt(const Feld& f, std::string_view& inhalt) {
    std::string_view t = f.roh;
    if (f.gequotet) {
        if (f.rest) return false;
        // Quoted with nothing after the closing quote means both quotes are present, so the size
        // is at least 2 and the subtraction cannot wrap.
        t = t.substr(1, t.size() - 2);
        if (t.find('"') != std::string_view::npos) return false;
        while (!t.empty() && blank(t.front())) t.remove_prefix(1);
        while (!t.empty() && blank(t.back())) t.remove_suffix(1);
    }
    inhalt = t;
    return true;
}

Zerleger::Zerleger(std::string_view text, char trenner, size_t pos, size_t zeile, bool ganz)
    : m_text(text), m_trenner(trenner), m_ganz(ganz), m_pos(pos), m_zeile(zeile) {
    // Every other character stays false. With ';' as separator the comma does too, so 1,5 remains
    // one field.
    for (const char c : {'\n', '\r', ' ', '\t', ',', ';'})
        m_feldEnde[static_cast<unsigned char>(c)] = c == '\n' || c == '\r' || istTrenner(c);
}

void Zerleger::zeilenende() {
    if (m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n') ++m_pos;
    ++m_pos;
    ++m_zeile;
}

size_t Zerleger::ungeraderLauf(size_t p) {
    const char* t = m_text.data();
    const size_t n = m_text.size();
    // The initial values 1 and 0 match no position. A failed search stores the text's end as the
    // run's start, so later opening quotes get 0 without another scan.
    if (m_laufVon <= p && p <= m_laufAnfang) return m_laufEnde;
    m_laufVon = p;
    for (;;) {
        const void* q = p < n ? std::memchr(t + p, '"', n - p) : nullptr;
        if (!q) {
            m_laufAnfang = n;
            m_laufEnde = 0;
            return 0;
        }
        const size_t anfang = static_cast<size_t>(static_cast<const char*>(q) - t);
        p = anfang;
        while (p < n && t[p] == '"') ++p;
        if ((p - anfang) % 2) {
            m_laufAnfang = anfang;
            m_laufEnde = p;
            return p;
        }
    }
}

size_t Zerleger::schlussAnfuehrung(size_t i, size_t grenze, size_t& zeilen) {
    const char* t = m_text.data();
    const size_t n = m_text.size();
    zeilen = 0;
    // Doubled quotes stand for one: the field closes at the end of the
    // first run of an odd number of quotes after the opening one.
    size_t p = i + 1;
    while (p < n && t[p] == '"') ++p;
    // An odd run right behind the opening quote closes the field at once: "" is empty. In """a"
    // that run has two quotes, one literal quote, and the search goes on to the quote after a.
    const size_t schluss = (p - i - 1) % 2 ? p : ungeraderLauf(p);
    // A run of quotes that reaches the end of a start may go on; beyond the
    // bound, no quote closes the field anyway.
    if (!m_ganz && (!schluss || schluss == n) && n <= grenze) m_unsicher = true;
    if (!schluss || schluss > grenze) return 0;
    // A CR before an LF is left to the LF, so the pair counts once.
    for (size_t k = i + 1; k < schluss; ++k)
        if (t[k] == '\n' || (t[k] == '\r' && !(k + 1 < n && t[k + 1] == '\n'))) ++zeilen;
    return schluss;
}

bool Zerleger::leseDatensatz(Datensatz& d) {
    const char* t = m_text.data();
    const size_t n = m_text.size();
    const size_t zeileVorher = m_zeile;
    m_unsicher = false;
    d.felder.clear();
    d.zeile = m_zeile;
    d.anfang = m_pos;
    d.zuLang = false;
    const size_t grenze = m_pos + zeilenGrenze;
    size_t i = m_pos;
    for (;;) {
        while (i < n && (m_trenner == ' ' ? blank(t[i]) : istRand(t[i]))) ++i;
        const size_t anfang = i;
        bool gequotet = false;
        if (i < n && t[i] == '"') {
            // A quote without a closing one is an ordinary character.
            size_t zeilen = 0;
            const size_t schluss = schlussAnfuehrung(i, grenze, zeilen);
            if (schluss) {
                gequotet = true;
                i = schluss;
                m_zeile += zeilen;
            }
        }
        const size_t schluss = i;
        while (i < n && !m_feldEnde[static_cast<unsigned char>(t[i])]) ++i;
        size_t ende = i;
        while (ende > anfang && istRand(t[ende - 1])) --ende;
        d.felder.push_back(
            {std::string_view(t + anfang, ende - anfang), gequotet, gequotet && ende > schluss});
        bool weiter = false;
        if (m_trenner == ' ') {
            while (i < n && blank(t[i])) ++i;
        } else if (i < n && istTrenner(t[i])) {
            ++i;
            weiter = true;
        }
        // Checked after each field, so an overlong line cannot pile up fields without bound.
        if (i > grenze) {
            // Too long for a row of measurements: passed over without
            // keeping its fields.
            d.zuLang = true;
            d.felder.clear();
            while (i < n && t[i] != '\n' && t[i] != '\r') ++i;
            break;
        }
        // After a separator another field follows even at the line end: 1;2; has three fields, the
        // last one empty. Trailing blanks with the blank separator add none.
        if (!weiter && (i >= n || t[i] == '\n' || t[i] == '\r')) break;
    }
    d.ende = i;
    // Line breaks inside quoted fields were already counted, so the line number is put back; the
    // position has not moved yet.
    if (!m_ganz && (i >= n || m_unsicher || !zeilenendeSicher(i))) {
        m_zeile = zeileVorher;
        return false;
    }
    m_pos = i;
    if (i < n) zeilenende();
    return true;
}

bool Zerleger::naechster(Datensatz& d) {
    const size_t n = m_text.size();
    m_mehr = false;
    while (m_pos < n) {
        // Looks ahead with a local index, so the position stays at the line's start if the line
        // proves unfinished.
        size_t i = m_pos;
        while (i < n && blank(m_text[i])) ++i;
        if (i < n && (m_text[i] == '#' || m_text[i] == '%'))
            while (i < n && m_text[i] != '\n' && m_text[i] != '\r') ++i;
        if (i >= n || m_text[i] == '\n' || m_text[i] == '\r') {
            // A comment or an empty line, passed over once its end is known.
            if ((i >= n && !m_ganz) || !zeilenendeSicher(i)) break;
            m_pos = i;
            if (i < n) zeilenende();
            continue;
        }
        if (!leseDatensatz(d)) break;
        // Must come before the field check: without fields the record would be passed over as
        // empty and the caller could not count it.
        if (d.zuLang) return true;
        for (const Feld& f : d.felder)
            if (!f.roh.empty() && f.roh != "\"\"") return true;
    }
    // Set even when the start given ends exactly behind a finished line, since more records may
    // follow.
    m_mehr = !m_ganz;
    return false;
}
