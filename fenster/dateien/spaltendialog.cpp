// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/dateien/spaltendialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Names may be missing or empty, so the column's number counted from 1 stands in: index 0 becomes
// "Spalte 1".
QString spaltenName(const TextDatei& d, size_t s) {
    if (s < d.namen.size() && !d.namen[s].empty()) return QString::fromStdString(d.namen[s]);
    return QString("Spalte %1").arg(s + 1);
}

} // namespace

// m_zahlenSpalten links the combo boxes to the file: entry i of the x and y boxes stands for
// column m_zahlenSpalten[i]. With numeric columns 0, 2 and 5, entry 1 means column 2. The boxes
// are filled in this order, so the vector must not change afterwards.
SpaltenDialog::SpaltenDialog(const TextDatei& datei, size_t x, size_t y, QWidget* parent)
    : QDialog(parent), m_zahlenSpalten(datei.zahlenSpalten()) {
    setWindowTitle("Spalten wählen");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Die Datei enthält mehrere Spalten mit Zahlen. Wählen Sie die "
                                 "Spalten für x und y:"));

    // The first rows as the file has them, under the columns' names.
    const int zeilen = static_cast<int>(std::min<size_t>(datei.vorschau.size(), 8));
    auto* vorschau = new QTableWidget(zeilen, static_cast<int>(datei.spalten()), this);
    vorschau->setObjectName("vorschau");
    QStringList kopf;
    for (size_t s = 0; s < datei.spalten(); ++s) kopf << spaltenName(datei, s);
    vorschau->setHorizontalHeaderLabels(kopf);
    for (int z = 0; z < zeilen; ++z) {
        const auto& felder = datei.vorschau[static_cast<size_t>(z)];
        // A row may have fewer or more fields than the table has columns: missing cells stay
        // empty, surplus fields are not shown.
        for (size_t s = 0; s < felder.size() && s < datei.spalten(); ++s)
            vorschau->setItem(z, static_cast<int>(s),
                              new QTableWidgetItem(QString::fromStdString(felder[s])));
    }
    vorschau->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vorschau->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    vorschau->setMinimumWidth(420);
    layout->addWidget(vorschau);

    auto* wahl = new QFormLayout;
    m_x = new QComboBox(this);
    m_y = new QComboBox(this);
    m_x->setObjectName("xSpalte");
    m_y->setObjectName("ySpalte");
    for (size_t i = 0; i < m_zahlenSpalten.size(); ++i) {
        const QString name = spaltenName(datei, m_zahlenSpalten[i]);
        m_x->addItem(name);
        m_y->addItem(name);
        // If x is not among the numeric columns, the box stays on its first entry, which Qt
        // selects when it is added to an empty box.
        if (m_zahlenSpalten[i] == x) m_x->setCurrentIndex(static_cast<int>(i));
        if (m_zahlenSpalten[i] == y) m_y->setCurrentIndex(static_cast<int>(i));
    }
    // Uncertainties are optional: "keine" leads and is preselected.
    for (QComboBox** feld : {&m_dy, &m_dx}) {
        *feld = new QComboBox(this);
        (*feld)->addItem("keine");
        // "keine" shifts these entries by one against m_zahlenSpalten; gewaehlt takes the shift
        // back.
        for (const size_t spalte : m_zahlenSpalten) (*feld)->addItem(spaltenName(datei, spalte));
    }
    m_dy->setObjectName("dySpalte");
    m_dx->setObjectName("dxSpalte");
    wahl->addRow("x-Werte:", m_x);
    wahl->addRow("y-Werte:", m_y);
    wahl->addRow("Δy:", m_dy);
    wahl->addRow("Δx:", m_dx);
    layout->addLayout(wahl);

    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knoepfe->button(QDialogButtonBox::Ok)->setText("OK");
    knoepfe->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
    // The buttons just end the dialog with a result. The choice stays in the boxes, so the caller
    // reads it through the getters while the dialog still exists.
    connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(knoepfe);
    m_x->setFocus(); // the keys choose at once: Down, Tab, Down, Return
}

// A box without entries has index -1, which turns into a huge size_t; at() then throws
// std::out_of_range instead of reading past the vector.
size_t SpaltenDialog::xSpalte() const {
    return m_zahlenSpalten.at(static_cast<size_t>(m_x->currentIndex()));
}

size_t SpaltenDialog::ySpalte() const {
    return m_zahlenSpalten.at(static_cast<size_t>(m_y->currentIndex()));
}

namespace {

// Index 0 is "keine" and -1 an empty selection, both give keineSpalte. Index 2 gives spalten[1],
// because the numeric columns start at entry 1.
size_t gewaehlt(const QComboBox* feld, const std::vector<size_t>& spalten) {
    const int i = feld->currentIndex();
    return i <= 0 ? keineSpalte : spalten.at(static_cast<size_t>(i - 1));
}

} // namespace

size_t SpaltenDialog::dySpalte() const {
    return gewaehlt(m_dy, m_zahlenSpalten);
}

size_t SpaltenDialog::dxSpalte() const {
    return gewaehlt(m_dx, m_zahlenSpalten);
}
