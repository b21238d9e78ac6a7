// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file on any bytes: the five keys are read, one is written;
// the written value reads back, writing again changes only that value, and
// every line of the old file stays, in order, but the replaced one.

#include "fuzzhilfe.h"
#include "kern/dateien/einstellungen.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::string_view> zeilen(std::string_view t) {
    std::vector<std::string_view> z;
    size_t i = 0;
    while (i < t.size()) {
        size_t nl = t.find('\n', i);
        if (nl == std::string_view::npos) nl = t.size();
        std::string_view zeile = t.substr(i, nl - i);
        if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
        z.push_back(zeile);
        i = nl + 1;
    }
    return z;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, size_t groesse) {
    if (groesse == 0) return 0;
    static const char* schluessel[] = {"daten_schreiben", "daten_lesen", "casio", "jpg", "bmp"};
    const char* s = schluessel[daten[0] % 5];
    const std::string_view alt(reinterpret_cast<const char*>(daten) + 1, groesse - 1);
    for (const char* k : schluessel) (void)iniWert(alt, "verzeichnisse", k);
    const std::string_view wert1 = "/ordner/eins/", wert2 = "/zwei/";
    if (alt.find(wert1) != std::string_view::npos || alt.find(wert2) != std::string_view::npos)
        return 0;

    const std::string neu = iniMitWert(alt, "verzeichnisse", s, wert1);
    PRUEFE(iniWert(neu, "verzeichnisse", s) == std::string(wert1));
    std::string erwartet = neu;
    erwartet.replace(erwartet.find(wert1), wert1.size(), wert2);
    PRUEFE(iniMitWert(neu, "verzeichnisse", s, wert2) == erwartet);

    // Every old line is still there, in order, but at most one.
    const auto a = zeilen(alt), n = zeilen(neu);
    size_t j = 0, fehlend = 0;
    for (std::string_view zeile : a) {
        while (j < n.size() && n[j] != zeile) ++j;
        if (j == n.size()) {
            ++fehlend;
            j = 0;
            continue;
        }
        ++j;
    }
    PRUEFE(fehlend <= 1);
    PRUEFE(neu.size() <= alt.size() + 64);
    return 0;
}
