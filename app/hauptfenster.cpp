/*
 * Builds the main window and keeps its controls in step with the workflow. The constructor creates
 * controls, menus and status bar before FormActivate, which already switches them and shows a
 * hint. A click or menu choice then runs through befehl to its handler, so that a thrown exception
 * ends in the common error report. Handlers change the controls by naming a transition, which
 * anwenden turns into visible, enabled and cleared controls. The working state is shared by
 * reference and has to outlive the window.
 */
#include "app/hauptfenster.h"

#include "app/ablauf.h"
#include "app/fehler.h"
#include "diagram/bildflaeche.h"
#include "diagram/diagrammdialog.h"
#include "regression/modelle.h"
#include "table/wertetabelle.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextDocument>

namespace {

// The settings file lives in the user's configuration folder.
std::string standardEinstellungsDatei() {
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    // Only an absolute path counts. With the variable set to /data/cfg the result is
    // /data/cfg/kurvalo/tavek_conf.ini; unset, empty or relative, it is .config in the home
    // folder. The folder is not created here.
    const QString basis =
        xdg.startsWith('/') ? QString::fromLocal8Bit(xdg) : QDir::homePath() + "/.config";
    return (basis + "/kurvalo/tavek_conf.ini").toStdString();
}

// Labels keep their place; they grow where this machine's font needs more
// room than the layout gives.
void platziereLabel(QLabel* l, int links, int oben, int breite, int hoehe) {
    const QSize noetig = l->sizeHint();
    l->setGeometry(links, oben, std::max(breite, noetig.width()), std::max(hoehe, noetig.height()));
}

// The reports' fixed lines must fit the box unwrapped. Debian's default sans
// (DejaVu Sans) at 8 points needs 181 pixels for the widest of them, the box
// holds 143: the box takes the font's condensed face, made smaller in half
// points until the line fits. A narrower font stays as it is.
QFont berichtSchrift(QFont schrift, int breite) {
    // The document keeps its margin on both sides, and one pixel stays spare. With a frame of 1
    // and a margin of 4, the 153 pixel box gives 151 - 8 - 1 = 142.
    const qreal platz = breite - 2 * QTextDocument().documentMargin() - 1;
    // Both the longest wording and the rule of 40 dashes are measured, because which of them is
    // wider depends on the font.
    const auto passt = [platz](const QFont& f) {
        const QFontMetricsF m(f);
        return m.horizontalAdvance(QStringLiteral("Quadratische Polynomregression")) <= platz &&
               m.horizontalAdvance(QString(40, '-')) <= platz;
    };
    if (passt(schrift)) return schrift;
    schrift.setStretch(QFont::SemiCondensed);
    // The size is tested before each step, so 6.5 still goes down to 6 and the loop ends there
    // even if the line does not fit; the box then wraps it. A font sized in pixels reports -1
    // points and is not shrunk.
    while (!passt(schrift) && schrift.pointSizeF() > 6)
        schrift.setPointSizeF(schrift.pointSizeF() - 0.5);
    return schrift;
}

} // namespace

TForm1::TForm1(Arbeitszustand& zustand, Rueckfragen& r, QWidget* parent)
    : QMainWindow(parent), z(zustand), rueckfragen(r) {
    setWindowTitle("Messwertdarstellung und Regression");
    einstellungsDatei = standardEinstellungsDatei();
    // Has to be set before createControls, which measures the labels and picks the report font
    // from the window's font.
    QFont schrift = font();
    schrift.setPointSize(8);
    setFont(schrift);
    createControls();
    createMenus();
    createStatusBar();
    // Ties the window to the size its contents ask for, so the user cannot resize it and the fixed
    // coordinates in createControls stay valid.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(38, 10);
    FormActivate();
}

TForm1::~TForm1() = default;

// The window keeps the pointers without owning the dialogs. Form2 may be null, which SetupClick
// checks; Form3 is used unchecked by Formatieren1Click.
void TForm1::setzeDialoge(TForm2* form2, TForm3* form3) {
    Form2 = form2;
    Form3 = form3;
}

