// SPDX-License-Identifier: GPL-3.0-or-later
#include "skriptrueckfragen.h"

#include <utility>

// Plays back prepared answers in place of modal windows. Questions, dialogs and choices each take
// the front entry of their own queue; when that queue is empty, the call adds a line to unerwartet
// and, if it returns a value, gives the cancelling one: false, Abbrechen or an empty optional.
// Message boxes are matched by text against erwarteteMeldungen instead, and a mismatch leaves the
// expected entry at the front, so a later box can still meet it.
void SkriptRueckfragen::meldung(Symbol symbol, const QString& titel, const QString& text) {
    meldungen.push_back({symbol, titel, text});
    if (!erwarteteMeldungen.empty() && text.contains(erwarteteMeldungen.front())) {
        erwarteteMeldungen.pop_front();
        return;
    }
    unerwartet << "Meldung: " + text +
                      (erwarteteMeldungen.empty() ? QString()
                                                  : " statt " + erwarteteMeldungen.front());
}

bool SkriptRueckfragen::frageJaNein(const QString& titel, const QString& text) {
    fragen << titel + "|" + text;
    if (antworten.empty()) {
        unerwartet << "Frage: " + text;
        return false;
    }
    const bool a = antworten.front();
    antworten.pop_front();
    return a;
}

Rueckfragen::Antwort SkriptRueckfragen::frageJaNeinAbbrechen(const QString& titel,
                                                             const QString& text) {
    fragen << titel + "|" + text;
    if (dreiwegAntworten.empty()) {
        unerwartet << "Frage: " + text;
        return Antwort::Abbrechen;
    }
    const Antwort a = dreiwegAntworten.front();
    dreiwegAntworten.pop_front();
    return a;
}

void SkriptRueckfragen::zeigeModal(QDialog& dialog) {
    if (dialogSkripte.empty()) {
        unerwartet << "Dialog: " + dialog.windowTitle();
        return;
    }
    // The script leaves the queue before it runs, so a script that leads to a further dialog finds
    // the next entry at the front and not itself.
    auto skript = std::move(dialogSkripte.front());
    dialogSkripte.pop_front();
    // Unlike exec(), show() returns at once, so the script can work on a visible dialog and tell
    // from isVisible() whether a click closed it.
    dialog.show();
    skript(dialog);
    if (dialog.isVisible()) dialog.close();
}

std::optional<QString> SkriptRueckfragen::dateiWaehlen(DateiDialogZustand& zustand, bool) {
    dateiDialoge.push_back(zustand);
    if (dateien.empty()) {
        unerwartet << "Dateidialog: " + zustand.titel;
        return {};
    }
    auto a = dateien.front();
    dateien.pop_front();
    // An entry without a value plays Cancel: dateiname stays as it was, but a pending filter
    // choice is still applied and used up.
    if (a) zustand.dateiname = *a;
    // The choice holds for one answered dialog: with filterWahl at 2, this one gets filterNummer 2
    // and the next keeps its own.
    if (filterWahl >= 0) zustand.filterNummer = std::exchange(filterWahl, -1);
    return a;
}

std::optional<QFont> SkriptRueckfragen::schriftWaehlen(const QFont&) {
    if (schriften.empty()) {
        unerwartet << "Schriftdialog";
        return {};
    }
    auto a = schriften.front();
    schriften.pop_front();
    return a;
}

std::optional<QColor> SkriptRueckfragen::farbeWaehlen(const QColor& start) {
    farbStarts.push_back(start);
    if (farben.empty()) {
        unerwartet << "Farbdialog";
        return {};
    }
    auto a = farben.front();
    farben.pop_front();
    return a;
}

bool SkriptRueckfragen::spaltenWaehlen(const TextDatei&, size_t& x, size_t& y) {
    spaltenVorwahl.push_back({x, y});
    if (spalten.empty()) {
        unerwartet << "Spaltenwahl";
        return false;
    }
    const auto a = spalten.front();
    spalten.pop_front();
    // A scripted Cancel leaves x and y untouched and, unlike an empty queue, adds nothing to
    // unerwartet.
    if (!a) return false;
    x = a->first;
    y = a->second;
    return true;
}

bool SkriptRueckfragen::druckerWaehlen(QPrinter& drucker) {
    if (druckDialoge.empty()) {
        unerwartet << "Druckdialog";
        return false;
    }
    auto skript = std::move(druckDialoge.front());
    druckDialoge.pop_front();
    return skript(drucker);
}
