// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's commands without a window. The session owns the value
// table's texts and the file dialogs' memory, works on the working state,
// asks and reports through `Rueckfragen`, and returns what a window must
// show: texts, geometry and the workflow transition. The main window and
// the command line drive it alike.
//
// How to drive it (the command line does the same with its own Rueckfragen):
//
//     Arbeitszustand z;
//     Sitzung s(z, rueckfragen);
//     s.start(SchriftInfo{"DejaVu Sans", 8});
//     const Uebernahme u = s.ladenAus("messung.mew"); // loads and takes over
//     if (u.uebergang == Uebergang::Bereit) {
//         const ModellTexte t = s.rechnen(1);         // y = a x + b
//         Zeichnung werte = s.WerteZeichnen(BildBreite, BildHoehe);
//         Zeichnung kurve = s.KurveZeichnen(BildBreite, BildHoehe);
//     }
//
// Commands that ask for a file (`laden`, `speichern`, `exportieren`, the
// picture files) take it from `Rueckfragen::dateiWaehlen`.

#include "kern/basis/ablauf.h"
#include "kern/basis/zustand.h"
#include "kern/dateien/projektdatei.h"
#include "kern/diagramm/berichtsstil.h"
#include "kern/diagramm/plotgeometrie.h"
#include "kern/diagramm/zeichnung.h"
#include "kern/regression/fitdetails.h"
#include "kern/regression/modelle.h"
#include "kern/regression/unsicherheitsfit.h"
#include "kern/tabelle/ablesegenauigkeit.h"
#include "kern/tabelle/tabellentexte.h"
#include "sitzung/bildformat.h"
#include "sitzung/rueckfragen.h"

#include <functional>
#include <optional>
#include <string>

// What a take-over did: the transition, and which models the data allow
// when it succeeded.
struct Eingabeart;

struct Uebernahme {
    Uebergang uebergang = Uebergang::Eingabe;
    std::optional<ModellFreigabe> freigabe;
    // An opened project: its fit (fitTexte) and its picture (bildInhalt)
    // are to be shown as they were saved.
    bool projekt = false;
    // The user cancelled the command (a file dialog, the column choice):
    // nothing changed and there is nothing to show.
    bool abgebrochen = false;
};

class Sitzung {
public:
    Sitzung(Arbeitszustand& zustand, Rueckfragen& rueckfragen);

    Arbeitszustand& z;
    // The value table's texts; the window's table shows them.
    TabellenTexte tabelle;
    // The settings file with the remembered folders; without a name the
    // dialogs neither look up nor remember folders (the command line).
    std::string einstellungsDatei;
    // The two file dialogs, kept between uses.
    DateiDialogZustand OpenDialog1;
    DateiDialogZustand SaveDialog1;

    // Told right after a command rewrote the table's texts at once.
    std::function<void()> tabelleNeu;
    // Told how far a large load has come, in percent.
    std::function<void(int)> fortschritt;
    // Told the take-over of a command that runs inside another (the import
    // the user starts anew after a rejected file), which the outer command
    // may not get to return.
    std::function<void(const Uebernahme&)> innereUebernahme;

    // The start values of the working state; `schrift` is the diagram's
    // start font, the window's own.
    void start(const SchriftInfo& schrift);

    // The value table. Takes the table's pairs over as the working values.
    Uebernahme uebernehmen();
    // The user changed a cell in the table.
    void getippt() { m_ungesichert = m_projektGeaendert = true; }
    // The table holds pairs typed, pasted, sorted or deleted from since the
    // last load, import or save.
    bool ungesicherteAenderungen() const { return m_ungesichert && tabelle.letzteZeile() > 0; }
    // Before the table is replaced or the program ends: with unsaved
    // changes, asks whether to save them first. False when the user
    // cancelled, or cancelled the saving: then nothing may go on.
    bool aenderungenSichern();
    // Each asks first; nothing when the user said no.
    std::optional<Uebergang> allesLoeschen();
    std::optional<Uebernahme> zeileLoeschen(size_t zeile);
    // Sorts the working values by x and writes them back to the table.
    void sortieren();
    // Rewrites the table from the working values with these decimals.
    void formatieren(int KommastellenX, int KommastellenY);

