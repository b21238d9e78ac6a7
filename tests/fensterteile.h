// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's controls, found by their object names, for tests that
// click them and read them as a user would.

#include "fenster/diagramm/bildflaeche.h"
#include "fenster/hauptfenster/hauptfenster.h"
#include "fenster/tabelle/wertetabelle.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

// Looks up the main window's controls by object name and hands them out as typed pointers, so a
// test can click or read them without searching again. FensterTeile calls fensterTeil once for
// each member while it is built, and a missing control ends the program there, so the pointers of
// a finished FensterTeile are not null. The window must therefore be fully set up first. The
// pointers own nothing and are valid only as long as the controls they point to.
template <class T> T* fensterTeil(QObject& fenster, const char* name) {
    // findChild searches the whole tree below the window, not just its direct children. Name and
    // type must both fit: a QLabel named "ButtonOK" would not be found as a QPushButton.
    T* teil = fenster.findChild<T*>(name);
    // qFatal ends the whole test program, so callers need no null check, and the output names the
    // control that is missing.
    if (!teil) qFatal("Das Fenster hat kein Element %s", name);
    return teil;
}

// Holds borrowed pointers, which the window's object tree keeps alive. An object of this type must
// be made after the window and not be used after it.
struct FensterTeile {
    // Members are initialised in the order of their declaration below, whatever the order here.
    // Both orders agree, so the first missing control in this list is the one reported.
    explicit FensterTeile(QObject& f)
        : GridDaten(fensterTeil<WerteTabelle>(f, "GridDaten")),
          ButtonOK(fensterTeil<QPushButton>(f, "ButtonOK")),
          LabelFunktion(fensterTeil<QLabel>(f, "LabelFunktion")),
          EditFunktion(fensterTeil<QLineEdit>(f, "EditFunktion")),
          LabelInfobox(fensterTeil<QLabel>(f, "LabelInfobox")),
          MemoReg(fensterTeil<QPlainTextEdit>(f, "MemoReg")),
          Bild(fensterTeil<BildFlaeche>(f, "Bild")),
          ButtonWerte(fensterTeil<QPushButton>(f, "ButtonWerte")),
          ButtonAusgleichskurve(fensterTeil<QPushButton>(f, "ButtonAusgleichskurve")),
          ButtonImageClear(fensterTeil<QPushButton>(f, "ButtonImageClear")),
          FussLeiste(fensterTeil<QLabel>(f, "FussLeiste")),
          MenueDatei(fensterTeil<QMenu>(f, "MenueDatei")),
          DatenSpeichern(fensterTeil<QAction>(f, "DatenSpeichern")),
          DatenLaden(fensterTeil<QAction>(f, "DatenLaden")),
          CasioImportieren(fensterTeil<QAction>(f, "CasioImportieren")),
          TextImportieren(fensterTeil<QAction>(f, "TextImportieren")),
          DatenExportieren(fensterTeil<QAction>(f, "DatenExportieren")),
          ProgrammBeenden(fensterTeil<QAction>(f, "ProgrammBeenden")),
          MenueTabelle(fensterTeil<QMenu>(f, "MenueTabelle")),
          AllesLoeschen(fensterTeil<QAction>(f, "AllesLoeschen")),
          Sortieren(fensterTeil<QAction>(f, "Sortieren")),
          Unsicherheiten(fensterTeil<QAction>(f, "Unsicherheiten")),
          Formatieren(fensterTeil<QAction>(f, "Formatieren")),
          Kopieren(fensterTeil<QAction>(f, "Kopieren")),
          Einfuegen(fensterTeil<QAction>(f, "Einfuegen")),
          MenueRegression(fensterTeil<QMenu>(f, "MenueRegression")),
          yaxb1(fensterTeil<QAction>(f, "yaxb1")), yax1(fensterTeil<QAction>(f, "yax1")),
          yaxb2(fensterTeil<QAction>(f, "yaxb2")), yabx1(fensterTeil<QAction>(f, "yabx1")),
          yablnx1(fensterTeil<QAction>(f, "yablnx1")),
          yax2bxc1(fensterTeil<QAction>(f, "yax2bxc1")),
          Details(fensterTeil<QAction>(f, "Details")),
          MenueBild(fensterTeil<QMenu>(f, "MenueBild")),
          AlsJpegSpeichern(fensterTeil<QAction>(f, "AlsJpegSpeichern")),
          AlsBmpSpeichern(fensterTeil<QAction>(f, "AlsBmpSpeichern")),
          InZwischenablageKopieren(fensterTeil<QAction>(f, "InZwischenablageKopieren")),
          AlsPngSpeichern(fensterTeil<QAction>(f, "AlsPngSpeichern")),
          AlsSvgSpeichern(fensterTeil<QAction>(f, "AlsSvgSpeichern")),
          AlsPdfSpeichern(fensterTeil<QAction>(f, "AlsPdfSpeichern")),
          Drucken(fensterTeil<QAction>(f, "Drucken")),
          MenueEinstellungen(fensterTeil<QMenu>(f, "MenueEinstellungen")),
          DiagrammEinstellen(fensterTeil<QAction>(f, "DiagrammEinstellen")),
          Kontextmenue(fensterTeil<QMenu>(f, "Kontextmenue")),
          ZeileLoeschen(fensterTeil<QAction>(f, "ZeileLoeschen")) {}

    // Each member bears the same name as the object it is looked up by. The lookup uses string
    // literals, so the compiler does not notice when a control is renamed in the window; the
    // lookup then fails at run time.
    WerteTabelle* GridDaten;
    QPushButton* ButtonOK;
    QLabel* LabelFunktion;
    QLineEdit* EditFunktion;
    QLabel* LabelInfobox;
    QPlainTextEdit* MemoReg;
    BildFlaeche* Bild;
    QPushButton* ButtonWerte;
    QPushButton* ButtonAusgleichskurve;
    QPushButton* ButtonImageClear;
    QLabel* FussLeiste;
    QMenu* MenueDatei;
    // Actions are held directly, so a test can trigger one without opening the menu that shows it.
    QAction* DatenSpeichern;
    QAction* DatenLaden;
    QAction* CasioImportieren;
    QAction* TextImportieren;
    QAction* DatenExportieren;
    QAction* ProgrammBeenden;
    QMenu* MenueTabelle;
    QAction* AllesLoeschen;
    QAction* Sortieren;
    QAction* Unsicherheiten;
    QAction* Formatieren;
    QAction* Kopieren;
    QAction* Einfuegen;
    QMenu* MenueRegression;
    QAction* yaxb1;
    QAction* yax1;
    QAction* yaxb2;
    QAction* yabx1;
    QAction* yablnx1;
    QAction* yax2bxc1;
    QAction* Details;
    QMenu* MenueBild;
    QAction* AlsJpegSpeichern;
    QAction* AlsBmpSpeichern;
    QAction* InZwischenablageKopieren;
    QAction* AlsPngSpeichern;
    QAction* AlsSvgSpeichern;
    QAction* AlsPdfSpeichern;
    QAction* Drucken;
    QMenu* MenueEinstellungen;
    QAction* DiagrammEinstellen;
    // A menu is found only if the window is its direct or indirect parent, which holds for this
    // one too.
    QMenu* Kontextmenue;
    QAction* ZeileLoeschen;
};
