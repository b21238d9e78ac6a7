// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measurement set as delimited text for spreadsheets: a header line
// of the axis captions in quotes, then one line per pair, every value as the
// shortest text that reads back to it. Given uncertainties follow as columns
// "Δy" (and "Δx"), empty for a pair without one.

#include "kern/basis/zustand.h"

#include <string>

enum class CsvDialekt { SemikolonDezimalkomma, KommaDezimalpunkt };

// The names the save dialog offers, in the order of CsvDialekt; the first
// is what spreadsheets in German open directly.
inline constexpr const char* csvDialektNamen[] = {"CSV (Semikolon, Dezimalkomma)",
                                                  "CSV (Komma, Dezimalpunkt)"};

// The file's bytes: UTF-8 (with byte-order mark when a caption needs more
// than ASCII, so spreadsheets read it as UTF-8), lines ending in CR LF.
// The header is left out when a caption reads as a number, as it would
// then come back as a pair. Throws Fehler for a value that is no number.
std::string csvText(const TMessWerte& m, const std::string& xName, const std::string& yName,
                    CsvDialekt dialekt);

// Writes csvText to `pfad` through a temporary file that replaces it only
// when complete. Throws Fehler with a message for the user; an existing
// file then stays as it was.
void csvSpeichern(const std::string& pfad, const TMessWerte& m, const std::string& xName,
                  const std::string& yName, CsvDialekt dialekt);
