// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/tabelle/ablesedialog.h"

#include "kern/basis/fehler.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Lets the user edit a reading accuracy that belongs to the caller. The constructor fills the
// fields from it and connects the signals afterwards; from then on the captions follow the radio
// buttons. Only a confirmed, readable value is written back, so cancelling leaves the caller's
// choice as it was. Both references are kept, so their objects must outlive the dialog.
AbleseDialog::AbleseDialog(Ablesegenauigkeit& w, Rueckfragen& r, QWidget* parent)
    : QDialog(parent), wahl(w), rueckfragen(r) {
    setWindowTitle("Ablesegenauigkeit");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    // Two groups of radio buttons in one dialog: each its own choice.
    auto* spalten = new QHBoxLayout;
    RadioDY = new QRadioButton("Δy", this);
    RadioDX = new QRadioButton("Δx", this);
    auto* spaltenGruppe = new QButtonGroup(this);
    for (QRadioButton* b : {RadioDY, RadioDX}) {
        spaltenGruppe->addButton(b);
        spalten->addWidget(b);
    }
    form->addRow("Spalte:", spalten);

    auto* arten = new QVBoxLayout;
    RadioFest = new QRadioButton("fester Wert", this);
    // Its text depends on the chosen column and is set by texteAnpassen().
    RadioProzent = new QRadioButton(this);
    auto* artGruppe = new QButtonGroup(this);
    for (QRadioButton* b : {RadioFest, RadioProzent}) {
        artGruppe->addButton(b);
        arten->addWidget(b);
    }
    form->addRow("Unsicherheit:", arten);

    LabelWert = new QLabel(this);
    EditWert = new QLineEdit(this);
    form->addRow(LabelWert, EditWert);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    ButtonOK = new QPushButton("OK", this);
    ButtonOK->setDefault(true);
    ButtonAbbrechen = new QPushButton("Abbrechen", this);
    knoepfe->addWidget(ButtonOK);
    knoepfe->addWidget(ButtonAbbrechen);
    layout->addLayout(knoepfe);

    (wahl.spalte == spalteDX ? RadioDX : RadioDY)->setChecked(true);
    (wahl.prozent ? RadioProzent : RadioFest)->setChecked(true);
    // A value of zero or less counts as none yet, and the field stays empty.
    if (wahl.wert > 0) EditWert->setText(QString::fromStdString(genauerText(wahl.wert)));
    // Called directly because the signals are not connected yet, so setting the buttons above has
    // not filled in the captions.
    texteAnpassen();

    const std::pair<QObject*, const char*> namen[] = {
        {RadioDY, "RadioDY"},     {RadioDX, "RadioDX"},
        {RadioFest, "RadioFest"}, {RadioProzent, "RadioProzent"},
        {LabelWert, "LabelWert"}, {EditWert, "EditWert"},
        {ButtonOK, "ButtonOK"},   {ButtonAbbrechen, "ButtonAbbrechen"}};
    for (const auto& [teil, name] : namen) teil->setObjectName(name);

    // A switch within a group toggles two buttons and so calls the slot twice. That does no harm,
    // as it only derives the texts from the present state.
    for (QRadioButton* b : {RadioDY, RadioDX, RadioFest, RadioProzent})
        connect(b, &QRadioButton::toggled, this, &AbleseDialog::texteAnpassen);
    connect(ButtonOK, &QPushButton::clicked, this, &AbleseDialog::uebernehmen);
    connect(ButtonAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    EditWert->setFocus();
}

void AbleseDialog::texteAnpassen() {
    const QString betrag = RadioDX->isChecked() ? "|x|" : "|y|";
    RadioProzent->setText("Prozent von " + betrag);
    LabelWert->setText(RadioProzent->isChecked() ? "Prozent:" : "Wert:");
}

void AbleseDialog::uebernehmen() {
    const bool prozent = RadioProzent->isChecked();
    // Left without a value because the failing path returns; past the try block it has been
    // assigned.
    double wert;
    try {
        wert = ablesezahl(EditWert->text().toStdString(), prozent);
    } catch (const Datenfehler& f) {
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Ablesegenauigkeit",
                            QString::fromUtf8(f.what()));
        // With the rejected text selected, the next typing replaces it.
        EditWert->setFocus();
        EditWert->selectAll();
        return;
    }
    // Written in one go and before accept(), so the caller finds the complete new choice when the
    // dialog ends.
    wahl = {RadioDX->isChecked() ? spalteDX : spalteDY, prozent, wert};
    accept();
}
