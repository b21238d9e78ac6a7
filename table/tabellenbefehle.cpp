// The table commands of the main window: delete all, delete a pair, sort
// and format.

#include "app/hauptfenster.h"
#include "app/zahltexte.h"
#include "regression/heapsort.h"
#include "table/tabellenformatdialog.h"
#include "table/wertetabelle.h"

#include <QPushButton>

void TForm1::Lschen1Click() {
    // Answering no leaves table and state untouched.
    if (!rueckfragen.frageJaNein("Löschen der Daten", "Sollen die Daten wirklich gelöscht werden?"))
        return;
    // Every row that holds a text, also those below the rows on screen.
    GridDaten->modell()->massenAenderung([](TabellenTexte& t) { t = TabellenTexte(); });
    DisableReg();
}

void TForm1::ZeileLschen1Click() {
    if (!rueckfragen.frageJaNein("Datenpaar löschen",
                                 "Soll das ausgewählte Datenpaar wirklich gelöscht werden?"))
        return;
    // The row is fixed before the change and captured by value, since the deletion shifts the rows
    // below it.
    const size_t zeile = GridDaten->aktuelleZeile();
    GridDaten->modell()->massenAenderung([zeile](TabellenTexte& t) { t.zeileEntfernen(zeile); });
    // Takes the shortened table over again, so that the measurement set drops the deleted pair as
    // well.
    ButtonOK->click();
}

void TForm1::Sortieren1Click() {
    // Sorts the measured numbers, not the cell texts; the table then has to be rewritten from them
    // to show the new order.
    HeapSort(z.MessWerte);
    TabelleFormat(z.Tabelle.KommastellenX, z.Tabelle.KommastellenY);
}

void TForm1::Formatieren1Click() {
    rueckfragen.zeigeModal(*Form3);
    TabelleFormat(z.Tabelle.KommastellenX, z.Tabelle.KommastellenY);
}

// Pair i goes to row i + 1 because row 0 is the header: three pairs fill rows 1 to 3, and rows
// from 4 on keep their texts. Y is read up to the length of X, so it must be at least as long.
void TForm1::TabelleFormat(int DecimalsX, int DecimalsY) {
    const TMessWerte& m = z.MessWerte;
    const size_t n = m.X.size();
    GridDaten->modell()->massenAenderung([&](TabellenTexte& t) {
        t.reserviere(n);
        for (size_t i = 0; i < n; ++i) {
            t.setzeText(0, i + 1, ZahlFest(m.X[i], 8, DecimalsX));
            t.setzeText(1, i + 1, ZahlFest(m.Y[i], 8, DecimalsY));
        }
    });
}
