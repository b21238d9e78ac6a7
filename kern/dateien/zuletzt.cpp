// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/zuletzt.h"

#include "kern/basis/fehler.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/einstellungen.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr const char* abschnitt = "zuletzt";
constexpr const char* schluessel = "dateien";

void schreiben(const std::string& einstellungsDatei, const std::vector<std::string>& dateien) {
    einstellungSpeichern(
        einstellungsDatei, abschnitt, schluessel,
        nlohmann::json(dateien).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
}

} // namespace

std::vector<std::string> zuletztLesen(const std::string& einstellungsDatei) {
    const std::optional<std::string> wert =
        iniWert(einstellungenLesen(einstellungsDatei), abschnitt, schluessel);
    if (!wert) return {};
    // With exceptions off, malformed text gives a discarded value, which is no array and so ends
    // as an empty list.
    const nlohmann::json liste = nlohmann::json::parse(*wert, nullptr, false);
    std::vector<std::string> dateien;
    if (!liste.is_array()) return dateien;
    for (const auto& d : liste)
        if (d.is_string() && dateien.size() < zuletztAnzahl)
            dateien.push_back(d.get<std::string>());
    return dateien;
}

void zuletztMerken(const std::string& einstellungsDatei, const std::string& datei) {
    std::vector<std::string> dateien = zuletztLesen(einstellungsDatei);
    // Erasing before inserting moves a known name to the front without a duplicate: A, B, C with C
    // becomes C, A, B, and a full list loses no other entry.
    std::erase(dateien, datei);
    dateien.insert(dateien.begin(), datei);
    if (dateien.size() > zuletztAnzahl) dateien.resize(zuletztAnzahl);
    schreiben(einstellungsDatei, dateien);
}

void zuletztVergessen(const std::string& einstellungsDatei, const std::string& datei) {
    std::vector<std::string> dateien = zuletztLesen(einstellungsDatei);
    // The erase count decides whether to write, so an unknown name leaves the settings file
    // untouched.
    if (std::erase(dateien, datei)) schreiben(einstellungsDatei, dateien);
}
