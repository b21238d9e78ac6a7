#pragma once
// A step over millions of pairs (a take-over, a fit, a plot) that takes
// longer than half a second shows how far it is in a dialog with
// "Abbrechen". Stopping throws Datenfehler with `abbruchText`; the step's
// passes have changed nothing then, so everything stays as it was.

#include "base/fehler.h"
#include "base/fortschritt.h"

#include <QProgressDialog>
#include <algorithm>

// Shows a share (0..1) of a step in `dialog`, short of 100 %, which would
// close the dialog before the step ends.
inline void anteilZeigen(QProgressDialog& dialog, double anteil) {
    const int prozent = std::clamp(static_cast<int>(anteil * 100), 0, 99);
    if (prozent != dialog.value()) dialog.setValue(prozent);
}

template <class F>
decltype(auto) mitFortschritt(QWidget* eltern, const QString& text, const char* abbruchText,
                              F&& schritt) {
    QProgressDialog dialog(text, "Abbrechen", 0, 100, eltern);
    dialog.setObjectName("schrittFortschritt");
    // Named for its step, not for the program as a message box is.
    dialog.setWindowTitle(QString(text).remove(" …"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(500);
    dialog.setValue(0); // starts the clock that decides whether it shows
    const Fortschrittsanzeige anzeige([&](double anteil) {
        anteilZeigen(dialog, anteil);
        if (dialog.wasCanceled()) throw Datenfehler(abbruchText);
    });
    return schritt();
}
