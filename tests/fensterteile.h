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

template <class T> T* fensterTeil(QObject& fenster, const char* name) {
    T* teil = fenster.findChild<T*>(name);
    if (!teil) qFatal("Das Fenster hat kein Element %s", name);
    return teil;
}

struct FensterTeile {
    explicit FensterTeile(QObject& f)
        : GridDaten(fensterTeil<WerteTabelle>(f, "GridDaten")),
          ButtonOK(fensterTeil<QPushButton>(f, "ButtonOK")),
          Label1(fensterTeil<QLabel>(f, "Label1")),
          EditFunktion(fensterTeil<QLineEdit>(f, "EditFunktion")),
          Label2(fensterTeil<QLabel>(f, "Label2")),
          MemoReg(fensterTeil<QPlainTextEdit>(f, "MemoReg")),
          Bild(fensterTeil<BildFlaeche>(f, "Bild")),
          ButtonWerte(fensterTeil<QPushButton>(f, "ButtonWerte")),
          ButtonAusgleichskurve(fensterTeil<QPushButton>(f, "ButtonAusgleichskurve")),
          ButtonImageClear(fensterTeil<QPushButton>(f, "ButtonImageClear")),
          FussLeiste(fensterTeil<QLabel>(f, "FussLeiste")), File1(fensterTeil<QMenu>(f, "File1")),
          Datenspeichern1(fensterTeil<QAction>(f, "Datenspeichern1")),
          Datenladen1(fensterTeil<QAction>(f, "Datenladen1")),
          ImportCasio1(fensterTeil<QAction>(f, "ImportCasio1")),
          ImportText1(fensterTeil<QAction>(f, "ImportText1")),
          DatenExportieren1(fensterTeil<QAction>(f, "DatenExportieren1")),
          Programmbeenden1(fensterTeil<QAction>(f, "Programmbeenden1")),
          Tabelle1(fensterTeil<QMenu>(f, "Tabelle1")), Lschen1(fensterTeil<QAction>(f, "Lschen1")),
          Sortieren1(fensterTeil<QAction>(f, "Sortieren1")),
          Unsicherheiten1(fensterTeil<QAction>(f, "Unsicherheiten1")),
          Formatieren1(fensterTeil<QAction>(f, "Formatieren1")),
          Kopieren1(fensterTeil<QAction>(f, "Kopieren1")),
          Einfuegen1(fensterTeil<QAction>(f, "Einfuegen1")),
          Regression1(fensterTeil<QMenu>(f, "Regression1")),
          yaxb1(fensterTeil<QAction>(f, "yaxb1")), yax1(fensterTeil<QAction>(f, "yax1")),
          yaxb2(fensterTeil<QAction>(f, "yaxb2")), yabx1(fensterTeil<QAction>(f, "yabx1")),
          yablnx1(fensterTeil<QAction>(f, "yablnx1")),
          yax2bxc1(fensterTeil<QAction>(f, "yax2bxc1")),
          Details1(fensterTeil<QAction>(f, "Details1")), Bild1(fensterTeil<QMenu>(f, "Bild1")),
          Speichern1(fensterTeil<QAction>(f, "Speichern1")),
          AlsBMPSpeichern1(fensterTeil<QAction>(f, "AlsBMPSpeichern1")),
          InZwischenablagekopieren1(fensterTeil<QAction>(f, "InZwischenablagekopieren1")),
          AlsPNGSpeichern1(fensterTeil<QAction>(f, "AlsPNGSpeichern1")),
          AlsSVGSpeichern1(fensterTeil<QAction>(f, "AlsSVGSpeichern1")),
          AlsPDFSpeichern1(fensterTeil<QAction>(f, "AlsPDFSpeichern1")),
          Drucken1(fensterTeil<QAction>(f, "Drucken1")), Setup(fensterTeil<QMenu>(f, "Setup")),
          SetuoDiagramm(fensterTeil<QAction>(f, "SetuoDiagramm")),
          PopupMenu1(fensterTeil<QMenu>(f, "PopupMenu1")),
          ZeileLschen1(fensterTeil<QAction>(f, "ZeileLschen1")) {}

    WerteTabelle* GridDaten;
    QPushButton* ButtonOK;
    QLabel* Label1;
    QLineEdit* EditFunktion;
    QLabel* Label2;
    QPlainTextEdit* MemoReg;
    BildFlaeche* Bild;
    QPushButton* ButtonWerte;
    QPushButton* ButtonAusgleichskurve;
    QPushButton* ButtonImageClear;
    QLabel* FussLeiste;
    QMenu* File1;
    QAction* Datenspeichern1;
    QAction* Datenladen1;
    QAction* ImportCasio1;
    QAction* ImportText1;
    QAction* DatenExportieren1;
    QAction* Programmbeenden1;
    QMenu* Tabelle1;
    QAction* Lschen1;
    QAction* Sortieren1;
    QAction* Unsicherheiten1;
    QAction* Formatieren1;
    QAction* Kopieren1;
    QAction* Einfuegen1;
    QMenu* Regression1;
    QAction* yaxb1;
    QAction* yax1;
    QAction* yaxb2;
    QAction* yabx1;
    QAction* yablnx1;
    QAction* yax2bxc1;
    QAction* Details1;
    QMenu* Bild1;
    QAction* Speichern1;
    QAction* AlsBMPSpeichern1;
    QAction* InZwischenablagekopieren1;
    QAction* AlsPNGSpeichern1;
    QAction* AlsSVGSpeichern1;
    QAction* AlsPDFSpeichern1;
    QAction* Drucken1;
    QMenu* Setup;
    QAction* SetuoDiagramm;
    QMenu* PopupMenu1;
    QAction* ZeileLschen1;
};
