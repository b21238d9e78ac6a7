// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The regression tests' data files: "# key = value" lines and "x y" lines,
// read from the folder KURVALO_DATEN.

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <map>
#include <vector>

struct Datensatz {
    std::vector<double> x, y;
    std::map<QString, QString> werte;
};

// Appends the pair of an "x y" line.
inline void paarLesen(const QStringList& felder, std::vector<double>& x, std::vector<double>& y) {
    x.push_back(std::strtod(felder[0].toUtf8().constData(), nullptr));
    y.push_back(std::strtod(felder[1].toUtf8().constData(), nullptr));
}

inline Datensatz lies(const QString& name) {
    Datensatz d;
    QFile f(QString(KURVALO_DATEN) + "/" + name);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(name));
    for (const QByteArray& roh : f.readAll().split('\n')) {
        const QString zeile = QString::fromUtf8(roh).trimmed();
        if (zeile.startsWith('#')) {
            const qsizetype gleich = zeile.indexOf(" = ");
            if (gleich > 0) d.werte[zeile.mid(2, gleich - 2)] = zeile.mid(gleich + 3);
        } else if (!zeile.isEmpty()) {
            paarLesen(zeile.split(' ', Qt::SkipEmptyParts), d.x, d.y);
        }
    }
    return d;
}

// Compares printed texts with the exact ones; a text marked '~' lies at a
// rounding boundary and may be either neighbour. Empty when they agree.
inline QString vergleiche(const QString& was, const QStringList& texte, const QStringList& soll) {
    if (texte.size() != soll.size()) return was + ": Anzahl";
    for (qsizetype i = 0; i < soll.size(); ++i) {
        if (soll[i].startsWith('~')) continue;
        if (texte[i] != soll[i])
            return QString("%1 %2: %3 statt %4").arg(was).arg(i).arg(texte[i], soll[i]);
    }
    return {};
}
