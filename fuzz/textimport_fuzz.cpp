// SPDX-License-Identifier: GPL-3.0-or-later
// The text import on any bytes: it ends with its result or a message; every
// kept value reads back from its text to the same double, in the table and
// by the C library; the CSV export of the pairs imports back to the same
// doubles (and captions) in both dialects. The same bytes pasted into the
// table: refused with a message, or one or two columns of cells that the
// take-over reads as numbers. The same bytes also as UTF-16 with either
// byte order and, for some that begin with 'L', around a row longer than
// the bound (read whole and a block at a time alike); each field as a
// number with grouping points; the quoted texts of messages are short and
// hold no control characters. Read a few bytes at a time, the bytes give
// what they give read whole.

#include "fuzzhilfe.h"
#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/csvexport.h"
#include "kern/dateien/textimport.h"
#include "kern/dateien/textzerleger.h"
#include "kern/dateien/zitat.h"
#include "kern/tabelle/einfuegeblock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

namespace {

bool gleich(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

void pruefeText(std::string_view text, double wert) {
    PRUEFE(std::isfinite(wert));
    const TextWertErgebnis w = TextWert(text);
    PRUEFE(w.pos == 0 && gleich(w.wert, wert));
    const std::string t(text);
    PRUEFE(gleich(std::strtod(t.c_str(), nullptr), wert));
}

void pruefeExport(const TextPaare& p, const std::string& xName, const std::string& yName) {
    TMessWerte m;
    m.X = p.x.alle();
    m.Y = p.y.alle();
    for (const CsvDialekt dialekt :
         {CsvDialekt::SemikolonDezimalkomma, CsvDialekt::KommaDezimalpunkt}) {
        const std::string csv = csvText(m, xName, yName, dialekt);
        const TextDatei e = textDateiLesen(csv);
        const TextPaare q = textPaare(e, 0, 1);
        PRUEFE(q.uebersprungen == 0);
        PRUEFE(q.anzahl() == p.anzahl());
        for (size_t i = 0; i < q.anzahl(); ++i)
            PRUEFE(gleich(q.x[i], p.x[i]) && gleich(q.y[i], p.y[i]));
        // The captions come back too when a header was written for them:
        // the same pairs under captions that are numbers give no header.
        const bool kopf = csv.size() > csvText(m, "1", "1", dialekt).size();
        if (kopf && !(xName.empty() && yName.empty()))
            PRUEFE(e.namen == (std::vector<std::string>{xName, yName}));
    }
}

// A quote for a message: well-formed, at most 80 characters and "…", no
// control character but the tab.
void pruefeZitat(std::string_view eingabe) {
    const std::string z = zitat(eingabe);
    PRUEFE(gueltigesUtf8(z));
    for (const char c : z) PRUEFE(static_cast<unsigned char>(c) >= 0x20 || c == '\t');
    PRUEFE(z.find("\xC2\x85") == std::string::npos);
    PRUEFE(z.size() <= 6 * 80 + 3);
}

// Grouping points are left out of the text, which reads back to the value.
void pruefeGruppen(std::string_view bytes) {
    size_t anfang = 0;
    while (anfang < bytes.size()) {
        size_t ende = bytes.find_first_of(";\t\n", anfang);
        if (ende == std::string_view::npos) ende = bytes.size();
        const std::string_view feld = bytes.substr(anfang, ende - anfang);
        std::string text;
        double wert;
        if (feld.size() < 64 && zahlLesen(feld, ',', text, wert, true)) {
            PRUEFE(text.find(',') == std::string::npos);
            pruefeText(text, wert);
        }
        anfang = ende + 1;
    }
}

std::string alsUtf16(std::string_view bytes, bool le) {
    std::string u = le ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : bytes) {
        u.push_back(le ? c : '\0');
        u.push_back(le ? '\0' : c);
    }
    return u;
}

void pruefeDatei(std::string_view bytes);
void pruefeLangeZeile(const std::string& bytes);

} // namespace