void TForm1::createControls() {
    auto* flaeche = new QWidget(this);
    // All coordinates below are relative to this area. The picture ends at 176 + 557 = 733 and the
    // lower buttons at 483 + 25 = 508, which leaves a margin of 4 and 5 pixels.
    flaeche->setFixedSize(737, 513);
    setCentralWidget(flaeche);

    GridDaten = new WerteTabelle(flaeche);
    GridDaten->setGeometry(8, 8, 153, 233);
    // The outer lambda is the slot, the inner one the command. Qt does not support exceptions
    // leaving a slot, so every handler is wrapped in befehl like this.
    connect(GridDaten, &WerteTabelle::zelleBetreten, this,
            [this] { befehl([this] { GridDatenClick(); }); });

    ButtonOK = new QPushButton("Werte übernehmen", flaeche);
    ButtonOK->setGeometry(8, 248, 153, 25);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { befehl([this] { ButtonOKClick(); }); });

    Label1 = new QLabel("Ausgleichsfunktion", flaeche);
    platziereLabel(Label1, 8, 288, 89, 13);

    EditFunktion = new QLineEdit(" ", flaeche);
    EditFunktion->setGeometry(8, 304, 153, 21);
    EditFunktion->setReadOnly(true);
    // Tab skips the field, but a click still lets the user select and copy the equation.
    EditFunktion->setFocusPolicy(Qt::ClickFocus);

    Label2 = new QLabel("Infobox", flaeche);
    platziereLabel(Label2, 8, 336, 35, 13);

    MemoReg = new QPlainTextEdit(flaeche);
    MemoReg->setGeometry(8, 352, 153, 121);
    MemoReg->setReadOnly(true);
    // Needs the geometry set above, since the font is fitted to the width left inside the frame on
    // both sides.
    MemoReg->setFont(berichtSchrift(font(), MemoReg->width() - 2 * MemoReg->frameWidth()));
    MemoReg->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Read-only, yet a report longer than the box (a user's larger font)
    // stays reachable by wheel, scroll bar and keyboard.
    MemoReg->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MemoReg->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MemoReg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Bild = new BildFlaeche(flaeche);
    Bild->setGeometry(176, 8, 557, 468);

    ButtonWerte = new QPushButton("Werte darstellen", flaeche);
    ButtonWerte->setGeometry(176, 483, 153, 25);
    connect(ButtonWerte, &QPushButton::clicked, this,
            [this] { befehl([this] { ButtonWerteClick(); }); });
    ButtonAusgleichskurve = new QPushButton("Ausgleichskurve zeichnen", flaeche);
    ButtonAusgleichskurve->setGeometry(336, 483, 153, 25);
    connect(ButtonAusgleichskurve, &QPushButton::clicked, this,
            [this] { befehl([this] { ButtonAusgleichskurveClick(); }); });
    ButtonImageClear = new QPushButton("Darstellung Löschen", flaeche);
    ButtonImageClear->setGeometry(496, 483, 137, 25);
    connect(ButtonImageClear, &QPushButton::clicked, this,
            [this] { befehl([this] { ButtonImageClearClick(); }); });

    // Each call places its second widget after its first, so the pairs form one chain and must
    // stay in this order: table, clear, values, curve, report, take-over.
    setTabOrder(GridDaten, ButtonImageClear);
    setTabOrder(ButtonImageClear, ButtonWerte);
    setTabOrder(ButtonWerte, ButtonAusgleichskurve);
    setTabOrder(ButtonAusgleichskurve, MemoReg);
    setTabOrder(MemoReg, ButtonOK);
    GridDaten->setFocus();
}

// Adds an entry and gives it an object name, by which findChild can look it up. With a null
// handler nothing is connected and the caller has to do it, as the regression entries do.
QAction* TForm1::menuePunkt(QMenu* menue, const char* name, const QString& text,
                            void (TForm1::*handler)()) {
    QAction* a = menue->addAction(text);
    a->setObjectName(name);
    if (handler)
        connect(a, &QAction::triggered, this,
                [this, handler] { befehl([this, handler] { (this->*handler)(); }); });
    return a;
}

