// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between the working state's plain font and colour values and Qt's.

#include "kern/basis/zustand.h"

#include <QColor>
#include <QFont>

inline QColor alsQColor(Farbe f) {
    return QColor(rotAnteil(f), gruenAnteil(f), blauAnteil(f));
}
inline Farbe alsFarbe(const QColor& c) {
    return rgb(c.red(), c.green(), c.blue());
}

inline QFont alsQFont(const SchriftInfo& s) {
    QFont f(QString::fromStdString(s.name));
    f.setPointSize(s.punkte);
    f.setBold(s.fett);
    f.setItalic(s.kursiv);
    f.setUnderline(s.unterstrichen);
    f.setStrikeOut(s.durchgestrichen);
    return f;
}

inline SchriftInfo alsSchriftInfo(const QFont& f, Farbe farbe = 0) {
    SchriftInfo s;
    s.name = f.family().toStdString();
    s.punkte = f.pointSize();
    s.fett = f.bold();
    s.kursiv = f.italic();
    s.unterstrichen = f.underline();
    s.durchgestrichen = f.strikeOut();
    s.farbe = farbe;
    return s;
}
