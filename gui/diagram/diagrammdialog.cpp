#include "diagram/diagrammdialog.h"

#include "base/fehler.h"
#include "base/zahltexte.h"
#include "diagram/beschriftung.h"
#include "diagram/schrift.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

QLabel* beschriftung(const QString& text, QWidget* eltern, int links, int oben, bool fett = false) {
    auto* l = new QLabel(text, eltern);
    if (fett) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->move(links, oben);
    l->adjustSize();
    return l;
}

QLineEdit* eingabe(const QString& text, QWidget* eltern, int links, int oben, int breite) {
    auto* e = new QLineEdit(text, eltern);
    e->setGeometry(links, oben, breite, 21);
    return e;
}

QPlainTextEdit* farbfeld(QWidget* eltern, int links, int oben) {
    auto* m = new QPlainTextEdit(eltern);
    m->setGeometry(links, oben, 73, 17);
    m->setFocusPolicy(Qt::ClickFocus);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setAutoFillBackground(true);
    return m;
}

void hintergrund(QPlainTextEdit* feld, Farbe farbe) {
    QPalette p = feld->palette();
    p.setColor(QPalette::Base, alsQColor(farbe));
    feld->setPalette(p);
}

} // namespace

TForm2::TForm2(DiagrammEinstellungen& einstellungen, FensterRueckfragen& r, QWidget* parent)
    : QDialog(parent), e(einstellungen), rueckfragen(r), ColorDialog1Farbe(Qt::black) {
    setWindowTitle("Diagrammeinstellungen");
    QFont schrift = font();
    schrift.setPointSize(8);
    setFont(schrift);
    setFixedSize(207, 342);
    move(239, 103);
    FontDialog1Schrift = schrift;

    Label1 = beschriftung("Achsenbeschriftungen", this, 8, 8, true);
    Label2 = beschriftung("x-Achse", this, 24, 36);
    EditXBeschriftung = eingabe("x", this, 72, 32, 121);
    Label3 = beschriftung("y-Achse", this, 24, 68);
    EditYBeschriftung = eingabe("y", this, 72, 64, 121);
    Label8 = beschriftung("Skalierung", this, 8, 96, true);
    CheckBoxSkal = new QCheckBox("automatisch", this);
    CheckBoxSkal->setGeometry(104, 96, 100, 17);
    CheckBoxSkal->setChecked(e.SkalAutomatisch);
    // The plot reads the switch as it stands, however the dialog was closed.
    connect(CheckBoxSkal, &QCheckBox::toggled, this, [this](bool an) { e.SkalAutomatisch = an; });
    Label9 = beschriftung("x-Achse", this, 24, 124);
    EditxSkal = eingabe("1", this, 72, 120, 121);
    Label10 = beschriftung("y-Achse", this, 24, 156);
    EditySkal = eingabe("1", this, 72, 152, 121);
    Label4 = beschriftung("Schriftart", this, 8, 184, true);
    EditSchriftart = eingabe("", this, 24, 208, 169);
    Label5 = beschriftung("Farben", this, 8, 240, true);
    Label6 = beschriftung("Datenpunkte", this, 24, 256);
    MemoFarbeDP = farbfeld(this, 24, 272);
    Label7 = beschriftung("Kurve", this, 120, 256);
    MemoFarbeK = farbfeld(this, 120, 272);
    ButtonOK = new QPushButton("OK", this);
    ButtonOK->setGeometry(8, 304, 89, 25);
    Button1 = new QPushButton("Abbrechen", this);
    Button1->setGeometry(104, 304, 89, 25);
    for (QPushButton* b : {ButtonOK, Button1}) b->setAutoDefault(false);

    setTabOrder(ButtonOK, EditXBeschriftung);
    setTabOrder(EditXBeschriftung, EditYBeschriftung);
    setTabOrder(EditYBeschriftung, Button1);
    setTabOrder(Button1, EditSchriftart);
    setTabOrder(EditSchriftart, EditxSkal);
    setTabOrder(EditxSkal, EditySkal);
    setTabOrder(EditySkal, CheckBoxSkal);

    auto geschuetzt = [this](void (TForm2::*handler)()) {
        return [this, handler] {
            mitFehlerbericht(rueckfragen, [this, handler] { (this->*handler)(); });
        };
    };
    connect(ButtonOK, &QPushButton::clicked, this, geschuetzt(&TForm2::ButtonOKClick));
    connect(Button1, &QPushButton::clicked, this, geschuetzt(&TForm2::Button1Click));
    for (QWidget* feld :
         {static_cast<QWidget*>(EditSchriftart), MemoFarbeDP->viewport(), MemoFarbeK->viewport()}) {
        feld->installEventFilter(this);
    }
    FormCreate();
}

