// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What may be typed into the value table: digits, "-", "E", "e", the point
// and the keys backspace, tab and return pass; "," becomes "." (the decimal
// point on a German keyboard); everything else is dropped (returned as 0).
constexpr char GridDatenKeyPress(char key) {
    switch (key) {
    case 8:
    case 9:
    case 13:
    case '-':
    case '.':
    case 'E':
    case 'e':
        return key;
    case ',':
        return '.';
    default:
        return (key >= '0' && key <= '9') ? key : '\0';
    }
}
