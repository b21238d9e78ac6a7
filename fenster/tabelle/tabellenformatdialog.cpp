// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/tabelle/tabellenformatdialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <algorithm>

namespace {

// A decimals field takes digits, signs and decimal marks as typed; its
// value is the text read as a whole number, and any other text (an empty
// one too) reads as 0. The range 0..6 bounds the value as usual.
class KommastellenFeld : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& text, int&) const override {
        for (const QChar c : text)
            if (!c.isDigit() && !QStringLiteral("+-.,").contains(c)) return QValidator::Invalid;
        return QValidator::Acceptable;
    }
    int valueFromText(const QString& text) const override {
        static const QRegularExpression ganzeZahl(QStringLiteral("^[+-]?[0-9]+$"));
        if (!ganzeZahl.match(text).hasMatch()) return 0;
        const bool negativ = text.startsWith('-');
        // Only the digits decide; a long run of them is beyond the range anyway.
        const QString ziffern = text.mid(text.front().isDigit() ? 0 : 1);
        bool ok = false;
        const int betrag = ziffern.toInt(&ok);
        const int wert = ok ? betrag : maximum() + 1;
        return std::clamp(negativ ? -wert : wert, minimum(), maximum());
    }
};

QSpinBox* kommastellenFeld(QWidget* eltern, int links, int oben) {
    auto* feld = new KommastellenFeld(eltern);
    feld->setGeometry(links, oben, 41, 22);
    feld->setRange(0, 6);
    feld->setValue(3);
    return feld;
}

QLabel* beschriftung(const QString& text, QWidget* eltern, int links, int oben) {
    auto* l = new QLabel(text, eltern);
    l->move(links, oben);
    l->adjustSize();
    return l;
}

} // namespace

Formatdialog::Formatdialog(TabellenFormat& f, QWidget* parent) : QDialog(parent), format(f) {
    setWindowTitle("Tabelle formatieren");
    QFont schrift = font();
    schrift.setPointSize(8);
    setFont(schrift);
    setFixedSize(211, 98);
    move(383, 225);

    LabelKommastellen = beschriftung("Kommastellen", this, 8, 8);
    QFont fett = LabelKommastellen->font();
    fett.setBold(true);
    LabelKommastellen->setFont(fett);
    LabelKommastellen->adjustSize();
    LabelXWerte = beschriftung("x-Werte", this, 8, 37);
    SpinKommastellenX = kommastellenFeld(this, 56, 32);
    LabelYWerte = beschriftung("y-Werte", this, 112, 37);
    SpinKommastellenY = kommastellenFeld(this, 160, 32);
    ButtonOK = new QPushButton("OK", this);
    ButtonOK->setGeometry(8, 64, 89, 25);
    ButtonOK->setAutoDefault(false);
    connect(ButtonOK, &QPushButton::clicked, this, &Formatdialog::uebernehmen);

    setTabOrder(SpinKommastellenX, SpinKommastellenY);
    setTabOrder(SpinKommastellenY, ButtonOK);
}

void Formatdialog::formatZeigen() {
    SpinKommastellenX->setValue(format.KommastellenX);
    SpinKommastellenY->setValue(format.KommastellenY);
    SpinKommastellenX->setFocus();
}

void Formatdialog::uebernehmen() {
    format.KommastellenX = SpinKommastellenX->value();
    format.KommastellenY = SpinKommastellenY->value();
    accept();
}

void Formatdialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) formatZeigen();
}

// However the dialog is closed, its result is OK; the close box stores nothing.
void Formatdialog::closeEvent(QCloseEvent* event) {
    setResult(QDialog::Accepted);
    QDialog::closeEvent(event);
}