void TForm2::FormCreate() {
    MemoFarbeDP->clear();
    MemoFarbeK->clear();
}

void TForm2::FormShow() {
    EditXBeschriftung->setText(QString::fromStdString(e.XBeschriftung));
    EditYBeschriftung->setText(QString::fromStdString(e.YBeschriftung));
    EditxSkal->setText(QString::fromStdString(ZahlAllgemein(e.XSkal, 15)));
    EditySkal->setText(QString::fromStdString(ZahlAllgemein(e.YSkal, 15)));
    zeigeSchrift();
    hintergrund(MemoFarbeDP, e.FarbeDP);
    hintergrund(MemoFarbeK, e.FarbeK);
}

void TForm2::zeigeSchrift() {
    EditSchriftart->setText(
        QString::fromStdString(e.Schrift.name + " " + GanzzahlText(e.Schrift.punkte)));
}

void TForm2::ButtonOKClick() {
    // A pasted line break or escape has no place in a caption: dropped.
    e.XBeschriftung = ohneSteuerzeichen(EditXBeschriftung->text().toStdString());
    e.YBeschriftung = ohneSteuerzeichen(EditYBeschriftung->text().toStdString());
    if (!CheckBoxSkal->isChecked()) {
        try {
            e.XSkal = alsDouble(TextZahl(EditxSkal->text().toStdString()));
            e.YSkal = alsDouble(TextZahl(EditySkal->text().toStdString()));
        } catch (const Datenfehler&) {
            rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Ungültiges Zeichen",
                                "Sie haben als Zahl ein ungültiges Zeichen eingegeben! \r\n"
                                "Korrigieren Sie den Fehler!");
            return;
        }
    }
    accept();
}

void TForm2::Button1Click() {
    reject();
}

void TForm2::EditSchriftartClick() {
    const std::optional<QFont> wahl = rueckfragen.schriftWaehlen(FontDialog1Schrift);
    if (!wahl) return;
    FontDialog1Schrift = *wahl;
    e.Schrift = alsSchriftInfo(*wahl, e.Schrift.farbe);
    zeigeSchrift();
}

void TForm2::farbeWaehlen(QPlainTextEdit* feld, Farbe& farbe) {
    if (const std::optional<QColor> wahl = rueckfragen.farbeWaehlen(ColorDialog1Farbe)) {
        ColorDialog1Farbe = *wahl;
        farbe = alsFarbe(*wahl);
        hintergrund(feld, farbe);
    }
    feld->clear();
}

void TForm2::MemoFarbeDPClick() {
    farbeWaehlen(MemoFarbeDP, e.FarbeDP);
}
void TForm2::MemoFarbeKClick() {
    farbeWaehlen(MemoFarbeK, e.FarbeK);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

bool TForm2::eventFilter(QObject* objekt, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (objekt == EditSchriftart)
            EditSchriftartClick();
        else if (objekt == MemoFarbeDP->viewport())
            MemoFarbeDPClick();
        else if (objekt == MemoFarbeK->viewport())
            MemoFarbeKClick();
    }
    return QDialog::eventFilter(objekt, event);
}
