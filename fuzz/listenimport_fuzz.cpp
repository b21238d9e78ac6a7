// SPDX-License-Identifier: GPL-3.0-or-later
// The list reader on any bytes: it ends, writes only into the two columns
// from row 1 on, each block's rows one after another, and only numbers.

#include "fuzzhilfe.h"
#include "kern/basis/fehler.h"
#include "kern/dateien/listenimport.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, size_t groesse) {
    const std::string_view bytes(reinterpret_cast<const char*>(daten), groesse);
    size_t abgelehnt = 0, zeilen[2] = {0, 0};
    int letzteSpalte = 0;
    try {
        listenImport(
            bytes, [&] { ++abgelehnt; },
            [&](int spalte, size_t zeile, double wert) {
                PRUEFE(spalte == 0 || spalte == 1);
                PRUEFE(spalte >= letzteSpalte);
                letzteSpalte = spalte;
                PRUEFE(zeile == zeilen[spalte] + 1);
                zeilen[spalte] = zeile;
                PRUEFE(std::isfinite(wert));
            });
    } catch (const Fehler&) {
        // a conversion error or an overflow ends the import
    }
    PRUEFE(abgelehnt <= groesse);
    PRUEFE(zeilen[0] + zeilen[1] <= groesse);
    return 0;
}