void pruefeEinfuegen(std::string_view text) {
    EinfuegeBlock b;
    try {
        b = einfuegeBlock(text);
    } catch (const Datenfehler&) {
        return; // refused as a whole
    }
    PRUEFE(b.spalten >= 1 && b.spalten <= 4 && !b.zeilen.empty());
    for (const auto& zeile : b.zeilen) {
        PRUEFE(zeile.size() == b.spalten);
        for (size_t s = 0; s < zeile.size(); ++s) {
            // x and y are numbers; an uncertainty may be left empty.
            if (s >= 2 && zeile[s].empty()) continue;
            const TextWertErgebnis w = TextWert(zeile[s]);
            PRUEFE(w.pos == 0 && std::isfinite(w.wert));
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, size_t groesse) {
    const std::string_view bytes(reinterpret_cast<const char*>(daten), groesse);
    pruefeEinfuegen(bytes);
    pruefeZitat(bytes);
    pruefeGruppen(bytes);
    pruefeDatei(bytes);
    if (groesse < 4096) {
        pruefeDatei(alsUtf16(bytes, true));
        pruefeDatei(alsUtf16(bytes, false));
    }
    if (groesse > 1 && bytes[0] == 'L' && groesse % 8 == 0) {
        // The rest, a row just beyond the bound, the rest again: read a
        // block at a time, it gives what it gives read whole. A megabyte to
        // read each time, it is built for one in eight of the inputs that
        // ask for it, and not read all the other ways too: else it would
        // take most of the time, and far fewer inputs would be tried.
        std::string lang(bytes.substr(1));
        lang += "\n1,";
        lang.append(zeilenGrenze, bytes[1]);
        lang += "\n";
        lang += bytes.substr(1);
        pruefeLangeZeile(lang);
    }
    return 0;
}

namespace {

std::string meldung(const std::function<void()>& f) {
    try {
        f();
    } catch (const Fehler& e) {
        return e.what();
    }
    return {};
}

bool gleichePaare(const TextPaare& a, const TextPaare& b) {
    const auto gleicheReihe = [](const std::vector<double>& u, const std::vector<double>& v) {
        return u.size() == v.size() && std::equal(u.begin(), u.end(), v.begin(), gleich);
    };
    return gleicheReihe(a.x.alle(), b.x.alle()) && gleicheReihe(a.y.alle(), b.y.alle()) &&
           gleicheReihe(a.dy, b.dy) && a.uebersprungen == b.uebersprungen &&
           a.ersteUebersprungeneZeile == b.ersteUebersprungeneZeile &&
           a.ersteUebersprungene == b.ersteUebersprungene;
}

// The bytes read a block at a time: the same structure, pairs and messages.
void pruefeStueckweise(std::string_view bytes, const TextDatei* ganz, const std::string& fehler) {
    const size_t block = 4 + bytes.size() % 13;
    TextDatei d;
    PRUEFE(meldung([&] { d = textDateiLesen(speicherQuelle(std::string(bytes)), block); }) ==
           fehler);
    if (!ganz) return;
    PRUEFE(d.kodierung == ganz->kodierung && d.trenner == ganz->trenner &&
           d.dezimal == ganz->dezimal && d.namen == ganz->namen && d.numerisch == ganz->numerisch &&
           d.vorschau == ganz->vorschau && d.datenZeile == ganz->datenZeile);
    const std::vector<size_t> z = d.zahlenSpalten();
    // With a Δy column, and without one, where plain rows go the short way;
    // the columns in either order.
    const size_t dy = z.size() > 2 && bytes.size() % 2 ? z[2] : keineSpalte;
    const size_t xs = bytes.size() % 3 ? z[0] : z[1], ys = bytes.size() % 3 ? z[1] : z[0];
    TextPaare a, b, c;
    const std::string f = meldung([&] { a = textPaare(*ganz, xs, ys, {}, dy); });
    PRUEFE(meldung([&] { b = textWerte(d, xs, ys, {}, dy); }) == f);
    PRUEFE(gleichePaare(a, b) && b.texte.empty() && b.enden.empty());
    // The whole text at once, where numbers are read eight characters at a time.
    PRUEFE(meldung([&] { c = textWerte(*ganz, xs, ys, {}, dy); }) == f);
    PRUEFE(gleichePaare(a, c));
}

void pruefeLangeZeile(const std::string& bytes) {
    TextDatei ganz, stueckweise;
    const std::string f = meldung([&] { ganz = textDateiLesen(bytes); });
    PRUEFE(meldung([&] { stueckweise = textDateiLesen(speicherQuelle(bytes), 4096); }) == f);
    if (!f.empty()) return;
    PRUEFE(stueckweise.trenner == ganz.trenner && stueckweise.dezimal == ganz.dezimal &&
           stueckweise.numerisch == ganz.numerisch);
    const std::vector<size_t> z = ganz.zahlenSpalten();
    TextPaare a, b;
    const std::string g = meldung([&] { a = textWerte(ganz, z[0], z[1]); });
    PRUEFE(meldung([&] { b = textWerte(stueckweise, z[0], z[1]); }) == g);
    PRUEFE(gleichePaare(a, b));
}

void pruefeDatei(std::string_view bytes) {
    TextDatei d;
    try {
        d = textDateiLesen(bytes);
    } catch (const Fehler& e) {
        // Empty, not two columns of numbers, or an ambiguous point.
        pruefeStueckweise(bytes, nullptr, e.what());
        return;
    }
    pruefeStueckweise(bytes, &d, {});
    PRUEFE(gueltigesUtf8(d.text));
    PRUEFE(d.numerischeSpalten >= 2);
    PRUEFE(d.numerischeSpalten ==
           static_cast<size_t>(std::count(d.numerisch.begin(), d.numerisch.end(), true)));
    PRUEFE(d.namen.empty() || d.namen.size() == d.spalten());
    for (const std::string& n : d.namen) {
        PRUEFE(gueltigesUtf8(n));
        for (const char c : n) PRUEFE(static_cast<unsigned char>(c) >= 0x20);
    }
    for (const size_t s : {size_t(0), d.spalten() - 1, d.spalten()}) {
        const std::string mangel = spaltenMangel(d, s);
        PRUEFE(mangel.empty() == (s < d.spalten() && d.numerisch[s]));
    }
    PRUEFE(d.datenAnfang < d.text.size() && !d.vorschau.empty());
    const size_t zeilen = 1 + static_cast<size_t>(std::count(d.text.begin(), d.text.end(), '\n') +
                                                  std::count(d.text.begin(), d.text.end(), '\r'));

    const std::vector<size_t> z = d.zahlenSpalten();
    for (const auto& [xs, ys] : {std::pair(z[0], z[1]), std::pair(z.back(), z[0])}) {
        TextPaare p;
        try {
            p = textPaare(d, xs, ys);
        } catch (const Fehler&) {
            continue; // the two columns never hold numbers in the same row
        }
        PRUEFE(p.y.size() == p.anzahl() && p.enden.size() == 2 * p.anzahl());
        PRUEFE(p.anzahl() + p.uebersprungen <= zeilen);
        PRUEFE((p.uebersprungen == 0) == (p.ersteUebersprungeneZeile == 0));
        PRUEFE(p.ersteUebersprungeneZeile >= d.datenZeile || p.uebersprungen == 0);
        PRUEFE(p.ersteUebersprungeneZeile <= zeilen);
        PRUEFE(p.ersteUebersprungene == zitat(p.ersteUebersprungene, SIZE_MAX));
        for (size_t i = 0; i < p.anzahl(); ++i) {
            pruefeText(p.xText(i), p.x[i]);
            pruefeText(p.yText(i), p.y[i]);
        }
        const bool namen = !d.namen.empty();
        pruefeExport(p, namen ? d.namen[xs] : "x", namen ? d.namen[ys] : "y");
    }
}

} // namespace
