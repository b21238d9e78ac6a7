#pragma once
// The measurement file: a headerless sequence of 16-byte records, each two
// little-endian IEEE 754 doubles (x, y) with their exact bit patterns.

#include "base/zustand.h"

#include <string>
#include <vector>

// The file's bytes for the pairs of the set (as many as X has).
std::string messdateiBytes(const TMessWerte& m);

// Saves the set under `pfad`. An existing file is first kept as backup
// beside it (extension ".BAK", replacing an older backup); the new data go
// to a temporary file that is renamed into place only when complete. For a
// symbolic link, its target is the file kept and replaced. A file that
// would be its own backup (named "x.BAK") is not saved over.
// Throws Fehler with a message for the user; the old file then stays.
void messdateiSpeichern(const std::string& pfad, const TMessWerte& m);

// The backup name of a file name without folder: its extension replaced by ".BAK".
std::string sicherungsName(const std::string& name);

struct MessdateiInhalt {
    std::vector<double> x, y;
    size_t restBytes = 0; // bytes of an incomplete last record
};

// Reads the pairs of a file, opened for reading only. Throws Fehler
// "Fehler bei Bereichsprüfung" when the file cannot be opened.
MessdateiInhalt messdateiLesen(const std::string& pfad);
MessdateiInhalt messdateiAusBytes(std::string_view bytes);

// The table text of a loaded or imported value: ZahlFest(value, 8, decimals)
// when that reads back as the same double, else the shortest text that does.
std::string tabellenText(double wert, int kommastellen);
