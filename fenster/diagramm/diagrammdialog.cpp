// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/diagramm/diagrammdialog.h"

#include "bild/schrift.h"
#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/diagrammeinstellungen.h"
#include "kern/diagramm/beschriftung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>

namespace {

// The dialog places these labels by hand without a layout, so each must be sized to its text here,
// after the bold font is set.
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

// A text edit serving as a colour swatch: hintergrund paints it, and a click opens the colour
// choice through the event filter. Scroll bars would cover much of its 17 pixels of height.
QPlainTextEdit* farbfeld(QWidget* eltern, int links, int oben) {
    auto* m = new QPlainTextEdit(eltern);
    m->setGeometry(links, oben, 73, 17);
    m->setFocusPolicy(Qt::ClickFocus);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setAutoFillBackground(true);
    return m;
}

// Base is the palette role from which a text edit fills its background. The palette is copied
// first so that the other roles keep their colours.
void hintergrund(QPlainTextEdit* feld, Farbe farbe) {
    QPalette p = feld->palette();
    p.setColor(QPalette::Base, alsQColor(farbe));
    feld->setPalette(p);
}

} // namespace

// Works on the caller's settings by reference, so they must outlive the dialog. Most fields are
// filled when the dialog is shown and written back by uebernehmen; the scaling switch, the font
// and the colours change the settings at once.
Diagrammdialog::Diagrammdialog(DiagrammEinstellungen& einstellungen, FensterRueckfragen& r,
                               QWidget* parent)
    : QDialog(parent), e(einstellungen), rueckfragen(r), farbdialogStart(Qt::black) {
    setWindowTitle("Diagrammeinstellungen");
    QFont schrift = font();
    // Set before the children are made, because they inherit it and the labels take their size
    // from it.
    schrift.setPointSize(8);
    setFont(schrift);
    move(239, 103);
    schriftdialogStart = schrift;

    LabelAchsenbeschriftungen = beschriftung("Achsenbeschriftungen", this, 8, 8, true);
    LabelXBeschriftung = beschriftung("x-Achse", this, 24, 36);
    EditXBeschriftung = eingabe("x", this, 72, 32, 121);
    LabelYBeschriftung = beschriftung("y-Achse", this, 24, 68);
    EditYBeschriftung = eingabe("y", this, 72, 64, 121);
    LabelSkalierung = beschriftung("Skalierung", this, 8, 96, true);
    CheckBoxSkal = new QCheckBox("automatisch", this);
    CheckBoxSkal->setGeometry(104, 96, 100, 17);
    // einstellungenZeigen leaves this switch alone. It is set from the settings here, and from
    // then on each toggle is written back.
    CheckBoxSkal->setChecked(e.SkalAutomatisch);
    // The plot reads the switch as it stands, however the dialog was closed.
    connect(CheckBoxSkal, &QCheckBox::toggled, this, [this](bool an) { e.SkalAutomatisch = an; });
    LabelXSkal = beschriftung("x-Achse", this, 24, 124);
    EditxSkal = eingabe("1", this, 72, 120, 121);
    LabelYSkal = beschriftung("y-Achse", this, 24, 156);
    EditySkal = eingabe("1", this, 72, 152, 121);
    LabelSchriftart = beschriftung("Schriftart", this, 8, 184, true);
    EditSchriftart = eingabe("", this, 24, 208, 169);
    LabelFarben = beschriftung("Farben", this, 8, 240, true);
    LabelFarbeDatenpunkte = beschriftung("Datenpunkte", this, 24, 256);
    FeldFarbeDatenpunkte = farbfeld(this, 24, 272);
    LabelFarbeKurve = beschriftung("Kurve", this, 120, 256);
    FeldFarbeKurve = farbfeld(this, 120, 272);
    ButtonOK = new QPushButton("OK", this);
    ButtonOK->setGeometry(8, 304, 89, 25);
    ButtonAbbrechen = new QPushButton("Abbrechen", this);
    ButtonAbbrechen->setGeometry(104, 304, 89, 25);
    // Push buttons in a dialog are auto-default, so Return in an edit field could otherwise press
    // one of them.
    for (QPushButton* b : {ButtonOK, ButtonAbbrechen}) b->setAutoDefault(false);
    createStil();
    // Must follow createStil, which makes GroupStil and gives it its size. At left 215 and 300
    // wide its right() is 514, so the dialog becomes 523 wide; 207 x 342 is the least.
    setFixedSize(std::max(207, GroupStil->geometry().right() + 9),
                 std::max(342, GroupStil->geometry().bottom() + 9));

    // Each call puts its second widget behind its first, so the chain has to be built from front
    // to back.
    setTabOrder(ButtonOK, EditXBeschriftung);
    setTabOrder(EditXBeschriftung, EditYBeschriftung);
    setTabOrder(EditYBeschriftung, ButtonAbbrechen);
    setTabOrder(ButtonAbbrechen, EditSchriftart);
    setTabOrder(EditSchriftart, EditxSkal);
    setTabOrder(EditxSkal, EditySkal);
    setTabOrder(EditySkal, CheckBoxSkal);

    // Wraps a handler so that it runs inside mitFehlerbericht. The inner lambda copies the member
    // pointer, because it is called long after this constructor's locals are gone.
    auto geschuetzt = [this](void (Diagrammdialog::*handler)()) {
        return [this, handler] {
            mitFehlerbericht(rueckfragen, [this, handler] { (this->*handler)(); });
        };
    };
    connect(ButtonOK, &QPushButton::clicked, this, geschuetzt(&Diagrammdialog::uebernehmen));
    connect(ButtonAbbrechen, &QPushButton::clicked, this, geschuetzt(&Diagrammdialog::abbrechen));
    for (QWidget* feld : {static_cast<QWidget*>(EditSchriftart), FeldFarbeDatenpunkte->viewport(),
                          FeldFarbeKurve->viewport()}) {
        // Mouse presses on a text edit arrive at its viewport, so the filter sits there for the
        // swatches and on the widget itself for the line edit.
        feld->installEventFilter(this);
    }
    farbfelderLeeren();
}

