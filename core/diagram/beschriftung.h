#pragma once
// Axis captions are one line of printable text: a control character (a line
// break, an escape sequence, NUL) has no glyph, and XML, which SVG pictures
// are, forbids most of them outright.

#include <string>
#include <string_view>

// Whether the UTF-8 text holds a control character: C0 (below the blank),
// DEL or C1 (U+0080 to U+009F).
bool hatSteuerzeichen(std::string_view text);

// The text without its control characters.
std::string ohneSteuerzeichen(std::string_view text);