    // The fit of the model with this Tag; the equation and the report. With
    // Δy or Δx, or fitted directly in y, the fit takes them into account and
    // the report says how it was made; otherwise it is the plain fit.
    ModellTexte rechnen(int tag);
    // How the models on logarithms are fitted, and whether the details
    // scale the uncertainties by χ²/f.
    FitMethode fitMethode = FitMethode::Logarithmen;
    bool unsicherheitenSkalieren = false;
    // Both as the settings file keeps them, over the values now; and back
    // into it. The command line keeps to its own options.
    void fitWahlLesen();
    void fitWahlMerken();
    // The details of the last fit over the pairs it was made on, computed
    // anew at each call.
    FitDetails Details() const;

    // The texts of the last fit while it belongs to the pairs taken over:
    // a take-over forgets them.
    std::optional<ModellTexte> fitTexte;

    // The value plot on a W x H picture: fixes the plot frame and, with
    // automatic steps, the steps.
    PlotGeometrie WertePlotten(int W, int H);
    // The dots of the last fit's curve over the last plot's frame.
    std::vector<KurvenPunkt> Ausgleichskurve(int W, int H) const;
    // The same as drawings: the value plot (fixing the frame as WertePlotten
    // does) and the last fit's curve over the last plot's frame.
    Zeichnung WerteZeichnen(int W, int H);
    Zeichnung KurveZeichnen(int W, int H) const;
    // The picture's size in the style in force: the picture control's in the
    // classic style, the one set for the report style in it.
    struct Bildgroesse {
        int breite, hoehe;
    };
    Bildgroesse DiagrammGroesse() const;
    // The whole diagram on a W x H picture, in the style in force, with the
    // last fit's curve when `mitKurve`: the window and the command line draw
    // it alike. Fixes the plot frame as WertePlotten does in either style.
    Zeichnung DiagrammZeichnen(int W, int H, bool mitKurve, const TextMesser& messen);
    // Says (a warning) when the settings file is none that the program
    // reads or changes: larger than one can be, or not text.
    void einstellungenPruefen();
    // The report settings of the settings file over the start values, and
    // back into it.
    void diagrammEinstellungenLesen();
    void diagrammEinstellungenMerken();

    // The files. Saving asks first whether to take over a table that
    // differs from the pairs last taken over; that take-over is returned.
    std::optional<Uebernahme> speichern();
    Uebernahme laden();
    Uebernahme casioImportieren();
    Uebernahme textImportieren();
    void exportieren();
    // The same without the file dialog, for a file dropped on the window or
    // named on the command line: load, list import or text import.
    Uebernahme ladenAus(const std::string& pfad);
    Uebernahme casioImportierenAus(const std::string& pfad);
    Uebernahme textImportierenAus(const std::string& pfad);
    // Chooses the command by the file's extension (sitzung/eingabearten.h); other files are refused
    // with a message, and nothing is returned.
    std::optional<Uebernahme> dateiOeffnen(const std::string& pfad);

    // Pastes a block of text at the table row (from 1) and column; a block
    // that is not all numbers is refused with a message, and nothing changes.
    // The names of a header line pasted at row 1 become the axis captions.
    std::optional<Uebergang> einfuegen(size_t zeile, int spalte, std::string_view text);
    // Fills the Δy or Δx cells of every row with a pair as `wahl` says; a
    // choice that gives no positive Δ for some row is refused with a message,
    // and nothing changes.
    std::optional<Uebergang> ablesegenauigkeit(const Ablesegenauigkeit& wahl);
    // The cells of rows vonZeile..bisZeile (from 1) and columns
    // vonSpalte..bisSpalte, tab-separated, one line per row: the exact
    // number of a cell the program wrote, the text of a typed one.
    std::string kopieren(size_t vonZeile, size_t bisZeile, int vonSpalte, int bisSpalte) const;
    // Saves the picture in `format` to a file the user chooses. `daten`
    // gives, asked only when a file was chosen, the packed 24-bit RGB rows
    // of breite x hoehe for a format with a raster writer, else the file's
    // bytes.
    void bildSpeichern(Bildformat format, const std::function<std::string()>& daten, int breite,
                       int hoehe);

