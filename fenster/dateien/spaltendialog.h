// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The column choice of the text import: the file's column names and first
// rows, and which numeric column is x and which is y, and optionally Δy and Δx.

#include "kern/dateien/textimport.h"

#include <QDialog>

class QComboBox;

class SpaltenDialog : public QDialog {
    Q_OBJECT
public:
    // `x` and `y` are the preselected columns (indices into the file's columns).
    SpaltenDialog(const TextDatei& datei, size_t x, size_t y, QWidget* parent = nullptr);
    size_t xSpalte() const;
    size_t ySpalte() const;
    // The columns of the uncertainties, keineSpalte for none.
    size_t dySpalte() const;
    size_t dxSpalte() const;

private:
    std::vector<size_t> m_zahlenSpalten;
    QComboBox* m_x;
    QComboBox* m_y;
    QComboBox* m_dy;
    QComboBox* m_dx;
};
