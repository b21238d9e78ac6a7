// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The table format dialog: the decimals of the x and y column.

#include "kern/basis/zustand.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class Formatdialog : public QDialog {
    Q_OBJECT
public:
    Formatdialog(TabellenFormat& format, QWidget* parent = nullptr);

    QLabel* LabelKommastellen;
    QLabel* LabelXWerte;
    QSpinBox* SpinKommastellenX;
    QLabel* LabelYWerte;
    QSpinBox* SpinKommastellenY;
    QPushButton* ButtonOK;

    void formatZeigen();
    void uebernehmen();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TabellenFormat& format;
};
