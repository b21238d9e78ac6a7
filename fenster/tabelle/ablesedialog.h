// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading accuracy dialog: which uncertainty column to fill, and with
// one value for every pair or a percentage of the pair's |y| (|x|).

#include "kern/tabelle/ablesegenauigkeit.h"
#include "sitzung/rueckfragen.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class AbleseDialog : public QDialog {
    Q_OBJECT
public:
    // Shows `wahl`; OK writes the choice back into it once the value reads
    // as a positive number, else a message says why and the dialog stays.
    AbleseDialog(Ablesegenauigkeit& wahl, Rueckfragen& rueckfragen, QWidget* parent = nullptr);

    QRadioButton* RadioDY;
    QRadioButton* RadioDX;
    QRadioButton* RadioFest;
    QRadioButton* RadioProzent;
    QLabel* LabelWert;
    QLineEdit* EditWert;
    QPushButton* ButtonOK;
    QPushButton* ButtonAbbrechen;

private:
    void uebernehmen();
    // The texts that name |y| or |x| follow the chosen column.
    void texteAnpassen();

    Ablesegenauigkeit& wahl;
    Rueckfragen& rueckfragen;
};
