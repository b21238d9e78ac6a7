// SPDX-License-Identifier: GPL-3.0-or-later
// The text import alone, as the import command reads a file: its structure,
// then the first two columns of numbers as values; or, to compare, the
// measurement file (.mew) of the same pairs. Prints the time and the peak
// memory of the whole process.
//
//   textimport_lauf DATEI.csv|DATEI.mew

#include "kern/dateien/messdatei.h"
#include "kern/dateien/textimport.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: %s DATEI.csv|DATEI.mew\n", argv[0]);
        return 2;
    }
    const std::string pfad = argv[1];
    const auto anfang = std::chrono::steady_clock::now();
    size_t paare = 0;
    try {
        if (pfad.ends_with(".mew")) {
            paare = messdateiLesen(pfad).x.size();
        } else {
            const auto quelle = dateiQuelle(pfad);
            if (!quelle) {
                std::perror(argv[1]);
                return 1;
            }
            const TextDatei d = textDateiLesen(quelle);
            const std::vector<size_t> z = d.zahlenSpalten();
            paare = textWerte(d, z[0], z[1]).anzahl();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - anfang)
            .count();
    rusage nutzung{};
    getrusage(RUSAGE_SELF, &nutzung);
    std::printf("%-16s %9zu\n", "Paare", paare);
    std::printf("%-16s %9.1f ms\n", "Zeit", ms);
    std::printf("%-16s %9.1f MB\n", "Spitzenspeicher", nutzung.ru_maxrss / 1024.0);
    return 0;
}
