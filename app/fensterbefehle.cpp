// The main window's slots: each forwards to the session and shows what it
// returns. Only painting, the clipboard and the program's own dialogs are
// the window's own work.

#include "app/fehler.h"
#include "app/hauptfenster.h"
#include "diagram/bildflaeche.h"
#include "diagram/diagrammdialog.h"
#include "files/bildformate.h"
#include "files/druckseite.h"
#include "table/tabellenformatdialog.h"
#include "table/wertetabelle.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>

// Two steps: when the take-over carries a release, each regression entry is switched by whether
// its model is allowed, then the transition is applied to the other controls. Without a release
// the entries keep their state. An entry whose tag belongs to no model is passed over.
void TForm1::zeigeUebernahme(const Uebernahme& u) {
    if (u.freigabe) {
        for (QAction* punkt : Regression1->actions())
            if (const ModellEintrag* m = modellZuTag(punkt->data().toInt()))
                punkt->setEnabled(modellErlaubt(*m, *u.freigabe));
    }
    anwenden(u.uebergang);
}

// --- The value table ---

void TForm1::ButtonOKClick() {
    zeigeUebernahme(sitzung.ButtonOKClick());
}

// An empty result means nothing is to change, so the controls stay as they are.
void TForm1::Lschen1Click() {
    if (const auto u = sitzung.Lschen1Click()) anwenden(*u);
}

// Unlike Lschen1Click this gets a full take-over, which can also switch the regression entries.
void TForm1::ZeileLschen1Click() {
    if (const auto u = sitzung.ZeileLschen1Click(GridDaten->aktuelleZeile())) zeigeUebernahme(*u);
}

void TForm1::Sortieren1Click() {
    sitzung.Sortieren1Click();
}

// Form3 must have been set through setzeDialoge. The modal call returns once the dialog is closed,
// so the decimals are read from the shared state after the user's changes, however it was closed.
void TForm1::Formatieren1Click() {
    rueckfragen.zeigeModal(*Form3);
    sitzung.TabelleFormat(z.Tabelle.KommastellenX, z.Tabelle.KommastellenY);
}

// --- Regression ---

void TForm1::RegressionsAufruf(QAction* Sender) {
    // The tag was stored in the action by createMenus. If the session throws here, the equation,
    // report and controls still show the previous result.
    const ModellTexte texte = sitzung.RegressionsAufruf(Sender->data().toInt());
    EditFunktion->setText(QString::fromStdString(texte.gleichung));
    EditFunktion->setCursorPosition(0); // show the equation from its start
    MemoReg->setPlainText(QString::fromStdString(texte.bericht).replace("\r\n", "\n"));
    anwenden(Uebergang::Ergebnis);
}

// --- The diagram ---

void TForm1::ButtonImageClearClick() {
    Bild->loeschen();
}

void TForm1::ButtonWerteClick() {
    Bild->loeschen();
    const QSize groesse = Bild->raster().size();
    Bild->malen(sitzung.WerteZeichnen(groesse.width(), groesse.height()));
    anwenden(Uebergang::Geplottet);
}

// Redrawing the values first also clears the picture, so repeated clicks never stack one curve on
// another.
void TForm1::ButtonAusgleichskurveClick() {
    ButtonWerteClick();
    const QSize groesse = Bild->raster().size();
    Bild->malen(sitzung.KurveZeichnen(groesse.width(), groesse.height()));
    anwenden(Uebergang::Geplottet);
}

// Form2 can be null, and the command then does nothing.
void TForm1::SetupClick() {
    if (Form2) rueckfragen.zeigeModal(*Form2);
}

// --- Files ---

void TForm1::Datenspeichern1Click() {
    sitzung.Datenspeichern1Click();
}

void TForm1::Datenladen1Click() {
    zeigeUebernahme(sitzung.Datenladen1Click());
}

void TForm1::ImportCasio1Click() {
    zeigeUebernahme(sitzung.ImportCasio1Click());
}

// The pixels are handed over as a function, which leaves the conversion to RGB to the session.
void TForm1::bildSpeichern(Bildformat format) {
    const QImage& raster = Bild->raster();
    sitzung.bildSpeichern(
        format, [&raster] { return rgbBytes(raster); }, raster.width(), raster.height());
}

void TForm1::Speichern1Click() {
    bildSpeichern(Bildformat::Jpeg);
}

void TForm1::AlsBMPSpeichern1Click() {
    bildSpeichern(Bildformat::Bmp);
}

void TForm1::AlsPNGSpeichern1Click() {
    sitzung.bildDateiSpeichern(Bildformat::Png, [this] { return pngBytes(Bild->raster()); });
}

// SVG and PDF are made from the drawing itself, PNG from its raster.
void TForm1::AlsSVGSpeichern1Click() {
    sitzung.bildDateiSpeichern(Bildformat::Svg, [this] { return svgBytes(Bild->bild()); });
}

void TForm1::AlsPDFSpeichern1Click() {
    sitzung.bildDateiSpeichern(Bildformat::Pdf, [this] { return pdfBytes(Bild->bild()); });
}

// Cancelling the printer choice returns before anything is painted.
void TForm1::Drucken1Click() {
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setDocName("Kurvalo");
    if (!rueckfragen.druckerWaehlen(drucker)) return;
    druckseiteMalen(drucker, Bild->bild(), sitzung.fitTexte);
}

void TForm1::InZwischenablagekopieren1Click() {
    QClipboard* ablage = QGuiApplication::clipboard();
    if (!ablage) throw Dateifehler("Zwischenablage kann nicht geöffnet werden");
    ablage->clear();
    // The bitmap, and the same picture as PNG and SVG for programs that
    // take those.
    ablage->setMimeData(ablageDaten(Bild->bild()));
}

void TForm1::Programmbeenden1Click() {
    close();
}
