// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every modal interaction of the program goes through these interfaces, so
// that tests can answer the questions and dialogs themselves. `Rueckfragen`
// is what the commands of the session need (messages, questions, the file
// dialogs); `FensterRueckfragen` adds the dialogs only windows open.

#include <QString>
#include <exception>
#include <optional>
#include <utility>

struct TextDatei;
class QColor;
class QDialog;
class QFont;

// The remembered state of one file dialog between uses.
struct DateiDialogZustand {
    QString anfangsordner;
    QString dateiname;    // full name chosen at the previous use
    QString filter;       // "Text|*.EXT", or several such pairs: "Text|*.EXT|Text 2|*.EXT"
    int filterNummer = 0; // the pair offered first, and the one chosen
    QString standardEndung;
    QString titel;
};

class Rueckfragen {
public:
    // Hinweis: a note on what a command did, not a failure.
    enum class Symbol { Keins, Hinweis, Warnung, Stopp };
    virtual ~Rueckfragen() = default;
    // A message box with a single OK button.
    virtual void meldung(Symbol symbol, const QString& titel, const QString& text) = 0;
    // A question with a warning icon, Yes and No, No as the default; true for Yes.
    virtual bool frageJaNein(const QString& titel, const QString& text) = 0;
    enum class Antwort { Ja, Nein, Abbrechen };
    // A question with Yes, No and Cancel, Yes as the default. A front end
    // that cannot ask (the command line) answers Cancel: nothing happens.
    virtual Antwort frageJaNeinAbbrechen(const QString& titel, const QString& text) {
        (void)titel;
        (void)text;
        return Antwort::Abbrechen;
    }
    // A file dialog; returns the chosen full file name, or nothing when cancelled.
    virtual std::optional<QString> dateiWaehlen(DateiDialogZustand& zustand, bool speichern) = 0;
    // The x and y column of a text file with more than two columns of
    // numbers; `x` and `y` come preselected. False when cancelled.
    virtual bool spaltenWaehlen(const TextDatei& datei, size_t& x, size_t& y) = 0;
    // As spaltenWaehlen, with the columns of the uncertainties Δy and Δx
    // besides (keineSpalte: none, as they come preselected).
    virtual bool spaltenMitUnsicherheiten(const TextDatei& datei, size_t& x, size_t& y, size_t& dy,
                                          size_t& dx) {
        (void)dy;
        (void)dx;
        return spaltenWaehlen(datei, x, y);
    }
    // True where the columns are given beforehand (the command line's
    // --spalten): spaltenWaehlen is then asked for every text file.
    virtual bool spaltenVorgegeben() const { return false; }
};

// The common error report: a stop icon, OK, the caption "Kurvalo" and the
// error's text with a full stop appended where it lacks one.
void fehlerBerichtZeigen(Rueckfragen& rueckfragen, const std::exception& fehler);

// Runs a command and shows the common error report for what it throws; the
// program goes on afterwards. False when the command ended in an error.
template <class F> bool mitFehlerbericht(Rueckfragen& rueckfragen, F&& befehl) {
    try {
        std::forward<F>(befehl)();
        return true;
    } catch (const std::exception& fehler) {
        fehlerBerichtZeigen(rueckfragen, fehler);
        return false;
    }
}
