// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A setting with a few named values: each value one row with its name in
// files and on the command line, an older spelling still read, and its text
// in the dialog.

#include <optional>
#include <span>
#include <string>
#include <string_view>

template <class E> struct Wahl {
    E wert;
    const char* name;
    const char* anzeige;
    const char* alt = nullptr; // how older settings files or options spelled it
};

// The value of a name or of an older spelling.
template <class E>
std::optional<E> wahlNach(std::span<const Wahl<E>> wahlen, std::string_view name) {
    for (const Wahl<E>& w : wahlen)
        if (name == w.name || (w.alt && name == w.alt)) return w.wert;
    return {};
}
template <class E> const Wahl<E>& wahlVon(std::span<const Wahl<E>> wahlen, E wert) {
    for (const Wahl<E>& w : wahlen)
        if (w.wert == wert) return w;
    return wahlen.front();
}
// The names joined for a message, an older spelling beside its name:
// "kreis, kreis_gefuellt (auch punkt), quadrat, dreieck oder kreuz".
template <class E> std::string wahlNamen(std::span<const Wahl<E>> wahlen) {
    std::string text;
    for (size_t i = 0; i < wahlen.size(); ++i) {
        text += (i == 0                   ? ""
                 : i + 1 == wahlen.size() ? " oder "
                                          : ", ") +
                std::string(wahlen[i].name);
        if (wahlen[i].alt) text += " (auch " + std::string(wahlen[i].alt) + ")";
    }
    return text;
}
