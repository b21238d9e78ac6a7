#pragma once
// A test double for the program's modal interactions: answers come from a
// script, every interaction is recorded, and an unexpected one is noted so
// the test fails instead of hanging on a dialog.

#include "app/fensterrueckfragen.h"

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
    QStringList fragen;                                      // "title|text" of every question
    std::deque<bool> antworten;                              // answers to questions, in order
    std::deque<std::function<void(QDialog&)>> dialogSkripte; // run instead of exec()
    std::deque<std::optional<QString>> dateien;              // answers to file dialogs
    std::vector<DateiDialogZustand> dateiDialoge;            // state as each was shown
    std::deque<std::optional<QFont>> schriften;
    std::deque<std::optional<QColor>> farben;
    std::vector<QColor> farbStarts;
    std::deque<std::function<bool(QPrinter&)>> druckDialoge; // set up the printer, or cancel
    QStringList unerwartet;

    void meldung(Symbol symbol, const QString& titel, const QString& text) override;
    bool frageJaNein(const QString& titel, const QString& text) override;
    void zeigeModal(QDialog& dialog) override;
    std::optional<QString> dateiWaehlen(DateiDialogZustand& zustand, bool speichern) override;
    std::optional<QFont> schriftWaehlen(const QFont& start) override;
    std::optional<QColor> farbeWaehlen(const QColor& start) override;
    bool druckerWaehlen(QPrinter& drucker) override;
};
