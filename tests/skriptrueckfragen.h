// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test double for the program's modal interactions: answers come from a
// script, every interaction is recorded, and an unexpected one is noted so
// the test fails instead of hanging on a dialog. A message box is expected
// only when the test said so before, with erwarteMeldung().

#include "fenster/hauptfenster/fensterrueckfragen.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>

struct SkriptRueckfragen : FensterRueckfragen {
    struct Meldung {
        Symbol symbol;
        QString titel;
        QString text;
    };
    std::vector<Meldung> meldungen;
    std::deque<QString> erwarteteMeldungen; // parts of the texts of the boxes to come, in order
    QStringList fragen;                     // "title|text" of every question
    std::deque<bool> antworten;             // answers to questions, in order
    std::deque<Antwort> dreiwegAntworten;   // answers to questions with Cancel, in order
    std::deque<std::function<void(QDialog&)>> dialogSkripte; // run instead of exec()
    std::deque<std::optional<QString>> dateien;              // answers to file dialogs
    int filterWahl = -1;                          // the filter the next file dialog chooses, if any
    std::vector<DateiDialogZustand> dateiDialoge; // state as each was shown
    std::deque<std::optional<QFont>> schriften;
    std::deque<std::optional<QColor>> farben;
    // Answers to the column choice: the x and y column, or nothing for Cancel.
    std::deque<std::optional<std::pair<size_t, size_t>>> spalten;
    std::vector<std::pair<size_t, size_t>> spaltenVorwahl; // as each choice was offered
    std::vector<QColor> farbStarts;
    std::deque<std::function<bool(QPrinter&)>> druckDialoge; // set up the printer, or cancel
    QStringList unerwartet;

    // The next box not yet expected is one whose text contains `teil`.
    void erwarteMeldung(const QString& teil) { erwarteteMeldungen.push_back(teil); }

    void meldung(Symbol symbol, const QString& titel, const QString& text) override;
    bool frageJaNein(const QString& titel, const QString& text) override;
    Antwort frageJaNeinAbbrechen(const QString& titel, const QString& text) override;
    void zeigeModal(QDialog& dialog) override;
    std::optional<QString> dateiWaehlen(DateiDialogZustand& zustand, bool speichern) override;
    bool spaltenWaehlen(const TextDatei& datei, size_t& x, size_t& y) override;
    std::optional<QFont> schriftWaehlen(const QFont& start) override;
    std::optional<QColor> farbeWaehlen(const QColor& start) override;
    bool druckerWaehlen(QPrinter& drucker) override;
};