// The swatches accept typing, and characters would stay visible on the colour.
void Diagrammdialog::farbfelderLeeren() {
    FeldFarbeDatenpunkte->clear();
    FeldFarbeKurve->clear();
}

// Copies the settings into the fields on showing, which also discards text left over from a
// cancelled visit.
void Diagrammdialog::einstellungenZeigen() {
    EditXBeschriftung->setText(QString::fromStdString(e.XBeschriftung));
    EditYBeschriftung->setText(QString::fromStdString(e.YBeschriftung));
    EditxSkal->setText(QString::fromStdString(ZahlAllgemein(e.XSkal, 15)));
    EditySkal->setText(QString::fromStdString(ZahlAllgemein(e.YSkal, 15)));
    zeigeSchrift();
    hintergrund(FeldFarbeDatenpunkte, e.FarbeDP);
    hintergrund(FeldFarbeKurve, e.FarbeK);
    zeigeStil();
}

void Diagrammdialog::zeigeSchrift() {
    EditSchriftart->setText(
        QString::fromStdString(e.Schrift.name + " " + GanzzahlText(e.Schrift.punkte)));
}

// accept() is reached only when the steps and the style could be read. On bad input a message
// appears and the dialog stays open for correction.
void Diagrammdialog::uebernehmen() {
    // A pasted line break or escape has no place in a caption: dropped.
    e.XBeschriftung = ohneSteuerzeichen(EditXBeschriftung->text().toStdString());
    e.YBeschriftung = ohneSteuerzeichen(EditYBeschriftung->text().toStdString());
    // With automatic scaling the step fields are not read at all: unreadable text in them does not
    // block OK, and the stored steps stay as they are.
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
    if (!stilUebernehmen()) return;
    accept();
}

namespace {

// Stores each enum value as an int beside its text, so wahlZeigen and gewaehlt go by value and the
// order of the entries is free.
template <class E> void wahlenFuellen(QComboBox* box, std::span<const Wahl<E>> wahlen) {
    for (const Wahl<E>& w : wahlen)
        box->addItem(QString::fromUtf8(w.anzeige), QVariant::fromValue(static_cast<int>(w.wert)));
}

// findData gives -1 for a value without an entry, and the box then shows no selection.
template <class E> void wahlZeigen(QComboBox* box, E wert) {
    box->setCurrentIndex(box->findData(QVariant::fromValue(static_cast<int>(wert))));
}

// With no selection the data is an invalid variant whose toInt() is 0, so the result is the enum
// value 0.
template <class E> E gewaehlt(QComboBox* box) {
    return static_cast<E>(box->currentData().toInt());
}

// A range that is not fixed gives empty text, which lets the placeholder "automatisch" show
// through.
QString grenzeText(const AchsenBereich& b, double wert) {
    return b.fest ? QString::fromStdString(ZahlAllgemein(wert, 15)) : QString();
}

} // namespace

