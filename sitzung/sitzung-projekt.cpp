// SPDX-License-Identifier: GPL-3.0-or-later
#include "sitzung/sitzung.h"

#include "kern/basis/fehler.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/einstellungen.h"
#include "kern/dateien/zitat.h"
#include "kern/dateien/zuletzt.h"
#include "sitzung/eingabearten.h"

#include <QFileInfo>
#include <QString>
#include <array>
#include <cerrno>

namespace {

constexpr const char* projektFilter = "Kurvalo-Projekt (*.kvp)|*.kvp";

// A relative path is resolved against the current directory now, so the stored project path still
// names the same file if that directory changes later.
std::string absolut(const std::string& pfad) {
    return QFileInfo(QString::fromStdString(pfad)).absoluteFilePath().toStdString();
}

} // namespace

// Takes a snapshot of the table as typed, the pairs last taken over and the settings. Table and
// pairs are stored separately because the table may have been edited since the take-over.
Projekt Sitzung::projekt() const {
    Projekt p;
    for (int s = 0; s < 4; ++s) {
        std::vector<ProjektZelle>& spalte = p.tabelle[static_cast<size_t>(s)];
        // One last row bounds all four columns, and the empty cells at a column's end are dropped
        // again. With n = 5 and texts in rows 1 and 3, three cells stay: the empty second one
        // keeps row 3 in its place.
        const size_t n = tabelle.letzteZeile();
        spalte.reserve(n);
        for (size_t r = 1; r <= n; ++r)
            spalte.push_back({std::string(tabelle.text(s, r)), tabelle.wert(s, r)});
        while (!spalte.empty() && spalte.back().text.empty()) spalte.pop_back();
    }
    // The length of X is the number of pairs; a failed take-over left Y as it was.
    p.X = z.MessWerte.X;
    // Y is brought to the length of X: with 4 values in X and 6 in Y the first 4 are copied, with
    // 3 in Y all 3 are copied and the resize adds a zero.
    p.Y.assign(z.MessWerte.Y.begin(),
               z.MessWerte.Y.begin() +
                   static_cast<std::ptrdiff_t>(std::min(p.X.size(), z.MessWerte.Y.size())));
    p.Y.resize(p.X.size());
    // An uncertainty series of another length than X does not belong to these pairs and stays
    // empty in the project.
    for (auto [reihe, aus] : {std::pair{&z.MessWerte.DY, &p.DY}, std::pair{&z.MessWerte.DX, &p.DX}})
        if (reihe->size() == p.X.size()) *aus = *reihe;
    p.diagramm = z.Diagramm;
    p.format = z.Tabelle;
    // fitTexte tells whether a fit exists; z.Fit alone does not, as opening a project resets only
    // fitTexte.
    if (fitTexte && !p.X.empty()) p.modell = z.Fit.RegTyp;
    p.methode = fitMethode;
    p.skalieren = unsicherheitenSkalieren;
    p.werteGezeigt = bildInhalt.werte && !p.X.empty();
    p.kurveGezeigt = p.werteGezeigt && bildInhalt.kurve && p.modell;
    return p;
}

// Writes the settings without table or pairs as project text, so that projektUngesichert finds a
// changed setting by comparing two strings. Changes to the data are not seen here;
// m_projektGeaendert stands for them.
std::string Sitzung::ansichtText() const {
    Projekt p;
    p.diagramm = z.Diagramm;
    p.format = z.Tabelle;
    if (fitTexte) p.modell = z.Fit.RegTyp;
    p.methode = fitMethode;
    p.skalieren = unsicherheitenSkalieren;
    p.werteGezeigt = bildInhalt.werte;
    p.kurveGezeigt = bildInhalt.kurve;
    // Automatic steps are what the last plot found, not a setting.
    if (p.diagramm.SkalAutomatisch) p.diagramm.XSkal = p.diagramm.YSkal = 0;
    try {
        return projektText(p);
    } catch (const Fehler&) {
        return {}; // a setting that cannot be saved is an unsaved change
    }
}

bool Sitzung::projektUngesichert() const {
    return !projektDatei.empty() && (m_projektGeaendert || ansichtText() != m_gespeicherteAnsicht);
}

