// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pairs of a fit with their fitted values and residuals as a read-only
// table. The texts are made when the view asks for a cell, so a million
// pairs cost no more than the rows on screen.

#include "kern/regression/fitdetails.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

class ResiduenModell : public QAbstractTableModel {
    Q_OBJECT
public:
    // Holds on to `paare` for as long as the view may ask.
    explicit ResiduenModell(std::shared_ptr<const std::vector<PaarDetails>> paare,
                            QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const std::vector<PaarDetails>> m_paare;
};