// Builds the style group on a grid four columns wide, with zeile as the running row. Signals are
// connected at the end, after the boxes have their ranges, so setting those does not count as a
// change by the user.
void Diagrammdialog::createStil() {
    // Limits come from the named entries of diagrammFeld, the source schriftWaehlen also uses for
    // the font size, so no second copy of the numbers is kept here.
    const auto grenzen = [](auto* spin, const char* feld) {
        const DiagrammFeld& f = diagrammFeld(feld);
        spin->setRange(f.min, f.max);
    };
    GroupStil = new QGroupBox("Stil", this);
    auto* raster = new QGridLayout(GroupStil);
    raster->setVerticalSpacing(3);
    int zeile = 0;
    // Leaves the row as it is, so that a second pair can follow in columns 2 and 3; the caller
    // then advances zeile. ganz fills a row by itself and advances it.
    const auto neben = [&](QWidget* links, QWidget* rechts, int spalte = 0) {
        raster->addWidget(links, zeile, spalte);
        if (rechts) raster->addWidget(rechts, zeile, spalte + 1);
    };
    const auto ganz = [&](QWidget* w) { raster->addWidget(w, zeile++, 0, 1, 4); };

    RadioKlassisch = new QRadioButton("&Klassisch", GroupStil);
    RadioBericht = new QRadioButton("&Bericht", GroupStil);
    neben(RadioKlassisch, RadioBericht);
    ++zeile;
    CheckBoxNullpunkt = new QCheckBox("Nullpunkt einschließen", GroupStil);
    ganz(CheckBoxNullpunkt);
    // The pointers are taken by reference because the edits are created in here and must end up in
    // the members.
    const auto bereich = [&](const char* achse, QLineEdit*& von, QLineEdit*& bis) {
        von = new QLineEdit(GroupStil);
        bis = new QLineEdit(GroupStil);
        for (QLineEdit* feld : {von, bis}) {
            feld->setPlaceholderText("automatisch");
            feld->setMaximumWidth(90);
        }
        neben(new QLabel(QString("%1 von").arg(achse), GroupStil), von);
        neben(new QLabel("bis", GroupStil), bis, 2);
        ++zeile;
    };
    bereich("x-Achse", EditXVon, EditXBis);
    bereich("y-Achse", EditYVon, EditYBis);
    CheckBoxDezimalkomma = new QCheckBox("Dezimalkomma", GroupStil);
    ganz(CheckBoxDezimalkomma);
    EditTitel = new QLineEdit(GroupStil);
    // Label alone: the edit follows separately, since it spans three columns and neben gives a
    // widget just one.
    neben(new QLabel("Titel", GroupStil), nullptr);
    raster->addWidget(EditTitel, zeile++, 1, 1, 3);
    CheckBoxGitter = new QCheckBox("Gitter", GroupStil);
    ganz(CheckBoxGitter);
    CheckBoxLegende = new QCheckBox("Legende", GroupStil);
    ComboLegende = new QComboBox(GroupStil);
    wahlenFuellen(ComboLegende, legendenWahlen());
    neben(CheckBoxLegende, nullptr);
    raster->addWidget(ComboLegende, zeile++, 1, 1, 3);
    ComboSymbol = new QComboBox(GroupStil);
    wahlenFuellen(ComboSymbol, symbolWahlen());
    SpinSymbolGroesse = new QDoubleSpinBox(GroupStil);
    grenzen(SpinSymbolGroesse, "symbol_groesse");
    SpinSymbolGroesse->setDecimals(1);
    SpinSymbolGroesse->setSuffix(" px");
    neben(new QLabel("Symbol", GroupStil), ComboSymbol);
    neben(new QLabel("Größe", GroupStil), SpinSymbolGroesse, 2);
    ++zeile;
    SpinKurvenBreite = new QDoubleSpinBox(GroupStil);
    grenzen(SpinKurvenBreite, "kurven_breite");
    SpinKurvenBreite->setDecimals(2);
    SpinKurvenBreite->setSingleStep(0.25);
    SpinKurvenBreite->setSuffix(" px");
    neben(new QLabel("Kurvenbreite", GroupStil), SpinKurvenBreite);
    ++zeile;
    CheckBoxBand = new QCheckBox("95-%-Vertrauensband", GroupStil);
    ganz(CheckBoxBand);
    SpinBreite = new QSpinBox(GroupStil);
    SpinHoehe = new QSpinBox(GroupStil);
    grenzen(SpinBreite, "breite");
    grenzen(SpinHoehe, "hoehe");
    for (QSpinBox* seite : {SpinBreite, SpinHoehe}) seite->setSuffix(" px");
    neben(new QLabel("Bildbreite", GroupStil), SpinBreite);
    neben(new QLabel("Höhe", GroupStil), SpinHoehe, 2);
    ++zeile;
    SpinDpi = new QSpinBox(GroupStil);
    grenzen(SpinDpi, "dpi");
    SpinDpi->setSuffix(" dpi");
    neben(new QLabel("Auflösung", GroupStil), SpinDpi);
    ++zeile;

    GroupStil->move(215, 8);
    // No layout of the dialog manages the group, so it gets its size here; the constructor reads
    // it right afterwards.
    GroupStil->resize(GroupStil->sizeHint());
    for (QSpinBox* seite : {SpinBreite, SpinHoehe})
        connect(seite, &QSpinBox::valueChanged, this, [this] {
            // A side changed while m_seitenFolgen is off was set by the user. From then on
            // dpiGeaendert leaves both sides alone.
            if (!m_seitenFolgen) m_groesseGesetzt = true;
        });
    connect(SpinDpi, &QSpinBox::valueChanged, this, &Diagrammdialog::dpiGeaendert);
    // One radio button is enough: the two exclude each other, so choosing the other one toggles
    // this one too.
    connect(RadioBericht, &QRadioButton::toggled, this, [this] { stilFreigeben(); });
    connect(CheckBoxLegende, &QCheckBox::toggled, this, [this] { stilFreigeben(); });
}

