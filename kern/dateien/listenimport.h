// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calculator list file: a type line "Data Type:LT", then blocks of
// value lines between "%Data Record" and "%End". The first block after the
// accepted type line holds the x list, the next one the y list.

#include <functional>
#include <string>
#include <string_view>

// Reads the lines of a list file: a line ends at CR, CR LF or LF; Ctrl-Z
// (code 26) or the physical end ends the file. Reading past the end gives
// empty lines.
class ListenLeser {
public:
    explicit ListenLeser(std::string_view bytes) : m_bytes(bytes) {}
    bool amEnde() const { return m_pos >= m_bytes.size() || m_bytes[m_pos] == 26; }
    std::string_view zeile();

private:
    std::string_view m_bytes;
    size_t m_pos = 0;
};

// The value text of a value line: everything after its last space.
std::string_view wertText(std::string_view zeile);

// The number of a value text: a number, or a mantissa, "\EE" and an
// exponent of at most three characters. Throws the conversion error of the
// failing part, or the overflow error for a value beyond the double range.
double listenWert(std::string_view text);

// Runs the import over the file's bytes. `abgelehnt` is called for every
// rejected type line before the accepted one; `schreibe(spalte, zeile,
// wert)` for every value, in file order. Errors are thrown after the values
// before them have been written.
void listenImport(std::string_view bytes, const std::function<void()>& abgelehnt,
                  const std::function<void(int, size_t, double)>& schreibe);