    // --- The project file (.kvp): the whole work, table, settings and fit ---
    // What the picture shows. The picture is the window's: it says so at
    // each plot, curve and clear; an opened project says what to draw.
    struct BildInhalt {
        bool werte = false, kurve = false;
        // The fit whose curve is drawn, as fitStand() counted it then.
        unsigned long fit = 0;
    } bildInhalt;
    // Counts the fits made, so that the picture can say whose curve it shows.
    unsigned long fitStand() const { return m_fitStand; }
    // The picture shows the curve of an earlier fit than the one whose
    // equation shows: an export of it would show another fit than the
    // window's texts, so it is drawn anew first.
    bool kurveVeraltet() const {
        return bildInhalt.kurve && fitTexte && bildInhalt.fit != m_fitStand;
    }
    // The project's file, empty while the work has none.
    std::string projektDatei;
    // The work as a project.
    Projekt projekt() const;
    // The work differs from its project file.
    bool projektUngesichert() const;
    // Saves to the project's file, asking for a name when there is none;
    // false when nothing was saved.
    bool projektSpeichern();
    bool projektSpeichernUnter();
    // Opens a project in place of the whole work. A damaged or foreign file
    // is refused with a message and changes nothing. The user chooses the
    // file: nothing when the dialog was cancelled; for the table of input
    // kinds, the same with the entry state then.
    std::optional<Uebernahme> projektWaehlen();
    Uebernahme projektOeffnen();
    Uebernahme projektOeffnenAus(const std::string& pfad);
    // The last opened and saved files, newest first, and the one to remember.
    std::vector<std::string> zuletztGeoeffnet() const;
    void zuletztMerken(const std::string& pfad);
    void zuletztVergessen(const std::string& pfad);

private:
    void projektSchreiben(const std::string& pfad);
    // zuletztMerken without the message: throws the settings file's Fehler.
    void zuletztEintragen(const std::string& pfad);
    // The project's settings, fit and picture as text, to tell changes.
    std::string ansichtText() const;
    std::string m_gespeicherteAnsicht;
    // The table or the pairs changed since the project was opened or saved.
    bool m_projektGeaendert = false;

    // Folder lookup, dialog settings and the dialog; the chosen file or nothing.
    // A save dialog offers a name with `endung`, or with one of
    // `auchEndungen` (further extensions of the same kind of file).
    std::optional<std::string> dateiWaehlen(DateiDialogZustand& dialog, bool speichern,
                                            const char* schluessel, const char* endung,
                                            const char* filter, const char* titel,
                                            const std::vector<std::string>& auchEndungen = {});
    void ordnerMerken(const char* schluessel, const DateiDialogZustand& dialog);
    std::optional<std::string> bildDateiWaehlen(Bildformat format);
    std::optional<std::string> oeffnenWaehlen(const Eingabeart& art);
    void tabelleGeaendert();
    // The table holds texts that do not give the pairs last taken over.
    bool tabelleWeichtAb() const;
    // The row of the table's last pair when the table gives the pairs taken
    // over, else their number.
    size_t paareBisZeile() const;
    // The last fit's R² in its own terms, if its details can be had.
    std::optional<double> bestimmtheitDesFits() const;
    // The fit with uncertainties or in y that the shown fit is, or nothing.
    const UnsicherheitsFit* gezeigterUnsicherheitsFit() const;
    // The save with its questions; false when nothing was saved.
    bool speichernMitFragen(std::optional<Uebernahme>& uebernahme);
    // The steps of the load and the list import before their take-over.
    void messdateiEintragen(const std::string& pfad);
    void ladeWarnungen();
    // Data loaded or imported: outside a project the diagram starts without a title.
    void neueDaten();
    void listeEintragen(const std::string& pfad);
    // False when the user cancelled the column choice: nothing was imported.
    bool textEintragen(const std::string& pfad);

    Rueckfragen& rueckfragen;
    unsigned long m_fitStand = 0;
    // The last fit when it took uncertainties or the direct method.
    std::optional<UnsicherheitsFit> m_unsicherheitsFit;
    size_t m_restBytes = 0;     // of the measurement file loaded last
    size_t m_geladenePaare = 0; // of the measurement file loaded last
    // The load said already which rows hold no number: the take-over after
    // it does not say it again.
    bool m_abbruchGemeldet = false;
    bool m_ungesichert = false;
    // The table's rows that the pairs last taken over came from end here;
    // with empty rows between them it lies below the number of pairs.
    size_t m_paareBisZeile = 0;
};
