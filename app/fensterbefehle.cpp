// The main window's slots: each forwards to the session and shows what it
// returns. Only painting, the clipboard and the program's own dialogs are
// the window's own work.

#include "app/fehler.h"
#include "app/hauptfenster.h"
#include "diagram/bildflaeche.h"
#include "diagram/diagrammdialog.h"
#include "diagram/diagrammmalen.h"
#include "regression/detailsdialog.h"
#include "table/tabellenformatdialog.h"
#include "table/wertetabelle.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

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

void TForm1::Lschen1Click() {
    if (const auto u = sitzung.Lschen1Click()) anwenden(*u);
}

void TForm1::ZeileLschen1Click() {
    if (const auto u = sitzung.ZeileLschen1Click(GridDaten->aktuelleZeile())) zeigeUebernahme(*u);
}

void TForm1::Sortieren1Click() {
    sitzung.Sortieren1Click();
}

void TForm1::Formatieren1Click() {
    rueckfragen.zeigeModal(*Form3);
    sitzung.TabelleFormat(z.Tabelle.KommastellenX, z.Tabelle.KommastellenY);
}

// --- Regression ---

void TForm1::RegressionsAufruf(QAction* Sender) {
    const ModellTexte texte = sitzung.RegressionsAufruf(Sender->data().toInt());
    EditFunktion->setText(QString::fromStdString(texte.gleichung));
    EditFunktion->setCursorPosition(0); // show the equation from its start
    MemoReg->setPlainText(QString::fromStdString(texte.bericht).replace("\r\n", "\n"));
    anwenden(Uebergang::Ergebnis);
}

void TForm1::Details1Click() {
    DetailsDialog dialog(sitzung.Details(), rueckfragen, this);
    rueckfragen.zeigeModal(dialog);
}

// --- The diagram ---

void TForm1::ButtonImageClearClick() {
    bildLoeschen(Bild->raster());
    Bild->update();
}

void TForm1::ButtonWerteClick() {
    QImage& raster = Bild->raster();
    bildLoeschen(raster);
    Bild->update();
    const PlotGeometrie g = sitzung.WertePlotten(raster.width(), raster.height());
    plotMalen(raster, g, z.MessWerte, z.Diagramm, z.Diagramm.XBeschriftung,
              z.Diagramm.YBeschriftung);
    Bild->update();
    anwenden(Uebergang::Geplottet);
}

void TForm1::ButtonAusgleichskurveClick() {
    ButtonWerteClick();
    QImage& raster = Bild->raster();
    kurveMalen(raster, sitzung.Ausgleichskurve(raster.width(), raster.height()), z.Diagramm.FarbeK);
    Bild->update();
    anwenden(Uebergang::Geplottet);
}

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

void TForm1::bildSpeichern(Bildformat format) {
    const QImage& raster = Bild->raster();
    sitzung.bildSpeichern(
        format,
        [&raster] {
            // Rows of an RGB888 image may be padded; the writers want them packed.
            const QImage rgb = raster.convertToFormat(QImage::Format_RGB888);
            std::string b;
            const qsizetype zeile = qsizetype(rgb.width()) * 3;
            b.reserve(static_cast<size_t>(zeile * rgb.height()));
            for (int y = 0; y < rgb.height(); ++y)
                b.append(reinterpret_cast<const char*>(rgb.constScanLine(y)),
                         static_cast<size_t>(zeile));
            return b;
        },
        raster.width(), raster.height());
}

void TForm1::Speichern1Click() {
    bildSpeichern(Bildformat::Jpeg);
}

void TForm1::AlsBMPSpeichern1Click() {
    bildSpeichern(Bildformat::Bmp);
}

void TForm1::InZwischenablagekopieren1Click() {
    QClipboard* ablage = QGuiApplication::clipboard();
    if (!ablage) throw Dateifehler("Zwischenablage kann nicht geöffnet werden");
    ablage->clear();
    ablage->setImage(Bild->raster());
}

void TForm1::Programmbeenden1Click() {
    close();
}
