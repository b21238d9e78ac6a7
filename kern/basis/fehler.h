// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors the user sees in the common error report.

#include "kern/dateien/zitat.h"

#include <cmath>
#include <stdexcept>
#include <string>

// Any error that ends a command and is shown to the user with its text.
// The program throws one of the three kinds below, side by side: a parser
// catches the kind it handles and lets the others pass without rethrowing.
struct Fehler : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The data do not allow the command: a text that should be a number is
// none, a file holds no pairs, a fit cannot be described from its pairs.
struct Datenfehler : Fehler {
    static Datenfehler keineZahl(const std::string& text) {
        return Datenfehler("'" + zitat(text) + "' ist kein gültiger Gleitkommawert");
    }
    using Fehler::Fehler;
};

// A file, the settings file or the clipboard could not be used. The texts
// of the file steps are built in one place (kern/dateien/dateien.h).
struct Dateifehler : Fehler {
    static Dateifehler keineZwischenablage() {
        return Dateifehler("Zwischenablage kann nicht geöffnet werden");
    }
    static Dateifehler keinDrucker() { return Dateifehler("Drucker kann nicht geöffnet werden"); }
    using Fehler::Fehler;
};

// The three floating-point faults. They are found by explicit checks where
// they can occur, never by hardware traps.
struct Gleitkommafehler : Fehler {
    enum class Art { Ungueltig, DivisionDurchNull, Ueberlauf };
    explicit Gleitkommafehler(Art a) : Fehler(text(a)), art(a) {}
    static const char* text(Art a) {
        switch (a) {
        case Art::Ungueltig:
            return "Ungültige Gleitkommaoperation";
        case Art::DivisionDurchNull:
            return "Gleitkommadivision durch Null";
        case Art::Ueberlauf:
            return "Gleitkommaüberlauf";
        }
        return "";
    }
    Art art;
};

// Rounds an extended-precision result to double as a store does: NaN is an
// invalid operation, anything beyond the double range an overflow.
inline double alsDouble(long double v) {
    if (std::isnan(v)) throw Gleitkommafehler(Gleitkommafehler::Art::Ungueltig);
    const double d = static_cast<double>(v);
    if (std::isinf(d)) throw Gleitkommafehler(Gleitkommafehler::Art::Ueberlauf);
    return d;
}

// a / b in extended precision; 0/0 is invalid, x/0 a division by zero.
inline long double teile(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) throw Gleitkommafehler(Gleitkommafehler::Art::Ungueltig);
    if (b == 0) {
        throw Gleitkommafehler(a == 0 ? Gleitkommafehler::Art::Ungueltig
                                      : Gleitkommafehler::Art::DivisionDurchNull);
    }
    const long double q = a / b;
    if (std::isinf(q)) throw Gleitkommafehler(Gleitkommafehler::Art::Ueberlauf);
    return q;
}

// The text of the common error report: a full stop is appended unless the
// text already ends in one or in a character that sorts below it.
inline std::string berichtText(const std::string& meldung) {
    if (!meldung.empty() && static_cast<unsigned char>(meldung.back()) <= '.') return meldung;
    return meldung + ".";
}
