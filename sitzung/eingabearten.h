// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of input file the program opens, one row each: the open dialog,
// the session's commands that read the file, and the names the window, the
// command line and its help give the kind. A new kind joins with one row.

#include "sitzung/sitzung.h"

#include <string>
#include <vector>

struct Eingabeart {
    // Lower case, without the point; the first is the dialog's default.
    std::vector<std::string> endungen;
    // What such files hold, for the message about a file that cannot be
    // opened: "Messwerte (*.mew)".
    const char* name;
    // The open dialog: its filter, title and the settings key of its folder.
    const char* filter;
    const char* titel;
    const char* ordner;
    // The command with the open dialog, and the same for a given file
    // (dropped on the window or named on the command line).
    Uebernahme (Sitzung::*befehl)();
    Uebernahme (Sitzung::*befehlAus)(const std::string& pfad);
    // The text of the main window's menu item that runs `befehl`.
    const char* menueText;
    // For the command line's help: what the window does with the file
    // ("geladen", "importiert"), and the label before the extensions.
    const char* wie;
    const char* hilfe;
};

const std::vector<Eingabeart>& eingabearten();
// The kind of `pfad` by its extension (any case), or nothing.
const Eingabeart* eingabeart(const std::string& pfad);
// The row of the command with the open dialog.
const Eingabeart& eingabeartVon(Uebernahme (Sitzung::*befehl)());

// Every extension with its point, in the table's order: ".mew", ".cat" …
std::vector<std::string> eingabeEndungen();
// "a, b und c": the German enumeration with `und` (or "oder") before the last.
std::string aufzaehlung(const std::vector<std::string>& teile, const std::string& und);
