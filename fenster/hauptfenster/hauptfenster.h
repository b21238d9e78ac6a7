// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window: a view over the session. It builds the controls, turns
// clicks into commands of the session and shows what they return; the
// workflow table decides what is shown and enabled.

#include "fenster/hauptfenster/fensterrueckfragen.h"
#include "kern/basis/ablauf.h"
#include "sitzung/bildformat.h"
#include "sitzung/sitzung.h"

#include <QKeySequence>
#include <QMainWindow>
#include <array>
#include <exception>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class BildFlaeche;
class Diagrammdialog;
class Formatdialog;
class WerteTabelle;

// The window's menus: the menu bar's in their order, then the table's
// pop-up menu.
enum class Menue { Datei, Tabelle, Regression, Bild, Einstellungen, Kontext };

struct Menuekopf {
    Menue menue;
    const char* name; // object name
    const char* text; // empty for the pop-up menu
};

class Hauptfenster;

// One entry of a menu. The menus are built by walking the table, and the
// tests read it to check the menus.
struct Menuebefehl {
    enum class Art {
        Befehl,     // runs `handler` when chosen
        Trenner,    // a separator
        Haken,      // checkable; runs `handler` when chosen
        Wahl,       // checkable, one of the Wahl rows next to it, which exclude each other
        Schalter,   // checkable; `handler` follows every change of the mark, the program's too
        Untermenue, // `handler` fills it each time it opens
        Modelle,    // one entry per row of the model table, its Tag in the entry's data
        Nochmal,    // the entry of the same name from an earlier row, once more
    };
    Menue menue;
    Art art;
    const char* name = nullptr; // object name
    // nullptr: the text of the input kind `eingabe` or of the picture format `bild`
    const char* text = nullptr;
    QKeySequence::StandardKey taste = QKeySequence::UnknownKey;
    void (Hauptfenster::*handler)() = nullptr;
    // An open entry: the input kind it opens, named by the kind's session
    // command (eingabearten.h); a file of the kind named at the start runs it.
    Uebernahme (Sitzung::*eingabe)() = nullptr;
    // A picture export: the format it writes; it needs no handler of its own.
    std::optional<Bildformat> bild = std::nullopt;
    bool angehakt = false; // the mark before the settings are read
    // Where the window keeps the entry, for its state (nullptr: nowhere).
    QAction* Hauptfenster::*ablage = nullptr;
};

const std::vector<Menuekopf>& menuekoepfe();
const std::vector<Menuebefehl>& menuebefehle();
// The entry's text, also where it comes from the input kinds or the
// picture formats.
QString menuetext(const Menuebefehl& befehl);

class Hauptfenster : public QMainWindow {
    Q_OBJECT
public:
    Hauptfenster(Sitzung& sitzung, FensterRueckfragen& rueckfragen, QWidget* parent = nullptr);
    ~Hauptfenster() override;

    // The dialogs are created after the main window (see programm.h).
    void setzeDialoge(Diagrammdialog* diagramm, Formatdialog* format);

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

    // Runs the open entry of the input kind of `pfad`, with its file dialog,
    // messages and take-over: a file named at the program start opens as its
    // menu command would, the dialog answered with it. False for a file of
    // no input kind.
    bool dateiOeffnen(const QString& pfad);

protected:
    // Unsaved pairs in the table are not closed away without a question.
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window are opened as their menu command would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend const std::vector<Menuebefehl>& menuebefehle();

    void createControls();
    void createMenus();
    void createStatusBar();
    QMenu* menue(Menue m) const { return menues[static_cast<size_t>(m)]; }

    // Shows, hides and enables the controls as the workflow table says.
    void anwenden(Uebergang u);
    void zeigeUebernahme(const Uebernahme& u);

    // One handler per control; each forwards to the session.
    void werteUebernehmen();
    void allesLoeschen();
    void zeileLoeschen();
    void sortieren();
    void formatieren();
    void unsicherheitenZeigen();
    void ablesegenauigkeitWaehlen();
    void regressionRechnen(int tag);
    void detailsZeigen();
    void methodeWaehlen();
    void skalierenWaehlen();
    // The menu shows the session's method and scaling.
    void fitWahlZeigen();
    void werteDarstellen();
    void darstellungLoeschen();
    void ausgleichskurveZeichnen();
    void diagrammZeichnen(bool mitKurve);
    void datenSpeichern();
    void datenLaden();
    void casioImportieren();
    void textImportieren();
    void datenExportieren();
    void kopieren();
    void einfuegen();
    void inZwischenablageKopieren();
    void drucken();
    void programmBeenden();
    void diagrammEinstellen();
    void bildSpeichern(Bildformat format);
    void bildAktualisieren();

    // The project file: its commands, the caption with its name and the
    // mark of unsaved changes, the list of the last files.
    void projektOeffnen();
    void projektSpeichern();
    void projektSpeichernUnter();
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
    Diagrammdialog* diagrammdialog = nullptr;
    Formatdialog* formatdialog = nullptr;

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
    std::array<QMenu*, 6> menues{};
    QAction* Unsicherheiten = nullptr;
    QAction* Details = nullptr;
    QAction* MethodeDirekt = nullptr;
    QAction* MethodeLogarithmen = nullptr;
    QAction* Skalieren = nullptr;
    QAction* Zuletzt = nullptr; // the submenu's entry
};
