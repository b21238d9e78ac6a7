#pragma once
// Turning the value table into the measurement set.

#include "app/zustand.h"
#include "regression/modelle.h"
#include "table/tabellentexte.h"

struct UebernahmeErgebnis {
    bool erfolgreich = false; // X holds n >= 1 pairs
    ModellFreigabe freigabe;
};

// Counts the valid cells of each column from row 1 down to the first cell
// that is not valid. Equal counts n >= 1 replace X and Y with the numbers of
// rows 1..n and resize the other three series (existing elements kept, new
// ones 0). Different counts empty X and leave everything else. A number
// beyond the double range throws the overflow error before anything changes.
UebernahmeErgebnis WerteAusTabelle(const TabellenTexte& tabelle, TMessWerte& messWerte);
