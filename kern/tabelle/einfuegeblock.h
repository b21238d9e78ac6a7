// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A block of text pasted into the value table: one row per line, one to four
// columns (x, y, Δy, Δx) separated by tabs, semicolons or blanks, numbers with a decimal
// comma or point, read by the same rules as the text import.

#include <string>
#include <string_view>
#include <vector>

struct EinfuegeBlock {
    size_t spalten = 0;                           // 1 to 4
    std::vector<std::vector<std::string>> zeilen; // the cells' texts as written
    std::vector<std::vector<double>> werte;       // and their numbers, NaN for an empty Δ
    std::vector<std::string> namen; // one per column, of a first line that holds no number
};

// A first line whose cells are all no numbers is a header: its texts
// become `namen`, and it is not pasted. Throws Datenfehler naming the line and column of the first
// cell that is no number, or the first line with more than four columns; an empty block is an error
// too. Nothing of a bad block is used.
EinfuegeBlock einfuegeBlock(std::string_view text);