// Works in three steps: make the text and read it back as a test, replace the file, then update
// the session. An error in the first two throws before the session changes, so the project still
// counts as unsaved.
void Sitzung::projektSchreiben(const std::string& pfad) {
    std::string text;
    try {
        text = projektText(projekt());
        // A setting this version cannot read back would make a file that
        // never opens again: such a project is not written.
        try {
            projektLesen(text);
        } catch (const Datenfehler& f) {
            throw Datenfehler("Das Projekt kann nicht gespeichert werden, weil es sich so nicht "
                              "wieder öffnen ließe.\n" +
                              std::string(f.what()));
        }
    } catch (const std::bad_alloc&) {
        // Gives the memory back first, because building the message needs some itself.
        text = std::string();
        throw Datenfehler("Nicht genug Arbeitsspeicher, um das Projekt " + zitat(pfad, 200) +
                          " zu speichern. Die Datei wurde nicht geändert.");
    }
    try {
        dateiErsetzen(pfad, text);
    } catch (const SchrittFehler& f) {
        throw dateifehlerAus(pfad, f);
    }
    projektDatei = absolut(pfad);
    m_ungesichert = false;
    m_projektGeaendert = false;
    m_gespeicherteAnsicht = ansichtText();
}

// Returns false only if the user cancels the file dialog; a failed write throws instead.
bool Sitzung::projektSpeichern() {
    if (projektDatei.empty()) return projektSpeichernUnter();
    projektSchreiben(projektDatei);
    zuletztMerken(projektDatei);
    return true;
}

bool Sitzung::projektSpeichernUnter() {
    // SaveDialog1 is shared with the other save commands and may still hold the name of a picture
    // or an export.
    if (!projektDatei.empty()) SaveDialog1.dateiname = QString::fromStdString(projektDatei);
    const auto name = dateiWaehlen(SaveDialog1, true, ordnerSchluessel::projektSchreiben, "kvp",
                                   projektFilter, "Projekt speichern unter");
    if (!name) return false;
    projektSchreiben(*name);
    ordnerMerken(ordnerSchluessel::projektSchreiben, SaveDialog1);
    return true;
}

std::optional<Uebernahme> Sitzung::projektWaehlen() {
    const Eingabeart& art = eingabeartVon(&Sitzung::projektOeffnen);
    const auto name = oeffnenWaehlen(art);
    if (!name) return {};
    const Uebernahme u = projektOeffnenAus(*name);
    ordnerMerken(art.ordner, OpenDialog1);
    return u;
}

Uebernahme Sitzung::projektOeffnen() {
    return projektWaehlen().value_or(Uebernahme{});
}

