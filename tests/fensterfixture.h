// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh main window over a fresh working state, with scripted dialogs.

#include "fenster/hauptfenster/programm.h"
#include "fenster/tabelle/wertetabelle.h"
#include "fensterteile.h"
#include "skriptrueckfragen.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

struct Fenster {
    QTemporaryDir ordner; // the settings file and the test's own files
    Arbeitszustand z;
    SkriptRueckfragen r;
    std::unique_ptr<Programm> p = std::make_unique<Programm>(z, r);
    Hauptfenster* f = &p->hauptfenster;
    Sitzung* s = &p->sitzung;
    FensterTeile t{*f};

    Fenster() { s->einstellungsDatei = pfad("kurvalo/tavek_conf.ini").toStdString(); }
    // A dialog or message box the test did not expect, or a scripted answer
    // or expected box that never came, fails the test that made the window.
    ~Fenster() {
        QStringList offen = r.unerwartet;
        if (!r.antworten.empty())
            offen << QString("%1 Antworten unbenutzt").arg(r.antworten.size());
        if (!r.dreiwegAntworten.empty())
            offen << QString("%1 Dreiwegantworten unbenutzt").arg(r.dreiwegAntworten.size());
        if (!r.erwarteteMeldungen.empty())
            offen << QString("%1 erwartete Meldungen nicht gezeigt, zuerst: %2")
                         .arg(r.erwarteteMeldungen.size())
                         .arg(r.erwarteteMeldungen.front());
        if (!r.dialogSkripte.empty())
            offen << QString("%1 Dialogskripte unbenutzt").arg(r.dialogSkripte.size());
        if (!r.dateien.empty()) offen << QString("%1 Dateinamen unbenutzt").arg(r.dateien.size());
        if (!r.schriften.empty())
            offen << QString("%1 Schriften unbenutzt").arg(r.schriften.size());
        if (!r.farben.empty()) offen << QString("%1 Farben unbenutzt").arg(r.farben.size());
        if (!r.spalten.empty())
            offen << QString("%1 Spaltenwahlen unbenutzt").arg(r.spalten.size());
        if (!r.druckDialoge.empty())
            offen << QString("%1 Druckdialoge unbenutzt").arg(r.druckDialoge.size());
        if (!offen.isEmpty() && !QTest::currentTestFailed())
            QTest::qFail(qPrintable("Unerwartete Rückfragen: " + offen.join("; ")), __FILE__,
                         __LINE__);
    }
    Fenster(const Fenster&) = delete;
    Fenster& operator=(const Fenster&) = delete;
    QString pfad(const QString& name) const { return ordner.filePath(name); }

    QString hinweis() const { return t.FussLeiste->text(); }
    QString hinweisText(Hinweis h) const { return QString::fromStdString(z.Hinweise[h]); }
    void zelle(int spalte, size_t zeile, const char* text) {
        t.GridDaten->modell()->setzeZelle(spalte, zeile, text);
    }
    QString text(int spalte, size_t zeile) const {
        const std::string s = t.GridDaten->modell()->text(spalte, zeile);
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    // Fills rows 1.. with the pairs, x in column 0 and y in column 1.
    void paare(std::initializer_list<std::pair<const char*, const char*>> p) {
        size_t zeile = 1;
        for (const auto& [x, y] : p) {
            zelle(0, zeile, x);
            zelle(1, zeile++, y);
        }
    }
};
