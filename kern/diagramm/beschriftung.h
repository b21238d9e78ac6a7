// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Axis captions are one line of printable text: a control character (a line
// break, an escape sequence, NUL) has no glyph, and XML, which SVG pictures
// are, forbids most of them outright, as it forbids U+FFFE, U+FFFF and
// surrogates.

#include <string>
#include <string_view>

// Whether the UTF-8 text holds a control character: C0 (below the blank),
// DEL or C1 (U+0080 to U+009F); or a character XML forbids: U+FFFE, U+FFFF,
// a surrogate (U+D800 to U+DFFF) encoded on its own.
bool hatSteuerzeichen(std::string_view text);

// Whether it holds one of the characters XML forbids that are no control
// characters: U+FFFE, U+FFFF or a surrogate.
bool hatXmlFremdes(std::string_view text);

// The text without these characters.
std::string ohneSteuerzeichen(std::string_view text);