void Diagrammdialog::stilFreigeben() {
    const bool bericht = RadioBericht->isChecked();
    for (QWidget* w : GroupStil->findChildren<QWidget*>())
        if (w != RadioKlassisch && w != RadioBericht && w != SpinDpi) w->setEnabled(bericht);
    // Has to come after the loop, which switches this box with the rest: in the report style with
    // the legend off it ends up disabled.
    ComboLegende->setEnabled(bericht && CheckBoxLegende->isChecked());
}

void Diagrammdialog::zeigeStil() {
    (e.Stil == DiagrammStil::Bericht ? RadioBericht : RadioKlassisch)->setChecked(true);
    CheckBoxNullpunkt->setChecked(e.NullpunktEinschliessen);
    EditXVon->setText(grenzeText(e.XBereich, e.XBereich.von));
    EditXBis->setText(grenzeText(e.XBereich, e.XBereich.bis));
    EditYVon->setText(grenzeText(e.YBereich, e.YBereich.von));
    EditYBis->setText(grenzeText(e.YBereich, e.YBereich.bis));
    CheckBoxDezimalkomma->setChecked(e.Dezimalkomma);
    EditTitel->setText(QString::fromStdString(e.Titel));
    CheckBoxGitter->setChecked(e.Gitter);
    CheckBoxLegende->setChecked(e.Legende);
    wahlZeigen(ComboLegende, e.LegendenPosition);
    wahlZeigen(ComboSymbol, e.Symbol);
    SpinSymbolGroesse->setValue(e.SymbolGroesse);
    SpinKurvenBreite->setValue(e.KurvenBreite);
    CheckBoxBand->setChecked(e.Band);
    // Marks the next changes as the dialog's own. Otherwise loading the sides would count as a
    // choice by the user, and loading the dpi could rescale the sides just loaded.
    m_seitenFolgen = true;
    SpinBreite->setValue(e.Breite);
    SpinHoehe->setValue(e.Hoehe);
    SpinDpi->setValue(e.Dpi);
    m_seitenFolgen = false;
    // Sides and dpi as shown form the base from which dpiGeaendert calculates. The flag is reset
    // too, as it may still be set from an earlier showing.
    m_seitenBeimZeigen = {e.Breite, e.Hoehe};
    m_dpiBeimZeigen = e.Dpi;
    m_groesseGesetzt = false;
    // Called directly because toggled is not emitted when a button already had the wanted state.
    stilFreigeben();
}

// Lets the sides follow the resolution until the user sets one. It calculates from the values at
// showing, not from the current boxes, so clicking from 300 to 301 and back does not pile up
// rounding.
void Diagrammdialog::dpiGeaendert(int dpi) {
    if (m_seitenFolgen || m_groesseGesetzt) return;
    const Seiten s = seitenBeiDpi(m_seitenBeimZeigen, m_dpiBeimZeigen, dpi);
    m_seitenFolgen = true;
    SpinBreite->setValue(s.breite);
    SpinHoehe->setValue(s.hoehe);
    m_seitenFolgen = false;
}

