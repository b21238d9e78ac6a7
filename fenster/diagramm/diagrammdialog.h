// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The diagram settings dialog: axis captions, tick steps with the switch for
// automatic steps, the diagram font and the colours of points and curve;
// beside them the style with the report style's settings and the picture's
// size and resolution.

#include "fenster/hauptfenster/fensterrueckfragen.h"
#include "kern/basis/zustand.h"
#include "kern/dateien/diagrammeinstellungen.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

class Diagrammdialog : public QDialog {
    Q_OBJECT
public:
    Diagrammdialog(DiagrammEinstellungen& einstellungen, FensterRueckfragen& rueckfragen,
                   QWidget* parent = nullptr);

    QLabel* LabelAchsenbeschriftungen;
    QLabel* LabelXBeschriftung;
    QLineEdit* EditXBeschriftung;
    QLabel* LabelYBeschriftung;
    QLineEdit* EditYBeschriftung;
    QLabel* LabelSkalierung;
    QCheckBox* CheckBoxSkal;
    QLabel* LabelXSkal;
    QLineEdit* EditxSkal;
    QLabel* LabelYSkal;
    QLineEdit* EditySkal;
    QLabel* LabelSchriftart;
    QLineEdit* EditSchriftart;
    QLabel* LabelFarben;
    QLabel* LabelFarbeDatenpunkte;
    QPlainTextEdit* FeldFarbeDatenpunkte;
    QLabel* LabelFarbeKurve;
    QPlainTextEdit* FeldFarbeKurve;
    QPushButton* ButtonOK;
    QPushButton* ButtonAbbrechen;

    // The style and the report style's settings.
    QGroupBox* GroupStil;
    QRadioButton* RadioKlassisch;
    QRadioButton* RadioBericht;
    QCheckBox* CheckBoxNullpunkt;
    QLineEdit* EditXVon;
    QLineEdit* EditXBis;
    QLineEdit* EditYVon;
    QLineEdit* EditYBis;
    QCheckBox* CheckBoxDezimalkomma;
    QLineEdit* EditTitel;
    QCheckBox* CheckBoxGitter;
    QCheckBox* CheckBoxLegende;
    QComboBox* ComboLegende;
    QComboBox* ComboSymbol;
    QDoubleSpinBox* SpinSymbolGroesse;
    QDoubleSpinBox* SpinKurvenBreite;
    QCheckBox* CheckBoxBand;
    QSpinBox* SpinBreite;
    QSpinBox* SpinHoehe;
    QSpinBox* SpinDpi;

    void farbfelderLeeren();
    void einstellungenZeigen();
    void uebernehmen();
    void abbrechen();
    void schriftWaehlen();
    void datenpunktFarbeWaehlen();
    void kurvenFarbeWaehlen();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;

private:
    void farbeWaehlen(QPlainTextEdit* feld, Farbe& farbe);
    void zeigeSchrift();
    void createStil();
    void zeigeStil();
    // Reads the style's settings into `e`; false after a message about a
    // bad range, with nothing of them taken.
    bool stilUebernehmen();
    // The report style's own settings can be changed in the report style only.
    void stilFreigeben();
    // A new resolution keeps the picture's physical size: the size fields
    // follow it from the size shown with the dialog, until the user sets
    // a size.
    void dpiGeaendert(int dpi);
    Seiten m_seitenBeimZeigen{0, 0};
    int m_dpiBeimZeigen = 96;
    bool m_groesseGesetzt = false;
    bool m_seitenFolgen = false; // the size fields are being set to follow

    DiagrammEinstellungen& e;
    FensterRueckfragen& rueckfragen;
    QFont schriftdialogStart; // the font dialog's own font: the last one confirmed in it
    QColor farbdialogStart;   // the colour dialog's colour: the last one confirmed in it
};
