#include "fenster/hauptfenster/hauptfenster.h"

#include "fenster/diagramm/bildflaeche.h"
#include "fenster/diagramm/diagrammdialog.h"
#include "fenster/tabelle/wertetabelle.h"
#include "kern/basis/ablauf.h"
#include "kern/basis/fehler.h"
#include "kern/regression/modelle.h"

#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSessionManager>
#include <QStatusBar>
#include <QTextDocument>

namespace {

// The settings file lives in the user's configuration folder.
std::string standardEinstellungsDatei() {
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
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
    const qreal platz = breite - 2 * QTextDocument().documentMargin() - 1;
    const auto passt = [platz](const QFont& f) {
        const QFontMetricsF m(f);
        return m.horizontalAdvance(QString::fromUtf8(modellEintrag(Modell::Parabel).titel)) <=
                   platz &&
               m.horizontalAdvance(QString(40, '-')) <= platz;
    };
    if (passt(schrift)) return schrift;
    schrift.setStretch(QFont::SemiCondensed);
    while (!passt(schrift) && schrift.pointSizeF() > 6)
        schrift.setPointSizeF(schrift.pointSizeF() - 0.5);
    return schrift;
}

} // namespace

TForm1::TForm1(Sitzung& s, FensterRueckfragen& r, QWidget* parent)
    : QMainWindow(parent), sitzung(s), z(s.z), rueckfragen(r) {
    titelZeigen();
    if (sitzung.einstellungsDatei.empty()) sitzung.einstellungsDatei = standardEinstellungsDatei();
    QFont schrift = font();
    schrift.setPointSize(8);
    setFont(schrift);
    setAcceptDrops(true);
    createControls();
    createMenus();
    createStatusBar();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(38, 10);
    // The table shows the session's texts and starts anew when a command
    // rewrote them; a large load keeps the window painted meanwhile,
    // without taking input.
    // Uncertainties a paste, an import or a sort wrote are shown.
    sitzung.tabelleNeu = [this] {
        GridDaten->modell()->neuAufgebaut();
        if (sitzung.tabelle.hatUnsicherheiten()) Unsicherheiten1->setChecked(true);
    };
    sitzung.innereUebernahme = [this](const Uebernahme& u) { zeigeUebernahme(u); };
    sitzung.fortschritt = [this](int prozent) {
        FussLeiste->setText(QString("Daten werden geladen: %1 %").arg(prozent));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The desktop session ends: unsaved pairs first get their question, and
    // Cancel keeps the session running where the desktop allows it.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& sitzungEnde) {
        if (!sitzungEnde.allowsInteraction()) return;
        if (!aenderungenSichern()) sitzungEnde.cancel();
        sitzungEnde.release();
    });
    // Number texts always use the point; they never consult the locale.
    sitzung.start(SchriftInfo{QFontInfo(font()).family().toStdString(), 8});
    DisableReg();
}

TForm1::~TForm1() {
    // A cell editor still open commits while the base classes close the
    // window, when this window is gone: its signals must not reach it.
    GridDaten->disconnect(this);
    GridDaten->modell()->disconnect(this);
    sitzung.tabelleNeu = nullptr;
    sitzung.fortschritt = nullptr;
    sitzung.innereUebernahme = nullptr;
}

void TForm1::setzeDialoge(TForm2* form2, TForm3* form3) {
    Form2 = form2;
    Form3 = form3;
}

