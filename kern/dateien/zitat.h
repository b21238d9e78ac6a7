// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How messages quote what came from outside (a row of a file, a caption, a
// name): short, on one line, and without characters that a terminal or a
// message box would act on.

#include <cstdint>
#include <string>
#include <string_view>

// At most `hoechstens` characters of `eingabe`, then "…". Control
// characters other than the tab are shown as escapes ("\n", "\x1B",
// "\u0085"), and so are bytes that are not UTF-8.
std::string zitat(std::string_view eingabe, size_t hoechstens = 80);

// "3,2 GB": a size as a user reads it, in the largest unit below it.
std::string groesseText(std::uint64_t bytes);

// "Nicht genug Arbeitsspeicher …" for a file of `groesse` bytes.
std::string speicherMangel(std::string_view datei, std::uintmax_t groesse);
