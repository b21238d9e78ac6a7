// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/csvexport.h"

#include "kern/basis/fehler.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/textimport.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// As the import sees a caption: blanks around it do not count.
bool liestSichAlsZahl(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    std::string t;
    double w;
    // Both decimal signs are tried whatever the dialect written, so "1,5" counts as a number in
    // either.
    return zahlLesen(name, '.', t, w) || zahlLesen(name, ',', t, w, true);
}

// Captions are always quoted: read with any separator, a header then
// stays text and does not look like a row of numbers.
void nameAnhaengen(std::string& aus, const std::string& name) {
    aus += '"';
    for (const char c : name) {
        // A quote inside the caption is doubled: a"b is written as "a""b".
        if (c == '"') aus += '"';
        aus += c;
    }
    aus += '"';
}

void wertAnhaengen(std::string& aus, double wert, char dezimal) {
    char puffer[32];
    // Without a format or precision, to_chars gives the shortest text that reads back exactly,
    // independent of the locale. A double needs at most 24 characters, so the buffer suffices.
    const auto r = std::to_chars(puffer, puffer + sizeof puffer, wert);
    if (dezimal != '.') std::replace(puffer, r.ptr, '.', dezimal);
    aus.append(puffer, r.ptr);
}

} // namespace

std::string csvText(const TMessWerte& m, const std::string& xName, const std::string& yName,
                    CsvDialekt dialekt) {
    const bool komma = dialekt == CsvDialekt::SemikolonDezimalkomma;
    const char trenner = komma ? ';' : ',';
    const char dezimal = komma ? ',' : '.';
    // The shorter series sets the number of rows, so neither index runs past its end.
    const size_t n = std::min(m.X.size(), m.Y.size());
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(m.X[i]) || !std::isfinite(m.Y[i]))
            throw Datenfehler(
                "Die Messwerte enthalten Werte, die keine Zahlen sind (NAN oder INF)");
    }
    // Uncertainties follow in the order of the table, Δy before Δx; a pair
    // without one leaves its field empty.
    const bool mitDX = !m.DX.empty();
    // Δx alone still brings an empty Δy column, so that Δx stays the fourth: a row then reads
    // 1,2,,0.1.
    const bool mitDY = mitDX || !m.DY.empty();
    std::string aus;
    // Room for the longest rows: two values of 24 characters, a separator and CR LF make 51, four
    // values with three separators 101.
    aus.reserve(16 + xName.size() + yName.size() + (mitDY ? 104 : 52) * n);
    const auto ascii = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
    };
    if (!liestSichAlsZahl(xName) && !liestSichAlsZahl(yName)) {
        // The heading Δy is itself outside ASCII, so uncertainties call for the mark even with
        // plain captions. Without a header the text holds only ASCII and needs none.
        if (!ascii(xName) || !ascii(yName) || mitDY) aus += "\xEF\xBB\xBF";
        nameAnhaengen(aus, xName);
        aus += trenner;
        nameAnhaengen(aus, yName);
        if (mitDY) aus += std::string(1, trenner) + "\"Δy\"";
        if (mitDX) aus += std::string(1, trenner) + "\"Δx\"";
        aus += "\r\n";
    }
    for (size_t i = 0; i < n; ++i) {
        wertAnhaengen(aus, m.X[i], dezimal);
        aus += trenner;
        wertAnhaengen(aus, m.Y[i], dezimal);
        const auto unsicherheit = [&](const std::vector<double>& d) {
            aus += trenner;
            // The separator is already written, so a NaN or a series that ends early leaves an
            // empty field and the columns stay aligned.
            if (i < d.size() && !std::isnan(d[i])) wertAnhaengen(aus, d[i], dezimal);
        };
        if (mitDY) unsicherheit(m.DY);
        if (mitDX) unsicherheit(m.DX);
        aus += "\r\n";
    }
    return aus;
}

void csvSpeichern(const std::string& pfad, const TMessWerte& m, const std::string& xName,
                  const std::string& yName, CsvDialekt dialekt) {
    // The text is complete before the target is touched: a value that is not finite throws here
    // and leaves an existing file alone.
    const std::string text = csvText(m, xName, yName, dialekt);
    try {
        dateiErsetzen(pfad, text);
    } catch (const SchrittFehler& f) {
        throw dateifehlerAus(pfad, f);
    }
}
