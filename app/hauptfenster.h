#pragma once
// The main window: the value table, the take-over button, the equation and
// report fields, the picture, the diagram buttons, the menus and the status
// bar. Handlers of each subsystem live in that subsystem's folder.

#include "app/ablauf.h"
#include "app/rueckfragen.h"
#include "app/zustand.h"

#include <QMainWindow>
#include <cstdint>
#include <exception>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class BildFlaeche;
class TForm2;
class TForm3;
class WerteTabelle;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(Arbeitszustand& zustand, Rueckfragen& rueckfragen, QWidget* parent = nullptr);
    ~TForm1() override;

    // Controls, named as in the program's vocabulary.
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
    QAction* Programmbeenden1;
    QMenu* Tabelle1;
    QAction* Lschen1;
    QAction* Sortieren1;
    QAction* Formatieren1;
    QMenu* Regression1;
    QAction* yaxb1;
    QAction* yax1;
    QAction* yaxb2;
    QAction* yabx1;
    QAction* yablnx1;
    QAction* yax2bxc1;
    QMenu* Bild1;
    QAction* Speichern1;
    QAction* AlsBMPSpeichern1;
    QAction* InZwischenablagekopieren1;
    QMenu* Setup;
    QAction* SetuoDiagramm;
    QMenu* PopupMenu1;
    QAction* ZeileLschen1;

    // The dialogs are created after the main window (see main.cpp).
    void setzeDialoge(TForm2* form2, TForm3* form3);

    // Workflow (this folder).
    void FormActivate();
    void DisableReg();
    void GridDatenClick();
    // Shows, hides and enables the controls as the workflow table says.
    void anwenden(Uebergang u);
    void Programmbeenden1Click();
    void SetupClick();
    void zeigeHinweis(Hinweis hinweis);

    // Value table (table/).
    void ButtonOKClick();
    void WerteAusStringGrid();
    void Lschen1Click();
    void ZeileLschen1Click();
    void Sortieren1Click();
    void Formatieren1Click();
    void TabelleFormat(int DecimalsX, int DecimalsY);

    // Regression (regression/).
    void RegressionsAufruf(QAction* Sender);

    // Diagram (diagram/).
    void ButtonWerteClick();
    void ButtonImageClearClick();
    void BildLoeschen();
    void WertePlotten(const std::string& XBeschriftung, const std::string& YBeschriftung);
    void ButtonAusgleichskurveClick();

    // Files (files/).
    void Datenspeichern1Click();
    void Datenladen1Click();
    void ImportCasio1Click();
    void Speichern1Click();
    void AlsBMPSpeichern1Click();
    void InZwischenablagekopieren1Click();

    // The two file dialogs, kept between uses.
    DateiDialogZustand OpenDialog1;
    DateiDialogZustand SaveDialog1;
    // The settings file with the remembered folders.
    std::string einstellungsDatei;

    // Runs a command and shows the common error report for what it throws;
    // the program goes on afterwards.
    template <class F> void befehl(F&& handler) {
        try {
            handler();
        } catch (const std::exception& e) {
            fehlerBericht(e);
        }
    }
    void fehlerBericht(const std::exception& e);

    Arbeitszustand& zustand() { return z; }

private:
    void createControls();
    void createMenus();
    void createStatusBar();
    // Folder lookup, dialog settings and the dialog; the chosen file or nothing.
    std::optional<std::string> dateiWaehlen(DateiDialogZustand& dialog, bool speichern,
                                            const char* schluessel, const char* endung,
                                            const char* filter, const char* titel);
    void ordnerMerken(const char* schluessel, const DateiDialogZustand& dialog);
    // A picture export: dialog, the raster as 24-bit RGB to the writer, folder store.
    using BildSchreiber = void (*)(const std::string& pfad, const std::uint8_t* rgb, int breite,
                                   int hoehe);
    void bildSpeichern(const char* schluessel, const char* endung, const char* filter,
                       const char* titel, BildSchreiber schreiben);
    QAction* menuePunkt(QMenu* menue, const char* name, const QString& text,
                        void (TForm1::*handler)());

    Arbeitszustand& z;
    Rueckfragen& rueckfragen;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
};
