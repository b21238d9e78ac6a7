// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between numbers and the texts the user sees. The decimal
// separator is always the point, whatever the locale.

#include <string>
#include <string_view>

// General format with at most `precision` (2..18) significant digits.
std::string ZahlAllgemein(long double value, int precision);
std::string ZahlAllgemein(double value, int precision);

// Fixed format with exactly `kommastellen` (0..18) decimals and at most
// `precision` (2..18) significant digits.
std::string ZahlFest(long double value, int precision, int kommastellen);
std::string ZahlFest(double value, int precision, int kommastellen);

// ZahlFest by the 18-digit expansion alone, without the shortcut for
// ordinary values; for checking that shortcut.
std::string ZahlFestExakt(double value, int precision, int kommastellen);

// Strict conversion; throws Datenfehler("'<text>' ist kein gültiger Gleitkommawert").
long double TextZahl(std::string_view text);

// TextZahl read straight to the nearest double, rounded once (rounding the
// extended result again would miss the nearest double now and then). Throws
// TextZahl's error for an invalid text and the overflow error for a number
// beyond the double range.
double TextZahlDouble(std::string_view text);

// Lenient conversion. `pos` is 0 when the whole text is valid, else the
// 1-based position of the first bad character. `wert` is the nearest double
// (±infinity when the text lies beyond the double range) and only meaningful
// when `pos` is 0.
struct TextWertErgebnis {
    double wert;
    int pos;
};
TextWertErgebnis TextWert(std::string_view text);

std::string GanzzahlText(long long value);
