// The handler of the six items of the menu "Regression".

#include "app/hauptfenster.h"
#include "regression/modelle.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

void TForm1::RegressionsAufruf(QAction* Sender) {
    const int modell = Sender->data().toInt();
    const double r = modellRechnen(modell, z.MessWerte, z.Fit);
    const ModellTexte texte = modellTexte(modell, z.Fit, r);
    z.Fit.RegTyp = modell;
    EditFunktion->setText(QString::fromStdString(texte.gleichung));
    EditFunktion->setCursorPosition(0); // show the equation from its start
    MemoReg->setPlainText(QString::fromStdString(texte.bericht).replace("\r\n", "\n"));
    anwenden(Uebergang::Ergebnis);
}