void TForm1::createMenus() {
    QMenuBar* leiste = menuBar();
    File1 = leiste->addMenu("Datei");
    Datenspeichern1 =
        menuePunkt(File1, "Datenspeichern1", "Daten speichern", &TForm1::Datenspeichern1Click);
    Datenladen1 = menuePunkt(File1, "Datenladen1", "Daten laden", &TForm1::Datenladen1Click);
    ImportCasio1 = menuePunkt(File1, "ImportCasio1", "Import Casio", &TForm1::ImportCasio1Click);
    Programmbeenden1 =
        menuePunkt(File1, "Programmbeenden1", "Programm beenden", &TForm1::Programmbeenden1Click);

    Tabelle1 = leiste->addMenu("Tabelle");
    Lschen1 = menuePunkt(Tabelle1, "Lschen1", "Löschen", &TForm1::Lschen1Click);
    Sortieren1 = menuePunkt(Tabelle1, "Sortieren1", "Sortieren", &TForm1::Sortieren1Click);
    Formatieren1 = menuePunkt(Tabelle1, "Formatieren1", "Formatieren", &TForm1::Formatieren1Click);

    Regression1 = leiste->addMenu("Regression");
    // The members' addresses stand in the order of the model tags, so tag 1 fills punkte[0], which
    // is yaxb1. A new model needs a further address here, or its tag would index past the end.
    QAction** punkte[] = {&yaxb1, &yax1, &yaxb2, &yabx1, &yablnx1, &yax2bxc1};
    for (const ModellEintrag& m : modellTabelle()) {
        QAction* punkt = menuePunkt(Regression1, m.menueName, m.menueText, nullptr);
        // RegressionsAufruf and zeigeUebernahme both find the model through this number.
        punkt->setData(modellTag(m.modell));
        // Connected here because the handler needs the action itself, while menuePunkt only takes
        // handlers without parameters.
        connect(punkt, &QAction::triggered, this,
                [this, punkt] { befehl([this, punkt] { RegressionsAufruf(punkt); }); });
        *punkte[modellTag(m.modell) - 1] = punkt;
    }

    Bild1 = leiste->addMenu("Bild");
    Speichern1 = menuePunkt(Bild1, "Speichern1", "Als JPEG Speichern", &TForm1::Speichern1Click);
    AlsBMPSpeichern1 =
        menuePunkt(Bild1, "AlsBMPSpeichern1", "Als BMP Speichern", &TForm1::AlsBMPSpeichern1Click);
    InZwischenablagekopieren1 =
        menuePunkt(Bild1, "InZwischenablagekopieren1", "In Zwischenablage kopieren",
                   &TForm1::InZwischenablagekopieren1Click);

    Setup = leiste->addMenu("Einstellungen");
    SetuoDiagramm = menuePunkt(Setup, "SetuoDiagramm", "Diagramm", &TForm1::SetupClick);

    PopupMenu1 = new QMenu(this);
    ZeileLschen1 =
        menuePunkt(PopupMenu1, "ZeileLschen1", "Zeile Löschen", &TForm1::ZeileLschen1Click);
    // Qt sends this signal only under the custom context menu policy, which the table must
    // therefore have. The position refers to the viewport, and popup expects screen coordinates.
    connect(GridDaten, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(GridDaten->viewport()->mapToGlobal(p)); });
}

void TForm1::createStatusBar() {
    QStatusBar* leiste = statusBar();
    leiste->setSizeGripEnabled(false);
    leiste->setFixedHeight(21);
    FussLeiste = new QLabel(leiste);
    leiste->addWidget(FussLeiste, 1);
}

void TForm1::zeigeHinweis(Hinweis hinweis) {
    FussLeiste->setText(QString::fromStdString(z.Hinweise[hinweis]));
}

void TForm1::fehlerBericht(const std::exception& e) {
    fehlerBerichtZeigen(rueckfragen, e);
}

void TForm1::FormActivate() {
    // The texts must be there before DisableReg, whose transition can show one of them through
    // zeigeHinweis.
    z.Hinweise = hinweisTexte();
    // Number texts always use the point; they never consult the locale.
    DisableReg();
    z.Diagramm.XBeschriftung = "x";
    z.Diagramm.YBeschriftung = "y";
    // QFontInfo names the family really in use on this machine, which can differ from the one
    // asked for.
    const QFont eigene = font();
    z.Diagramm.Schrift = SchriftInfo{QFontInfo(eigene).family().toStdString(), 8};
    z.Diagramm.FarbeDP = rgb(0, 128, 0);
    z.Diagramm.FarbeK = rgb(0, 0, 255);
    z.Tabelle.KommastellenX = 3;
    z.Tabelle.KommastellenY = 3;
}

// Most fields are optional: an empty one leaves its control untouched, which differs from false. A
// transition that sets only kurveAktiv thus changes neither the button's visibility nor the hint.
// The two clearing flags are plain yes or no.
void TForm1::anwenden(Uebergang u) {
    const Steuerzustand s = steuerzustand(u);
    // Switches the menu's title in the bar; the entries keep their own enabled flags, which
    // zeigeUebernahme sets for each model.
    if (s.regressionMenue) Regression1->menuAction()->setEnabled(*s.regressionMenue);
    if (s.werteSichtbar) ButtonWerte->setVisible(*s.werteSichtbar);
    if (s.bildMenue) Bild1->menuAction()->setEnabled(*s.bildMenue);
    if (s.kurveSichtbar) ButtonAusgleichskurve->setVisible(*s.kurveSichtbar);
    if (s.kurveAktiv) ButtonAusgleichskurve->setEnabled(*s.kurveAktiv);
    if (s.bildLoeschenSichtbar) ButtonImageClear->setVisible(*s.bildLoeschenSichtbar);
    if (s.bildLoeschenAktiv) ButtonImageClear->setEnabled(*s.bildLoeschenAktiv);
    if (s.hinweis) zeigeHinweis(*s.hinweis);
    if (s.berichtLeeren) MemoReg->clear();
    if (s.gleichungLeeren) EditFunktion->clear();
}

void TForm1::DisableReg() {
    anwenden(Uebergang::Eingabe);
}

// Runs as soon as a cell is entered. No values are read here; ButtonOKClick takes them over.
void TForm1::GridDatenClick() {
    anwenden(Uebergang::Getippt);
}

void TForm1::Programmbeenden1Click() {
    close();
}

void TForm1::SetupClick() {
    if (Form2) rueckfragen.zeigeModal(*Form2);
}