void TForm1::createControls() {
    auto* flaeche = new QWidget(this);
    flaeche->setFixedSize(737, 513);
    setCentralWidget(flaeche);

    GridDaten = new WerteTabelle(sitzung.tabelle, flaeche);
    GridDaten->setGeometry(8, 8, 153, 233);
    connect(GridDaten, &WerteTabelle::zelleBetreten, this,
            [this] { befehl([this] { GridDatenClick(); }); });
    connect(GridDaten->modell(), &WerteTabellenModell::getippt, this, [this] {
        sitzung.getippt();
        titelZeigen();
    });

    ButtonOK = new QPushButton("Werte übernehmen", flaeche);
    ButtonOK->setGeometry(8, 248, 153, 25);
    connect(ButtonOK, &QPushButton::clicked, this, [this] { befehl([this] { ButtonOKClick(); }); });

    Label1 = new QLabel("Ausgleichsfunktion", flaeche);
    platziereLabel(Label1, 8, 288, 89, 13);

    EditFunktion = new QLineEdit(" ", flaeche);
    EditFunktion->setGeometry(8, 304, 153, 21);
    EditFunktion->setReadOnly(true);
    EditFunktion->setFocusPolicy(Qt::ClickFocus);

    Label2 = new QLabel("Infobox", flaeche);
    platziereLabel(Label2, 8, 336, 35, 13);

    MemoReg = new QPlainTextEdit(flaeche);
    MemoReg->setGeometry(8, 352, 153, 121);
    MemoReg->setReadOnly(true);
    MemoReg->setFont(berichtSchrift(font(), MemoReg->width() - 2 * MemoReg->frameWidth()));
    MemoReg->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Read-only, yet a report longer than the box (a user's larger font)
    // stays reachable by wheel, scroll bar and keyboard.
    MemoReg->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    MemoReg->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MemoReg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    Bild = new BildFlaeche(flaeche);
    Bild->setGeometry(176, 8, BildBreite, BildHoehe);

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

    const std::pair<QWidget*, const char*> namen[] = {
        {GridDaten, "GridDaten"},
        {ButtonOK, "ButtonOK"},
        {Label1, "Label1"},
        {EditFunktion, "EditFunktion"},
        {Label2, "Label2"},
        {MemoReg, "MemoReg"},
        {Bild, "Bild"},
        {ButtonWerte, "ButtonWerte"},
        {ButtonAusgleichskurve, "ButtonAusgleichskurve"},
        {ButtonImageClear, "ButtonImageClear"}};
    for (const auto& [teil, name] : namen) teil->setObjectName(name);

    setTabOrder(GridDaten, ButtonImageClear);
    setTabOrder(ButtonImageClear, ButtonWerte);
    setTabOrder(ButtonWerte, ButtonAusgleichskurve);
    setTabOrder(ButtonAusgleichskurve, MemoReg);
    setTabOrder(MemoReg, ButtonOK);
    GridDaten->setFocus();
}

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
    QMenu* File1 = leiste->addMenu("Datei");
    File1->setObjectName("File1");
    menuePunkt(File1, "Datenspeichern1", "Daten speichern", &TForm1::Datenspeichern1Click);
    menuePunkt(File1, "Datenladen1", "Daten laden", &TForm1::Datenladen1Click);
    menuePunkt(File1, "ImportCasio1", "Import Casio", &TForm1::ImportCasio1Click);
    menuePunkt(File1, "ImportText1", "Import Text/CSV", &TForm1::ImportText1Click);
    menuePunkt(File1, "DatenExportieren1", "Daten exportieren (CSV)",
               &TForm1::DatenExportieren1Click);
    File1->addSeparator();
    menuePunkt(File1, "ProjektOeffnen1", "Projekt öffnen", &TForm1::ProjektOeffnen1Click)
        ->setShortcut(QKeySequence::Open);
    menuePunkt(File1, "ProjektSpeichern1", "Projekt speichern", &TForm1::ProjektSpeichern1Click)
        ->setShortcut(QKeySequence::Save);
    menuePunkt(File1, "ProjektSpeichernUnter1", "Projekt speichern unter …",
               &TForm1::ProjektSpeichernUnter1Click)
        ->setShortcut(QKeySequence::SaveAs);
    File1->addSeparator();
    Zuletzt1 = File1->addMenu("Zuletzt geöffnet");
    Zuletzt1->setObjectName("Zuletzt1");
    Zuletzt1->setToolTipsVisible(true);
    connect(Zuletzt1, &QMenu::aboutToShow, this, &TForm1::zuletztAufbauen);
    File1->addSeparator();
    menuePunkt(File1, "Programmbeenden1", "Programm beenden", &TForm1::Programmbeenden1Click);

    QMenu* Tabelle1 = leiste->addMenu("Tabelle");
    Tabelle1->setObjectName("Tabelle1");
    menuePunkt(Tabelle1, "Lschen1", "Löschen", &TForm1::Lschen1Click);
    menuePunkt(Tabelle1, "Sortieren1", "Sortieren", &TForm1::Sortieren1Click);
    menuePunkt(Tabelle1, "Formatieren1", "Formatieren", &TForm1::Formatieren1Click);
    Unsicherheiten1 = menuePunkt(Tabelle1, "Unsicherheiten1", "Unsicherheiten", nullptr);
    Unsicherheiten1->setCheckable(true);
    connect(Unsicherheiten1, &QAction::toggled, GridDaten, &WerteTabelle::unsicherheitenZeigen);
    menuePunkt(Tabelle1, "Ablesegenauigkeit1", "Ablesegenauigkeit …",
               &TForm1::Ablesegenauigkeit1Click);
    Tabelle1->addSeparator();
    // Ctrl+C and Ctrl+V reach these only while no cell is being edited: an
    // open editor takes the keys itself (and refuses the paste).
    QAction* kopieren = menuePunkt(Tabelle1, "Kopieren1", "Kopieren", &TForm1::Kopieren1Click);
    kopieren->setShortcut(QKeySequence::Copy);
    QAction* einfuegen = menuePunkt(Tabelle1, "Einfuegen1", "Einfügen", &TForm1::Einfuegen1Click);
    einfuegen->setShortcut(QKeySequence::Paste);

    Regression1 = leiste->addMenu("Regression");
    Regression1->setObjectName("Regression1");
    for (const ModellEintrag& m : modellTabelle()) {
        QAction* punkt = menuePunkt(Regression1, m.menueName, m.menueText, nullptr);
        punkt->setData(modellTag(m.modell));
        connect(punkt, &QAction::triggered, this,
                [this, punkt] { befehl([this, punkt] { RegressionsAufruf(punkt); }); });
    }
    // No Tag in their data: allowing models by the data leaves them alone.
    Regression1->addSeparator();
    QActionGroup* methode = new QActionGroup(Regression1);
    MethodeLog1 = menuePunkt(Regression1, "MethodeLog1", "auf Logarithmen", &TForm1::MethodeClick);
    MethodeDirekt1 = menuePunkt(Regression1, "MethodeDirekt1", "direkt in y (nichtlinear)",
                                &TForm1::MethodeClick);
    for (QAction* a : {MethodeLog1, MethodeDirekt1}) {
        a->setCheckable(true);
        methode->addAction(a);
    }
    MethodeLog1->setChecked(true);
    Skalieren1 =
        menuePunkt(Regression1, "Skalieren1", "Unsicherheiten skalieren", &TForm1::Skalieren1Click);
    Skalieren1->setCheckable(true);
    Regression1->addSeparator();
    Details1 = menuePunkt(Regression1, "Details1", "Details …", &TForm1::Details1Click);

    Bild1 = leiste->addMenu("Bild");
    Bild1->setObjectName("Bild1");
    menuePunkt(Bild1, "Speichern1", "Als JPEG Speichern", &TForm1::Speichern1Click);
    menuePunkt(Bild1, "AlsBMPSpeichern1", "Als BMP Speichern", &TForm1::AlsBMPSpeichern1Click);
    menuePunkt(Bild1, "InZwischenablagekopieren1", "In Zwischenablage kopieren",
               &TForm1::InZwischenablagekopieren1Click);
    Bild1->addSeparator();
    menuePunkt(Bild1, "AlsPNGSpeichern1", "Als PNG speichern", &TForm1::AlsPNGSpeichern1Click);
    menuePunkt(Bild1, "AlsSVGSpeichern1", "Als SVG speichern", &TForm1::AlsSVGSpeichern1Click);
    menuePunkt(Bild1, "AlsPDFSpeichern1", "Als PDF speichern", &TForm1::AlsPDFSpeichern1Click);
    menuePunkt(Bild1, "Drucken1", "Drucken", &TForm1::Drucken1Click);

    QMenu* Setup = leiste->addMenu("Einstellungen");
    Setup->setObjectName("Setup");
    menuePunkt(Setup, "SetuoDiagramm", "Diagramm", &TForm1::SetupClick);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    menuePunkt(PopupMenu1, "ZeileLschen1", "Zeile Löschen", &TForm1::ZeileLschen1Click);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(kopieren);
    PopupMenu1->addAction(einfuegen);
    connect(GridDaten, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(GridDaten->viewport()->mapToGlobal(p)); });
}

