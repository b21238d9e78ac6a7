#pragma once
// A fresh main window over a fresh working state, with scripted dialogs.

#include "app/programm.h"
#include "skriptrueckfragen.h"
#include "table/wertetabelle.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

struct Fenster {
    QTemporaryDir ordner; // the settings file and the test's own files
    Arbeitszustand z;
    SkriptRueckfragen r;
    std::unique_ptr<Programm> p = std::make_unique<Programm>(z, r);
    TForm1* f = &p->Form1;

    Fenster() { f->einstellungsDatei = pfad("kurvalo/tavek_conf.ini").toStdString(); }
    QString pfad(const QString& name) const { return ordner.filePath(name); }

    QString hinweis() const { return f->FussLeiste->text(); }
    QString hinweisText(Hinweis h) const { return QString::fromStdString(z.Hinweise[h]); }
    void zelle(int spalte, size_t zeile, const char* text) {
        f->GridDaten->modell()->setzeZelle(spalte, zeile, text);
    }
    QString text(int spalte, size_t zeile) const {
        const std::string_view t = f->GridDaten->modell()->text(spalte, zeile);
        return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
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
