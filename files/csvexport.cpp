/*
 * Turns pairs of measured values into CSV text and puts that text on disk. The text is built
 * completely in memory: all pairs are checked first, then comes an optional header line, then one
 * line per pair. Only the finished text reaches dateiErsetzen, so a refused value leaves an
 * existing file as it was. The dialect sets separator and decimal sign together, which keeps the
 * two from being the same character.
 */
#include "files/csvexport.h"

#include "app/fehler.h"
#include "files/dateien.h"
#include "files/textimport.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Tries both decimal signs whatever the dialect, so "3.5" and "3,5" both count.
bool liestSichAlsZahl(const std::string& name) {
    std::string t;
    double w;
    return zahlLesen(name, '.', t, w) || zahlLesen(name, ',', t, w);
}

// Quoted when the caption holds the separator, a quote or a line break,
// and also when blanks at its ends, or a comment sign at its start, would
// otherwise be lost on reading.
void nameAnhaengen(std::string& aus, const std::string& name, char trenner) {
    const bool quoten =
        name.find_first_of(std::string{trenner, '"', '\r', '\n'}) != std::string::npos ||
        (!name.empty() && (name.front() == ' ' || name.front() == '\t' || name.back() == ' ' ||
                           name.back() == '\t' || name.front() == '#' || name.front() == '%'));
    if (!quoten) {
        aus += name;
        return;
    }
    aus += '"';
    for (const char c : name) {
        // A quote inside a quoted caption is doubled: a"b becomes "a""b".
        if (c == '"') aus += '"';
        aus += c;
    }
    aus += '"';
}

void wertAnhaengen(std::string& aus, double wert, char dezimal) {
    char puffer[32];
    // Without a precision, to_chars gives the shortest digits that read back as the same double,
    // at most 24 characters.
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
    // Surplus values of the longer column are dropped.
    const size_t n = std::min(m.X.size(), m.Y.size());
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(m.X[i]) || !std::isfinite(m.Y[i]))
            throw Fehler("Die Messwerte enthalten Werte, die keine Zahlen sind (NAN oder INF)");
    }
    std::string aus;
    aus.reserve(16 + xName.size() + yName.size() + 52 * n);
    const auto ascii = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return (c & 0x80) == 0; });
    };
    // One numeric caption drops the whole header, since that line could pass for data.
    if (!liestSichAlsZahl(xName) && !liestSichAlsZahl(yName)) {
        // The UTF-8 byte order mark is written only for captions beyond ASCII.
        if (!ascii(xName) || !ascii(yName)) aus += "\xEF\xBB\xBF";
        nameAnhaengen(aus, xName, trenner);
        aus += trenner;
        nameAnhaengen(aus, yName, trenner);
        aus += "\r\n";
    }
    for (size_t i = 0; i < n; ++i) {
        wertAnhaengen(aus, m.X[i], dezimal);
        aus += trenner;
        wertAnhaengen(aus, m.Y[i], dezimal);
        aus += "\r\n";
    }
    return aus;
}

void csvSpeichern(const std::string& pfad, const TMessWerte& m, const std::string& xName,
                  const std::string& yName, CsvDialekt dialekt) {
    const std::string text = csvText(m, xName, yName, dialekt);
    try {
        dateiErsetzen(pfad, text);
    } catch (const DateiFehler& f) {
        // A failed rename is also reported as "geschrieben".
        const char* was = f.schritt == DateiFehler::Schritt::Erstellen ? "erstellt" : "geschrieben";
        throw Fehler("Datei " + pfad + " kann nicht " + was + " werden (" +
                     fehlerGrund(f.fehlerNummer) + ")");
    }
}
