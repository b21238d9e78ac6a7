// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last opened and saved files, newest first, for the menu "Zuletzt
// geöffnet": one key of the settings file holding the names as a JSON list,
// so that any character of a file name survives.

#include <string>
#include <vector>

constexpr size_t zuletztAnzahl = 5;

// The list in the settings file at `einstellungsDatei`; empty when the file,
// the key or a readable list is missing.
std::vector<std::string> zuletztLesen(const std::string& einstellungsDatei);

// Puts `datei` first (once) and keeps the newest zuletztAnzahl. Throws the
// settings file's Fehler.
void zuletztMerken(const std::string& einstellungsDatei, const std::string& datei);

// Takes `datei` off the list.
void zuletztVergessen(const std::string& einstellungsDatei, const std::string& datei);
