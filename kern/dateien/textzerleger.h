// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splits delimited text into records and fields as RFC 4180 describes them:
// a field that begins with a quote runs to the closing quote, with doubled
// quotes standing for one and separators and line breaks inside it. Lines
// end at LF, CR LF or CR. Lines whose first non-blank character is # or %
// are comments; they, empty lines and records of empty fields only are
// passed over. A record longer than `zeilenGrenze` bytes is returned without
// fields, marked too long; a quote not closed within that bound is an
// ordinary character. Reading stays linear in the length of the text.
//
// The text may also come in pieces: given only the start of it, the
// Zerleger returns the records that lie wholly inside and then tells that
// it needs more, from the start of the line it stopped at.

#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t zeilenGrenze = size_t(1) << 20;

// A field as it stands in the text, without the blanks around it. A quoted
// field keeps its quotes here; `rest` marks text after its closing quote,
// which a well-formed file never has.
struct Feld {
    std::string_view roh;
    bool gequotet = false;
    bool rest = false;
};

// The field's text: quotes removed and doubled quotes read as one.
std::string feldText(const Feld& f);

// The field's content without its quotes, blanks around it removed; false
// for a quoted field that holds quotes itself or text after its closing
// quote, which is never a number.
bool feldInhalt(const Feld& f, std::string_view& inhalt);

struct Datensatz {
    std::vector<Feld> felder;
    size_t zeile = 0;            // line of its first character, counted from 1
    size_t anfang = 0, ende = 0; // its text, without the line end
    bool zuLang = false;         // longer than zeilenGrenze: no fields
};

class Zerleger {
public:
    // `trenner` is ',', ';', '\t', or ' ' for runs of blanks and tabs.
    // Reading starts at `pos`, which begins line number `zeile`. Without
    // `ganz`, `text` is only the start of the text.
    Zerleger(std::string_view text, char trenner, size_t pos = 0, size_t zeile = 1,
             bool ganz = true);

    // The next record; false at the end of the text, or where the start
    // given ends before the next record does (mehr()).
    bool naechster(Datensatz& d);
    // The last naechster() stopped for want of text: position() and zeile()
    // are where the line it could not finish begins.
    bool mehr() const { return m_mehr; }
    size_t position() const { return m_pos; }
    size_t zeile() const { return m_zeile; }
    std::string_view text() const { return m_text; }
    bool ganz() const { return m_ganz; }
    // The caller read the line at position() itself, up to `ende` past its
    // line end: a line without quotes that is neither empty nor a comment.
    void zeileUebernehmen(size_t ende) {
        m_pos = ende;
        ++m_zeile;
    }

private:
    bool istTrenner(char c) const {
        return m_trenner == ' ' ? c == ' ' || c == '\t' : c == m_trenner;
    }
    bool istRand(char c) const { return c == ' ' || (c == '\t' && m_trenner != '\t'); }
    // Past the line end at m_pos (CR LF counts as one), counting the line.
    void zeilenende();
    // The position after the quote closing the field that opens at `i`, or
    // 0 when there is none before `grenze`; line ends inside are counted in
    // `zeilen`.
    size_t schlussAnfuehrung(size_t i, size_t grenze, size_t& zeilen);
    // The first run of an odd number of quotes at or after `p`, which is not
    // inside a run: its end, or 0 when there is none.
    size_t ungeraderLauf(size_t p);
    // False, leaving m_pos and m_zeile, where the record runs past the text given.
    bool leseDatensatz(Datensatz& d);
    // Whether the line end at `i` ends a line: false where the text given
    // ends right after a CR that an LF may follow.
    bool zeilenendeSicher(size_t i) const {
        return m_ganz || i >= m_text.size() || m_text[i] != '\r' || i + 1 < m_text.size();
    }

    std::string_view m_text;
    char m_trenner;
    bool m_ganz;
    bool m_mehr = false;
    bool m_unsicher = false;   // a closing quote may lie beyond the text given
    bool m_feldEnde[256] = {}; // the characters that end an unquoted field
    size_t m_pos;
    size_t m_zeile;
    // The last search for an odd run: from m_laufVon, the run found starts
    // at m_laufAnfang and ends at m_laufEnde. Every run between is even, so
    // a later search from there gives the same run without reading again.
    size_t m_laufVon = 1, m_laufAnfang = 0, m_laufEnde = 0;
};
