// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/tabelle/ablesegenauigkeit.h"

#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/tabelle/uebernahme.h"

#include <cmath>
#include <string>

namespace {

std::string_view getrimmt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

const char* wasFehlt(bool prozent) {
    return prozent ? "Der Prozentsatz" : "Der Wert";
}

} // namespace

// Trimming comes first, so a text of blanks counts as empty and the messages quote the entry
// without its margins.
double ablesezahl(std::string_view text, bool prozent) {
    text = getrimmt(text);
    if (text.empty())
        throw Datenfehler(std::string("Bitte geben Sie ") +
                          (prozent ? "einen Prozentsatz" : "einen Wert") + " ein.");
    // German users type a decimal comma; the program's numbers take the point.
    std::string t(text);
    // Only the first comma is replaced: "1,5" becomes "1.5", while "1,2,3" becomes "1.2,3" and
    // keeps its second comma for `TextWert` to judge. The copy leaves `text` as typed for the
    // messages.
    if (const size_t komma = t.find(','); komma != std::string::npos) t[komma] = '.';
    const TextWertErgebnis e = TextWert(t);
    if (e.pos != 0) throw Datenfehler("„" + std::string(text) + "“ ist keine Zahl.");
    if (!std::isfinite(e.wert)) throw Datenfehler("„" + std::string(text) + "“ ist zu groß.");
    if (!(e.wert > 0))
        throw Datenfehler(std::string(wasFehlt(prozent)) + " muss größer als 0 sein.");
    return e.wert;
}

std::vector<AbleseWert> ablesewerte(const TabellenTexte& tabelle, const Ablesegenauigkeit& wahl) {
    // The choice is a plain struct that need not have come through `ablesezahl`, so its value is
    // tested again.
    if (!std::isfinite(wahl.wert) || !(wahl.wert > 0))
        throw Datenfehler(std::string(wasFehlt(wahl.prozent)) + " muss eine positive Zahl sein.");
    const bool dy = wahl.spalte == spalteDY;
    std::vector<AbleseWert> werte;
    // Row 0 is the header, so counting starts at 1 and includes the last row.
    for (size_t zeile = 1; zeile <= tabelle.letzteZeile(); ++zeile) {
        const std::optional<double> x = zellenZahl(tabelle, spalteX, zeile);
        const std::optional<double> y = zellenZahl(tabelle, spalteY, zeile);
        if (!x || !y) continue;
        if (!wahl.prozent) {
            werte.push_back({zeile, wahl.wert});
            continue;
        }
        const double betrag = std::abs(dy ? *y : *x);
        // 2 % of 250 is 250 * 2 / 100 = 5. With 50 % of 2E307 the product 1E309 overflows, and the
        // second form gives 2E307 * 0.5 = 1E307.
        double d = betrag * wahl.wert / 100;
        // A product beyond the range may still give a Δ within it.
        if (!std::isfinite(d)) d = betrag * (wahl.wert / 100);
        // A Δ that underflows to 0 is refused like an infinite one. The throw below drops the list
        // built so far, so the caller gets all rows or none.
        if (std::isfinite(d) && d > 0) {
            werte.push_back({zeile, d});
            continue;
        }
        const char* name = dy ? "y" : "x";
        const std::string delta = dy ? "Δy" : "Δx";
        const std::string ort = "Zeile " + std::to_string(zeile) + ": ";
        if (betrag == 0)
            throw Datenfehler(ort + name + " ist 0, der Prozentsatz gäbe " + delta +
                              " = 0; eine Unsicherheit muss größer als 0 sein. Geben Sie einen "
                              "festen Wert an.");
        throw Datenfehler(ort + "Der Prozentsatz von |" + name + "| gibt kein " + delta +
                          ", das größer als 0 und darstellbar ist.");
    }
    // Every pair has either added an entry or thrown, so an empty list means that no row held a
    // pair.
    if (werte.empty())
        throw Datenfehler("Die Tabelle enthält kein Wertepaar, dessen " +
                          std::string(dy ? "Δy" : "Δx") + " zu füllen wäre.");
    return werte;
}
