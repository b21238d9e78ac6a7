// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encoding of a text file from a measuring app, a spreadsheet or a
// logger: UTF-8 with or without byte-order mark, UTF-16 with byte-order mark
// (a spreadsheet's "Unicode text"), else Windows-1252.

#include <string>
#include <string_view>

enum class Kodierung { Utf8, Utf8MitBom, Windows1252, Utf16Le, Utf16Be };

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
bool gueltigesUtf8(std::string_view bytes);

// The file's text in UTF-8 without the byte-order mark. Bytes that are not
// well-formed UTF-8 are read as Windows-1252, so the result is always
// well-formed UTF-8; `kodierung` tells which was found. Control characters
// other than tab and the line ends (NUL and the like from serial loggers)
// become blanks; a broken UTF-16 code unit becomes U+FFFD.
std::string alsUtf8(std::string_view bytes, Kodierung& kodierung);

// The same for a file read a block at a time. The encoding found from the
// first bytes (a byte-order mark) and from all of them (well-formed UTF-8);
// `bomLaenge` is the length of its byte-order mark.
Kodierung kodierungVonBom(std::string_view anfang);
size_t bomLaenge(Kodierung kodierung);
// The length of the longest start of `bytes` that does not end inside a
// UTF-8 sequence begun (for checking UTF-8 a block at a time).
size_t ganzeSequenzen(std::string_view bytes);
// Appends to `aus` the text of the longest start of `bytes` (without the
// byte-order mark) that ends on a whole character, or of all of them with
// `schluss`, read in `kodierung` as alsUtf8 reads them; returns the bytes
// read. With UTF-8, `bytes` are well-formed.
size_t utf8Anhaengen(std::string_view bytes, Kodierung kodierung, bool schluss, std::string& aus);
