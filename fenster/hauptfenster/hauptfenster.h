#pragma once
// The main window: a view over the session. It builds the controls, turns
// clicks into commands of the session and shows what they return; the
// workflow table decides what is shown and enabled.

#include "fenster/hauptfenster/fensterrueckfragen.h"
#include "kern/basis/ablauf.h"
#include "sitzung/sitzung.h"

#include <QMainWindow>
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
    TForm1(Sitzung& sitzung, FensterRueckfragen& rueckfragen, QWidget* parent = nullptr);
    ~TForm1() override;

    // The dialogs are created after the main window (see programm.h).
    void setzeDialoge(TForm2* form2, TForm3* form3);

    void zeigeHinweis(Hinweis hinweis);
    // The settings file's diagram settings and the Regression menu's
    // choices, read at the program start; the menu shows them.
    void einstellungenLesen();

    // Runs a command and shows the common error report for what it throws;
    // the program goes on afterwards.
    template <class F> void befehl(F&& handler) {
        mitFehlerbericht(rueckfragen, std::forward<F>(handler));
        titelZeigen();
    }

protected:
    // Unsaved pairs in the table are not closed away without a question.
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window are opened as their menu command would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createControls();
    void createMenus();
    void createStatusBar();
    QAction* menuePunkt(QMenu* menue, const char* name, const QString& text,
                        void (TForm1::*handler)());

    // Shows, hides and enables the controls as the workflow table says.
    void anwenden(Uebergang u);
    void zeigeUebernahme(const Uebernahme& u);
    void DisableReg();
    void GridDatenClick();

    // One slot per control; each forwards to the session.
    void ButtonOKClick();
    void Lschen1Click();
    void ZeileLschen1Click();
    void Sortieren1Click();
    void Formatieren1Click();
    void Ablesegenauigkeit1Click();
    void RegressionsAufruf(QAction* Sender);
    void Details1Click();
    void MethodeClick();
    void Skalieren1Click();
    // The menu shows the session's method and scaling.
    void fitWahlZeigen();
    void ButtonWerteClick();
    void ButtonImageClearClick();
    void ButtonAusgleichskurveClick();
    void diagrammZeichnen(bool mitKurve);
    void Datenspeichern1Click();
    void Datenladen1Click();
    void ImportCasio1Click();
    void ImportText1Click();
    void DatenExportieren1Click();
    void Kopieren1Click();
    void Einfuegen1Click();
    void Speichern1Click();
    void AlsBMPSpeichern1Click();
    void InZwischenablagekopieren1Click();
    void AlsPNGSpeichern1Click();
    void AlsSVGSpeichern1Click();
    void AlsPDFSpeichern1Click();
    void Drucken1Click();
    void Programmbeenden1Click();
    void SetupClick();
    void bildSpeichern(Bildformat format);
    void bildAktualisieren();

    // The project file: its commands, the caption with its name and the
    // mark of unsaved changes, the list of the last files.
    void ProjektOeffnen1Click();
    void ProjektSpeichern1Click();
    void ProjektSpeichernUnter1Click();
    void zeigeProjekt();
    void titelZeigen();
    void zuletztAufbauen();
    void zuletztOeffnen(const QString& datei);
    // Asks about unsaved pairs; false when nothing may go on.
    bool aenderungenSichern();

    Sitzung& sitzung;
    Arbeitszustand& z;
    // The reading accuracy chosen last, offered again.
    Ablesegenauigkeit ablesewahl;
    FensterRueckfragen& rueckfragen;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;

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
    QMenu* Regression1;
    QAction* Unsicherheiten1;
    QAction* Details1;
    QAction* MethodeLog1;
    QAction* MethodeDirekt1;
    QAction* Skalieren1;
    QMenu* Bild1;
    QMenu* PopupMenu1;
    QMenu* Zuletzt1;
};
