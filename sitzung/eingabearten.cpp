// SPDX-License-Identifier: GPL-3.0-or-later
#include "sitzung/eingabearten.h"

#include "kern/dateien/einstellungen.h"

#include <QFileInfo>
#include <QString>
#include <stdexcept>

// Holds the openable file kinds in one static table and answers from it which row fits a path or a
// session command, and which extensions exist. The rows carry pointers to Sitzung's member
// functions, so a caller needs a Sitzung object to run them. Lookups return pointers or references
// into the table, which is built once and stays const.
const std::vector<Eingabeart>& eingabearten() {
    namespace o = ordnerSchluessel;
    static const std::vector<Eingabeart> arten = {
        {{"mew"},
         "Messwerte",
         "Messwerte (*.mew)|*.mew",
         "Messwertedatei öffnen",
         o::datenLesen,
         &Sitzung::laden,
         &Sitzung::ladenAus,
         "Daten laden",
         "geladen",
         ""},
        {{"cat"},
         "Casio-Listen",
         "Casio CAT-Dateien (*.cat)|*.CAT",
         "Import aus einer Casio-Datei",
         o::casio,
         &Sitzung::casioImportieren,
         &Sitzung::casioImportierenAus,
         "Import Casio",
         "importiert",
         ""},
        {{"csv", "txt", "tsv", "dat"},
         "Text- und CSV-Dateien",
         "Text und CSV (*.csv;*.txt;*.tsv;*.dat)|*.csv;*.txt;*.tsv;*.dat",
         "Import aus einer Text- oder CSV-Datei",
         o::text,
         &Sitzung::textImportieren,
         &Sitzung::textImportierenAus,
         "Import Text/CSV",
         "importiert",
         "Text und CSV"},
        {{"kvp"},
         "Kurvalo-Projekte",
         "Kurvalo-Projekt (*.kvp)|*.kvp",
         "Projekt öffnen",
         o::projektLesen,
         &Sitzung::projektOeffnen,
         &Sitzung::projektOeffnenAus,
         "Projekt öffnen",
         "geöffnet",
         ""},
    };
    return arten;
}

const Eingabeart* eingabeart(const std::string& pfad) {
    // Lower-cased because the table's extensions are compared exactly; a name without a point
    // gives an empty string, which matches no row.
    const std::string endung =
        QFileInfo(QString::fromStdString(pfad)).suffix().toLower().toStdString();
    for (const Eingabeart& art : eingabearten())
        for (const std::string& e : art.endungen)
            if (e == endung) return &art;
    return nullptr;
}

// Compares member pointers with `befehl` alone, so passing a `befehlAus` command does not compile;
// a command that no row names throws.
const Eingabeart& eingabeartVon(Uebernahme (Sitzung::*befehl)()) {
    for (const Eingabeart& art : eingabearten())
        if (art.befehl == befehl) return art;
    throw std::logic_error("Befehl ohne Dateiart");
}

std::vector<std::string> eingabeEndungen() {
    std::vector<std::string> endungen;
    for (const Eingabeart& art : eingabearten())
        for (const std::string& e : art.endungen) endungen.push_back("." + e);
    return endungen;
}

std::string aufzaehlung(const std::vector<std::string>& teile, const std::string& und) {
    std::string text;
    for (size_t i = 0; i < teile.size(); ++i) {
        // The i > 0 test keeps a single part free of a leading `und`. With three parts, i = 1 adds
        // ", " and i = 2 adds " und "; an empty list gives an empty text.
        if (i > 0) text += i + 1 == teile.size() ? " " + und + " " : ", ";
        text += teile[i];
    }
    return text;
}
