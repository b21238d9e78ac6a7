// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Importing delimited text as measuring apps, spreadsheets and data loggers
// write it. The encoding, the separator and the decimal mark are found from
// the content; comment lines and empty lines are passed over, and a header
// line before the first line with numbers names the columns.

#include "kern/basis/zahlenspalte.h"
#include "kern/dateien/textkodierung.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The bytes of a file, read a block at a time from any position, by two
// threads at once where a large file is read in halves.
class Bytequelle {
public:
    virtual ~Bytequelle() = default;
    // The size when opened: no byte beyond it is read.
    virtual std::uint64_t groesse() const = 0;
    // Up to `n` bytes from `ab` into `ziel`, fewer only at the end; throws
    // Dateifehler when the file cannot be read.
    virtual size_t lesen(std::uint64_t ab, char* ziel, size_t n) = 0;
    // Throws Dateifehler when the file is no longer as it was when opened
    // (another size or another time of change): what was read of it may
    // then mix two states of it, or be a part of it.
    virtual void unveraendertPruefen() const {}
};

// A regular file opened for reading, or null (with errno) when it cannot be.
std::shared_ptr<Bytequelle> dateiQuelle(const std::string& pfad);
// Bytes held in memory.
std::shared_ptr<Bytequelle> speicherQuelle(std::string bytes);

// The bytes read at a time from a Bytequelle.
inline constexpr size_t textBlock = size_t(1) << 20;

// What was found in a file: what the column choice shows, and the text to
// read the chosen columns from.
struct TextDatei {
    Kodierung kodierung = Kodierung::Utf8;
    char trenner = ',';             // ',', ';', '\t', or ' ' for runs of blanks
    char dezimal = '.';             // '.' or ','
    std::vector<std::string> namen; // one per column in UTF-8, or none without a header
    std::vector<bool> numerisch;    // per column: it holds numbers
    size_t numerischeSpalten = 0;   // at least 2
    std::vector<std::vector<std::string>> vorschau; // the first data rows' fields as written

    std::string text; // UTF-8 without byte-order mark: all of it, or its start (see quelle)
    size_t datenAnfang = 0, datenZeile = 1;
    size_t zeilenSchaetzung = 0; // data rows, estimated from the first ones

    // Read from a Bytequelle, `text` holds the start that told the
    // structure, and the rest is read from `quelle` a block at a time from
    // byte `quelleWeiter` on.
    std::shared_ptr<Bytequelle> quelle;
    std::uint64_t quelleWeiter = 0;
    size_t block = textBlock;
    bool ganz() const { return !quelle || quelleWeiter >= quelle->groesse(); }
    // What the progress counts to: the text's bytes, or those of the file.
    size_t umfang() const { return quelle ? quelle->groesse() : text.size(); }

    size_t spalten() const { return numerisch.size(); }
    // The indices of the numeric columns.
    std::vector<size_t> zahlenSpalten() const;
};

// Reads the structure of a file. Throws Fehler for an empty file, for a
// file without two columns of numbers, and for one separated by semicolons
// where a point may be a decimal point or group digits ("1.000") and no
// number tells which. A column holds numbers when they clearly outweigh its
// texts and fill a real share of the rows. A point is a decimal point unless
// the file follows the German spreadsheet convention (a decimal comma, or
// "1.000.000" between semicolons or tabs): then points between groups of
// three digits group them.
TextDatei textDateiLesen(std::string_view bytes);
// The same for the bytes of `quelle`, of which no more is held than the
// start that tells the structure (at least a `block`), or than the text of a
// line read whole. Throws what Bytequelle::lesen throws.
TextDatei textDateiLesen(std::shared_ptr<Bytequelle> quelle, size_t block = textBlock);

// A number as written in a field: optional sign, digits with at most one
// decimal mark `dezimal` and at least one digit, an optional exponent (E or
// e, optional sign, digits). On success its text with the mark as a point
// is appended to `text` and `wert` is the nearest double, read as the value
// table reads that text. A value beyond the double range is no number.
// With `gruppen` and the decimal comma, points between groups of three
// digits ("12.345,6", "1.000") group the digits and are left out of the text.
bool zahlLesen(std::string_view feld, char dezimal, std::string& text, double& wert,
               bool gruppen = false);

// A column not chosen.
inline constexpr size_t keineSpalte = static_cast<size_t>(-1);

// The pairs of two columns, with their texts for the value table.
struct TextPaare {
    Zahlenspalte x, y;
    // With Δ columns chosen: one per pair, NaN where the field is empty.
    std::vector<double> dy, dx;
    size_t anzahl() const { return x.size(); }
    std::string_view xText(size_t i) const { return text(2 * i); }
    std::string_view yText(size_t i) const { return text(2 * i + 1); }

    // Rows where a chosen value is empty or no number, and rows too long
    // for a row of measurements (zeilenGrenze).
    size_t uebersprungen = 0;
    size_t ersteUebersprungeneZeile = 0; // its line in the file, from 1; 0 if none
    std::string ersteUebersprungene;     // that row's text, quoted for a message (zitat)

    // The texts one after another; text k ends at enden[k].
    std::string texte;
    std::vector<size_t> enden;

private:
    std::string_view text(size_t k) const {
        const size_t a = k ? enden[k - 1] : 0;
        return std::string_view(texte).substr(a, enden[k] - a);
    }
};

// Reads column `xSpalte` as x and `ySpalte` as y from every data row. Each
// text is the value as written (a decimal comma made a point), which reads
// back to its value. `fortschritt(gelesen, gesamt)` is told the bytes read
// now and then. Throws Fehler when no row holds a pair, std::out_of_range
// for a column the file does not have.
// Columns `dySpalte` and `dxSpalte`, when chosen, give each pair's
// uncertainties; a field there that is not empty and no number throws
// Datenfehler naming its line.
TextPaare textPaare(const TextDatei& datei, size_t xSpalte, size_t ySpalte,
                    const std::function<void(size_t, size_t)>& fortschritt = {},
                    size_t dySpalte = keineSpalte, size_t dxSpalte = keineSpalte);
// The same pairs without their texts (texte and enden stay empty): the
// values alone, read a block at a time where the file is.
TextPaare textWerte(const TextDatei& datei, size_t xSpalte, size_t ySpalte,
                    const std::function<void(size_t, size_t)>& fortschritt = {},
                    size_t dySpalte = keineSpalte, size_t dxSpalte = keineSpalte);

// Why column `spalte` (from 0) cannot give values: it does not exist, holds
// clock times or dates, or no numbers; in German, naming the column. Empty
// when it holds numbers.
std::string spaltenMangel(const TextDatei& datei, size_t spalte);
