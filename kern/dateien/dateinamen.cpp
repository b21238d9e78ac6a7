// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/dateinamen.h"

#include "kern/dateien/dateien.h"

#include <algorithm>
#include <cctype>

namespace {

// Finds extensions in the last part of a path only, so a point in a folder's name is not taken for
// one, and the folder itself is handed back unchanged.
bool gleichOhneGross(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

} // namespace

std::string mitEndung(std::string name, const std::string& endung) {
    // A point anywhere in the name counts here, so ".daten" and "mess." get nothing appended.
    if (nameVon(name).find('.') == std::string::npos) name += "." + endung;
    return name;
}

std::string vorgeschlagenerName(const std::string& vorher,
                                const std::vector<std::string>& endungen) {
    const std::string name = nameVon(vorher);
    if (name.empty() || endungen.empty()) return {};
    // A leading point starts a hidden name, not an extension.
    const size_t punkt = name.rfind('.');
    if (punkt == std::string::npos || punkt == 0) return vorher + "." + endungen.front();
    const std::string endung = name.substr(punkt + 1);
    for (const std::string& e : endungen)
        if (gleichOhneGross(endung, e)) return vorher;
    // Only the extension is cut and its point stays: with "csv" first, "a/mess.txt" becomes
    // "a/mess.csv".
    return vorher.substr(0, vorher.size() - endung.size()) + endungen.front();
}
