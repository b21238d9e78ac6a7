// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modal interactions of the windows: the questions and file dialogs of
// the commands, the program's own dialogs, the font and colour dialogs.

#include "sitzung/rueckfragen.h"

#include <QColor>
#include <QFont>

class QPrinter;
class QWidget;

class FensterRueckfragen : public Rueckfragen {
public:
    // Runs a modal dialog of the program until it is closed.
    virtual void zeigeModal(QDialog& dialog) = 0;
    // The font dialog, opening with `start`; nothing when cancelled.
    virtual std::optional<QFont> schriftWaehlen(const QFont& start) = 0;
    // The colour dialog, opening with `start`; nothing when cancelled.
    virtual std::optional<QColor> farbeWaehlen(const QColor& start) = 0;
    // The print dialog for `drucker`; false when cancelled.
    virtual bool druckerWaehlen(QPrinter& drucker) = 0;
};

// The real Qt dialogs, owned by `eltern`.
class QtRueckfragen : public FensterRueckfragen {
public:
    explicit QtRueckfragen(QWidget* eltern = nullptr) : m_eltern(eltern) {}
    void setzeEltern(QWidget* eltern) { m_eltern = eltern; }

    void meldung(Symbol symbol, const QString& titel, const QString& text) override;
    bool frageJaNein(const QString& titel, const QString& text) override;
    Antwort frageJaNeinAbbrechen(const QString& titel, const QString& text) override;
    void zeigeModal(QDialog& dialog) override;
    std::optional<QString> dateiWaehlen(DateiDialogZustand& zustand, bool speichern) override;
    bool spaltenWaehlen(const TextDatei& datei, size_t& x, size_t& y) override;
    bool spaltenMitUnsicherheiten(const TextDatei& datei, size_t& x, size_t& y, size_t& dy,
                                  size_t& dx) override;
    std::optional<QFont> schriftWaehlen(const QFont& start) override;
    std::optional<QColor> farbeWaehlen(const QColor& start) override;
    bool druckerWaehlen(QPrinter& drucker) override;

    // The next file dialog is answered with this name without being shown:
    // a file named when the program starts is opened by the menu command.
    std::optional<QString> naechsteDatei;

private:
    QWidget* m_eltern;
};
