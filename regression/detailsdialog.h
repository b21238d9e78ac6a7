#pragma once
// The details of the last fit for a lab report: the figures, each
// coefficient with its standard error and 95 % confidence interval, the
// notes on how they are formed, a plot and a table of the residuals.
// "Kopieren" puts the figures and the table on the clipboard as
// tab-separated text.

#include "app/rueckfragen.h"
#include "regression/fitdetails.h"

#include <QDialog>

class DetailsDialog : public QDialog {
    Q_OBJECT
public:
    DetailsDialog(FitDetails details, Rueckfragen& rueckfragen, QWidget* parent = nullptr);

private:
    void KopierenClick();

    // The table and the plot read the pairs from here while the dialog lives.
    const FitDetails m_details;
    Rueckfragen& m_rueckfragen;
};