void TForm1::createStatusBar() {
    QStatusBar* leiste = statusBar();
    leiste->setSizeGripEnabled(false);
    leiste->setFixedHeight(21);
    FussLeiste = new QLabel(leiste);
    FussLeiste->setObjectName("FussLeiste");
    leiste->addWidget(FussLeiste, 1);
}

void TForm1::einstellungenLesen() {
    sitzung.einstellungenPruefen();
    sitzung.diagrammEinstellungenLesen();
    sitzung.fitWahlLesen();
    fitWahlZeigen();
}

void TForm1::zeigeHinweis(Hinweis hinweis) {
    FussLeiste->setText(QString::fromStdString(z.Hinweise[hinweis]));
}

void TForm1::anwenden(Uebergang u) {
    const Steuerzustand s = steuerzustand(u);
    if (s.regressionMenue) Regression1->menuAction()->setEnabled(*s.regressionMenue);
    if (s.werteSichtbar) ButtonWerte->setVisible(*s.werteSichtbar);
    if (s.bildMenue) Bild1->menuAction()->setEnabled(*s.bildMenue);
    if (s.kurveSichtbar) ButtonAusgleichskurve->setVisible(*s.kurveSichtbar);
    if (s.kurveAktiv) ButtonAusgleichskurve->setEnabled(*s.kurveAktiv);
    if (s.detailsAktiv) Details1->setEnabled(*s.detailsAktiv);
    if (s.bildLoeschenSichtbar) ButtonImageClear->setVisible(*s.bildLoeschenSichtbar);
    if (s.bildLoeschenAktiv) ButtonImageClear->setEnabled(*s.bildLoeschenAktiv);
    if (s.hinweis) zeigeHinweis(*s.hinweis);
    if (s.berichtLeeren) MemoReg->clear();
    if (s.gleichungLeeren) EditFunktion->clear();
}

void TForm1::DisableReg() {
    anwenden(Uebergang::Eingabe);
}

void TForm1::GridDatenClick() {
    anwenden(Uebergang::Getippt);
}
