// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A step over millions of pairs (a take-over, a fit, a plot) that takes
// longer than half a second shows how far it is in a dialog with
// "Abbrechen". Stopping throws Datenfehler with `abbruchText`; the step's
// passes have changed nothing then, so everything stays as it was.

#include "kern/basis/fehler.h"
#include "kern/basis/fortschritt.h"

#include <QElapsedTimer>
#include <QProgressDialog>

// The progress dialog of one step. It opens only from the step's own
// reports, once the step has run for half a second, and steps aside while
// the step waits for the user (a Fortschrittspause): a message or question
// of the step is never covered, and nothing opens after the step or from the
// event loop of a message box, as QProgressDialog's own timer would.
class Schrittanzeige {
public:
    Schrittanzeige(QWidget* eltern, const QString& text, const QString& titel, const char* name);
    // Shows `prozent`, short of 100, which would close the dialog before the
    // step ends; opens the dialog when the step has taken long enough.
    void prozent(int prozent);
    void anteil(double anteil);
    // The step waits for the user (true) or goes on (false).
    void warten(bool wartet);
    bool abgebrochen() const { return m_dialog.wasCanceled(); }
    QProgressDialog& dialog() { return m_dialog; }

private:
    QProgressDialog m_dialog;
    QElapsedTimer m_uhr; // since the step began or last stopped waiting
    bool m_wartet = false;
};

template <class F>
decltype(auto) mitFortschritt(QWidget* eltern, const QString& text, const char* abbruchText,
                              F&& schritt) {
    // Named for its step, not for the program as a message box is.
    Schrittanzeige anzeige(eltern, text, QString(text).remove(" …"), "schrittFortschritt");
    const Fortschrittsanzeige melden(
        [&](double anteil) {
            anzeige.anteil(anteil);
            if (anzeige.abgebrochen()) throw Datenfehler(abbruchText);
        },
        [&](bool wartet) { anzeige.warten(wartet); });
    return schritt();
}
