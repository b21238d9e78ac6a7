// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The details of the last fit for a lab report: the figures, each
// coefficient with its standard error and 95 % confidence interval, the
// notes on how they are formed, a plot and a table of the residuals.
// "Kopieren" puts the figures and the table on the clipboard as
// tab-separated text.

#include "kern/regression/fitdetails.h"
#include "sitzung/rueckfragen.h"

#include <QDialog>
#include <memory>

class DetailsDialog : public QDialog {
    Q_OBJECT
public:
    // The residual plot takes the style and font of `diagramm`.
    DetailsDialog(FitDetails details, Rueckfragen& rueckfragen, QWidget* parent = nullptr,
                  const DiagrammEinstellungen& diagramm = {});

private:
    void allesKopieren();

    // Shared with the residual table and plot, which the dialog's base
    // class deletes only after the dialog's own members are gone.
    std::shared_ptr<const FitDetails> m_details;
    Rueckfragen& m_rueckfragen;
};
