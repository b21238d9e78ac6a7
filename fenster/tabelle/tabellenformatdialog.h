#pragma once
// The table format dialog: the decimals of the x and y column.

#include "kern/basis/zustand.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    TForm3(TabellenFormat& format, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QSpinBox* SpinEdit1;
    QLabel* Label3;
    QSpinBox* SpinEdit2;
    QPushButton* ButtonOK;

    void FormShow();
    void ButtonOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TabellenFormat& format;
};