// Opens in two phases. Reading, parsing and building the new table work on local objects, so an
// error there leaves the present work untouched. After that the parts are moved into the session,
// the fit is calculated again and the saved state is noted.
Uebernahme Sitzung::projektOeffnenAus(const std::string& pfad) {
    std::string bytes;
    if (!dateiLesen(pfad, bytes))
        throw Dateifehler("Datei " + pfad + " kann nicht gelesen werden (" + fehlerGrund(errno) +
                          ")");
    // Noted now because bytes is emptied before the out-of-memory message needs the size.
    const size_t groesse = bytes.size();
    ProjektGelesen g;
    TabellenTexte neueTabelle;
    std::array<std::vector<double>, 3> neueReihen;
    try {
        try {
            g = projektLesen(bytes);
        } catch (const Datenfehler& f) {
            throw Datenfehler("Das Projekt " + pfad + " kann nicht geöffnet werden.\n" + f.what());
        }
        // The raw text is no longer needed; freeing it keeps it from taking memory beside the new
        // table.
        bytes = std::string();
        // Everything the work takes is made before any of it changes.
        size_t zeilen = 0;
        for (const auto& spalte : g.projekt.tabelle) zeilen = std::max(zeilen, spalte.size());
        neueTabelle.reserviere(zeilen);
        for (int s = 0; s < 4; ++s) {
            const std::vector<ProjektZelle>& spalte = g.projekt.tabelle[static_cast<size_t>(s)];
            // Table rows count from 1, so cell r goes to row r + 1. A cell with a number keeps its
            // saved text too.
            for (size_t r = 0; r < spalte.size(); ++r) {
                if (spalte[r].wert)
                    neueTabelle.setzeWert(s, r + 1, *spalte[r].wert, spalte[r].text);
                else
                    neueTabelle.setzeText(s, r + 1, spalte[r].text);
            }
        }
        // These become Zusatz, XReg and YReg, one entry per pair. They are sized here because
        // running out of memory must still be caught before the session changes.
        for (auto& reihe : neueReihen) groesseSetzen(reihe, g.projekt.X.size());
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        g = ProjektGelesen();
        throw Datenfehler("Das Projekt " + pfad + " kann nicht geöffnet werden.\n" +
                          speicherMangel(pfad, groesse));
    }
    Projekt& p = g.projekt;
    tabelle = std::move(neueTabelle);
    // Taken before the move below, which hands the contents of p.X to the session.
    const size_t n = p.X.size();
    z.MessWerte.X = std::move(p.X);
    z.MessWerte.Y = std::move(p.Y);
    z.MessWerte.DY = std::move(p.DY);
    z.MessWerte.DX = std::move(p.DX);
    z.MessWerte.Zusatz = std::move(neueReihen[0]);
    z.MessWerte.XReg = std::move(neueReihen[1]);
    z.MessWerte.YReg = std::move(neueReihen[2]);
    z.Diagramm = p.diagramm;
    z.Tabelle = p.format;
    fitMethode = p.methode;
    unsicherheitenSkalieren = p.skalieren;
    // The old fit belongs to the old pairs. Unless rechnen succeeds below, the session has to
    // stand without one.
    fitTexte.reset();
    // paareBisZeile compares the table with the pairs, so both must be the new ones by now.
    m_paareBisZeile = paareBisZeile();
    tabelleGeaendert();

    Uebernahme u;
    u.projekt = true;
    // Without pairs, a filled table counts as typed and an empty one waits for input. With pairs
    // the state is Bereit, and the models they allow are worked out.
    u.uebergang = tabelle.letzteZeile() > 0 ? Uebergang::Getippt : Uebergang::Eingabe;
    if (n > 0) {
        u.uebergang = Uebergang::Bereit;
        u.freigabe = modellFreigabe(z.MessWerte.X, z.MessWerte.Y);
    }
    if (p.modell) {
        const Modell m = *modellAusTag(*p.modell);
        // The fit is made anew on the saved pairs: it gives the saved result.
        bool gerechnet = modellErlaubt(m, *u.freigabe);
        try {
            if (gerechnet) rechnen(*p.modell);
        } catch (const Fehler&) {
            // A fit that fails does not stop the opening: table and pairs stay, and the user gets
            // the warning below.
            gerechnet = false;
        }
        if (!gerechnet)
            rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Projekt öffnen",
                                "Die Regression des Projekts passt nicht zu seinen Messwerten; "
                                "sie wurde nicht wiederhergestellt.");
    }
    // The saved curve is shown only if its fit was really made again.
    bildInhalt = {p.werteGezeigt, p.kurveGezeigt && fitTexte.has_value(), m_fitStand};

    projektDatei = absolut(pfad);
    m_ungesichert = false;
    m_projektGeaendert = false;
    // Comes after the fit and bildInhalt are settled, since ansichtText reads both; taken earlier,
    // a freshly opened project could count as changed.
    m_gespeicherteAnsicht = ansichtText();

    if (!g.ausgelassen.empty()) {
        const QString felder = QString::fromStdString(feldListe(g.ausgelassen));
        const QString warum =
            g.version > projektVersion
                ? QString("Das Projekt wurde mit einer neueren Version von Kurvalo gespeichert "
                          "(Format %1, diese Version kennt Format %2).")
                      .arg(g.version)
                      .arg(projektVersion)
                : QString("Das Projekt enthält Angaben, die Kurvalo nicht kennt.");
        rueckfragen.meldung(Rueckfragen::Symbol::Hinweis, "Projekt öffnen",
                            warum + "\nNicht geöffnet wurde: " + felder + ".");
    }
    return u;
}

std::vector<std::string> Sitzung::zuletztGeoeffnet() const {
    if (einstellungsDatei.empty()) return {};
    return zuletztLesen(einstellungsDatei);
}

void Sitzung::zuletztEintragen(const std::string& pfad) {
    // The leading :: calls the free function; without it the name would mean the member
    // zuletztMerken. Errors pass to the caller, and both ordnerMerken and zuletztMerken report
    // them through mitFehlerbericht.
    if (!einstellungsDatei.empty()) ::zuletztMerken(einstellungsDatei, absolut(pfad));
}

void Sitzung::zuletztMerken(const std::string& pfad) {
    // The command is done by now: a list not remembered is only said.
    mitFehlerbericht(rueckfragen, [&] { zuletztEintragen(pfad); });
}

void Sitzung::zuletztVergessen(const std::string& pfad) {
    if (einstellungsDatei.empty()) return;
    // The path goes on as given, not made absolute as in zuletztEintragen, so pass an entry as
    // zuletztGeoeffnet returns it.
    mitFehlerbericht(rueckfragen, [&] { ::zuletztVergessen(einstellungsDatei, pfad); });
}
