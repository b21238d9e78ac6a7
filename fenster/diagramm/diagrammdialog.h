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

class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(DiagrammEinstellungen& einstellungen, FensterRueckfragen& rueckfragen,
           QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* EditXBeschriftung;
    QLabel* Label3;
    QLineEdit* EditYBeschriftung;
    QLabel* Label8;
    QCheckBox* CheckBoxSkal;
    QLabel* Label9;
    QLineEdit* EditxSkal;
    QLabel* Label10;
    QLineEdit* EditySkal;
    QLabel* Label4;
    QLineEdit* EditSchriftart;
    QLabel* Label5;
    QLabel* Label6;
    QPlainTextEdit* MemoFarbeDP;
    QLabel* Label7;
    QPlainTextEdit* MemoFarbeK;
    QPushButton* ButtonOK;
    QPushButton* Button1;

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

    void FormCreate();
    void FormShow();
    void ButtonOKClick();
    void Button1Click();
    void EditSchriftartClick();
    void MemoFarbeDPClick();
    void MemoFarbeKClick();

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
    QFont FontDialog1Schrift; // the font dialog's own font: the last one confirmed in it
    QColor ColorDialog1Farbe; // the colour dialog's colour: the last one confirmed in it
};