// Reads both axis ranges into locals before touching the settings, so a bad y range does not leave
// a new x range or half of the style behind. Returns false after its message, which keeps the
// dialog open.
bool Diagrammdialog::stilUebernehmen() {
    AchsenBereich x, y;
    for (const auto& [achse, von, bis, ziel] :
         {std::tuple{"x-Achse", EditXVon, EditXBis, &x}, {"y-Achse", EditYVon, EditYBis, &y}}) {
        try {
            *ziel = achsenBereichAus(von->text().toStdString(), bis->text().toStdString());
        } catch (const Datenfehler& f) {
            rueckfragen.meldung(
                Rueckfragen::Symbol::Warnung, "Ungültiger Bereich",
                QString("Bereich der %1: %2").arg(achse, QString::fromStdString(f.what())));
            (von->text().trimmed().isEmpty() ? von : bis)->setFocus();
            // By now the focus is on the likely culprit: the first field if it is empty, otherwise
            // the second.
            return false;
        }
    }
    e.Stil = RadioBericht->isChecked() ? DiagrammStil::Bericht : DiagrammStil::Klassisch;
    e.NullpunktEinschliessen = CheckBoxNullpunkt->isChecked();
    e.XBereich = x;
    e.YBereich = y;
    e.Dezimalkomma = CheckBoxDezimalkomma->isChecked();
    e.Titel = ohneSteuerzeichen(EditTitel->text().toStdString());
    e.Gitter = CheckBoxGitter->isChecked();
    e.Legende = CheckBoxLegende->isChecked();
    e.LegendenPosition = gewaehlt<LegendenOrt>(ComboLegende);
    e.Symbol = gewaehlt<Symbolart>(ComboSymbol);
    e.SymbolGroesse = SpinSymbolGroesse->value();
    e.KurvenBreite = SpinKurvenBreite->value();
    e.Band = CheckBoxBand->isChecked();
    e.Breite = SpinBreite->value();
    e.Hoehe = SpinHoehe->value();
    e.Dpi = SpinDpi->value();
    return true;
}

void Diagrammdialog::abbrechen() {
    reject();
}

// The choice takes effect in the settings at once, without waiting for OK. A cancelled or refused
// choice changes neither the settings nor the font the next choice starts from.
void Diagrammdialog::schriftWaehlen() {
    const std::optional<QFont> wahl = rueckfragen.schriftWaehlen(schriftdialogStart);
    if (!wahl) return;
    // A QFont carries no colour, so the present text colour is passed along to survive the change.
    const SchriftInfo schrift = alsSchriftInfo(*wahl, e.Schrift.farbe);
    // A size the settings and project files refuse would be lost when they are read again.
    if (const DiagrammFeld& groesse = diagrammFeld("schrift.punkte");
        !imBereich(groesse, schrift.punkte)) {
        rueckfragen.meldung(Rueckfragen::Symbol::Warnung, "Ungültige Schriftgröße",
                            QString("Schriftgröße %1: erlaubt sind %2 bis %3 Punkte.")
                                .arg(schrift.punkte)
                                .arg(groesse.min)
                                .arg(groesse.max));
        return;
    }
    schriftdialogStart = *wahl;
    e.Schrift = schrift;
    zeigeSchrift();
}

// `farbe` refers to the field in the settings, so the choice applies immediately. Both swatches
// share farbdialogStart: the curve's choice opens with the colour last picked for the points. The
// text is cleared even after a cancel.
void Diagrammdialog::farbeWaehlen(QPlainTextEdit* feld, Farbe& farbe) {
    if (const std::optional<QColor> wahl = rueckfragen.farbeWaehlen(farbdialogStart)) {
        farbdialogStart = *wahl;
        farbe = alsFarbe(*wahl);
        hintergrund(feld, farbe);
    }
    feld->clear();
}

void Diagrammdialog::datenpunktFarbeWaehlen() {
    farbeWaehlen(FeldFarbeDatenpunkte, e.FarbeDP);
}
void Diagrammdialog::kurvenFarbeWaehlen() {
    farbeWaehlen(FeldFarbeKurve, e.FarbeK);
}

void Diagrammdialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window. Filling the fields then would wipe out input not yet confirmed.
    if (!event->spontaneous()) einstellungenZeigen();
}

// Opens the matching choice on a press of any mouse button. The event is not consumed but passed
// to the base class, so the field still handles the click itself.
bool Diagrammdialog::eventFilter(QObject* objekt, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (objekt == EditSchriftart)
            schriftWaehlen();
        else if (objekt == FeldFarbeDatenpunkte->viewport())
            datenpunktFarbeWaehlen();
        else if (objekt == FeldFarbeKurve->viewport())
            kurvenFarbeWaehlen();
    }
    return QDialog::eventFilter(objekt, event);
}
