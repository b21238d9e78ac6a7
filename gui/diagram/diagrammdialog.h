#pragma once
// The diagram settings dialog: axis captions, tick steps with the switch for
// automatic steps, the diagram font and the colours of points and curve.

#include "base/zustand.h"
#include "fenster/fensterrueckfragen.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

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

    DiagrammEinstellungen& e;
    FensterRueckfragen& rueckfragen;
    QFont FontDialog1Schrift; // the font dialog's own font: the last one confirmed in it
    QColor ColorDialog1Farbe; // the colour dialog's colour: the last one confirmed in it
};
