// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/regression/residuenmodell.h"

#include "kern/regression/fitdetailstext.h"

#include <algorithm>
#include <climits>

// Offers a shared, constant list of pairs to a view, one row per pair and one column per number.
// Nothing is cached: data() formats the requested number on each call. As the list cannot change
// through this model, it never announces changes.
ResiduenModell::ResiduenModell(std::shared_ptr<const std::vector<PaarDetails>> paare,
                               QObject* parent)
    : QAbstractTableModel(parent), m_paare(std::move(paare)) {}

int ResiduenModell::rowCount(const QModelIndex& parent) const {
    // A valid parent means a cell, and cells of a flat table have no children.
    if (parent.isValid()) return 0;
    // Qt counts rows as int, so a longer list is cut at INT_MAX.
    return static_cast<int>(std::min<size_t>(m_paare->size(), INT_MAX));
}

int ResiduenModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 4;
}

QVariant ResiduenModell::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    const PaarDetails& p = (*m_paare)[static_cast<size_t>(index.row())];
    // The order must match the captions in headerData() and the count of 4 in columnCount().
    const double werte[] = {p.x, p.y, p.angepasst, p.residuum};
    return QString::fromStdString(fitDetailsZahl(werte[index.column()]));
}

QVariant ResiduenModell::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        static const char* const titel[] = {"x", "y", "y angepasst", "Residuum"};
        if (section >= 0 && section < 4) return QString(titel[section]);
        return {};
    }
    // The rows are numbered from 1, as in the value table.
    return QAbstractTableModel::headerData(section, orientation, role);
}
