// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measurement file: a headerless sequence of 16-byte records, each two
// little-endian IEEE 754 doubles (x, y) with their exact bit patterns.

#include "kern/basis/zahlenspalte.h"
#include "kern/basis/zustand.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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
    Zahlenspalte x, y;
    size_t restBytes = 0; // bytes of an incomplete last record
};

// Decodes the records of a file's bytes, handed over in blocks of any size:
// the file is read a block at a time, so its bytes are never held twice.
class MessdateiLeser {
public:
    // Reserves room for a file of `bytes`; throws std::bad_alloc when there is none.
    explicit MessdateiLeser(std::uint64_t bytes = 0);
    void lies(std::string_view block);
    // The pairs read; the bytes of an incomplete last record only counted.
    MessdateiInhalt ende();

private:
    MessdateiInhalt m_inhalt;
    char m_satz[16];
    size_t m_satzLaenge = 0; // bytes of the record begun
};

// Reads the pairs of a file, opened for reading only. Throws Fehler
// "Fehler bei Bereichsprüfung" when the file cannot be opened.
// `fortschritt(gelesen, gesamt)` is told the bytes read after each block;
// what it throws ends the reading.
MessdateiInhalt
messdateiLesen(const std::string& pfad,
               const std::function<void(std::uint64_t, std::uint64_t)>& fortschritt = {});
