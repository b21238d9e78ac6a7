// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/hauptfenster/hauptfenster.h"

#include "fenster/diagramm/bildflaeche.h"
#include "fenster/diagramm/diagrammdialog.h"
#include "fenster/tabelle/wertetabelle.h"
#include "kern/basis/ablauf.h"
#include "kern/basis/fehler.h"
#include "kern/regression/modelle.h"
#include "sitzung/eingabearten.h"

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
    // Only an absolute path in the variable counts. Unset, empty or relative, it gives way to
    // ~/.config, since qgetenv returns an empty array for an unset name and that does not start
    // with '/'.
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    const QString basis =
        xdg.startsWith('/') ? QString::fromLocal8Bit(xdg) : QDir::homePath() + "/.config";
    return (basis + "/kurvalo/tavek_conf.ini").toStdString();
}

// Labels keep their place; they grow where this machine's font needs more
// room than the layout gives.
void platziereLabel(QLabel* l, int links, int oben, int breite, int hoehe) {
    // The size hint depends on text and font, so both must be in force before the call. The corner
    // stays fixed and the label grows right and down: with 89 given and a hint of 104 it becomes
    // 104 wide.
    const QSize noetig = l->sizeHint();
    l->setGeometry(links, oben, std::max(breite, noetig.width()), std::max(hoehe, noetig.height()));
}

// The reports' fixed lines, every model's heading and rules, must fit the box unwrapped. Debian's
// default sans (DejaVu Sans) at 8 points needs 181 pixels for the widest of them, the box holds
// 143: the box takes the font's condensed face, made smaller in half points until the line fits. A
// narrower font stays as it is.
QFont berichtSchrift(QFont schrift, int breite) {
    // The document keeps its margin on both sides, and one pixel is held back. With Qt's default
    // margin of 4, a width of 151 leaves 142 for the text.
    const qreal platz = breite - 2 * QTextDocument().documentMargin() - 1;
    // True when the widest line of every model fits. Each heading is split at its line breaks,
    // because its lines are measured one by one, and the rule is rebuilt from its number of
    // dashes.
    const auto passt = [platz](const QFont& f) {
        const QFontMetricsF m(f);
        for (const ModellEintrag& e : modellTabelle()) {
            for (const QString& zeile : QString::fromUtf8(e.titel).split("\r\n"))
                if (m.horizontalAdvance(zeile) > platz) return false;
            if (m.horizontalAdvance(QString(e.linie, '-')) > platz) return false;
        }
        return true;
    };
    if (passt(schrift)) return schrift;
    schrift.setStretch(QFont::SemiCondensed);
    // The size falls from 8 through 7.5, 7 and 6.5 to 6 at the lowest and stops there even if a
    // line is still too wide; the box then wraps that line.
    while (!passt(schrift) && schrift.pointSizeF() > 6)
        schrift.setPointSizeF(schrift.pointSizeF() - 0.5);
    return schrift;
}

} // namespace

// The order matters: the font is set before the controls, whose labels and report box are measured
// with it; the controls exist before the menus, which connect to the table; the session's
// callbacks come after the widgets they use. The first transition is applied last, since it
// touches buttons, menus, the Details action and the status line.
Hauptfenster::Hauptfenster(Sitzung& s, FensterRueckfragen& r, QWidget* parent)
    : QMainWindow(parent), sitzung(s), z(s.z), rueckfragen(r) {
    titelZeigen();
    // A path the caller has already put into the session is kept; the default fills only an empty
    // one.
    if (sitzung.einstellungsDatei.empty()) sitzung.einstellungsDatei = standardEinstellungsDatei();
    QFont schrift = font();
    schrift.setPointSize(8);
    setFont(schrift);
    setAcceptDrops(true);
    createControls();
    createMenus();
    createStatusBar();
    // The window is held to the size its content asks for, so the user cannot resize it and the
    // fixed coordinates in createControls stay valid.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(38, 10);
    // The table shows the session's texts and starts anew when a command
    // rewrote them; a large load keeps the window painted meanwhile,
    // without taking input.
    // Uncertainties a paste, an import or a sort wrote are shown.
    sitzung.tabelleNeu = [this] {
        // The check is only ever set here, not removed: a table without uncertainties leaves the Δ
        // columns as the user had them. Setting it emits toggled if it was off, and that runs
        // unsicherheitenZeigen.
        GridDaten->modell()->neuAufgebaut();
        if (sitzung.tabelle.hatUnsicherheiten()) Unsicherheiten->setChecked(true);
    };
    sitzung.innereUebernahme = [this](const Uebernahme& u) { zeigeUebernahme(u); };
    // Loads started through mitLadeFortschritt wrap this function and call it first. Excluded
    // input events stay queued until later, so no click can start a second command in the middle
    // of a load.
    sitzung.fortschritt = [this](int prozent) {
        FussLeiste->setText(QString("Daten werden geladen: %1 %").arg(prozent));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The desktop session ends: unsaved pairs first get their question, and
    // Cancel keeps the session running where the desktop allows it.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& sitzungEnde) {
        // Without permission to interact no question may be shown, so nothing is asked. Once
        // permission is given, release() has to follow, after a cancel as well, so that other
        // programs can have their turn.
        if (!sitzungEnde.allowsInteraction()) return;
        if (!aenderungenSichern()) sitzungEnde.cancel();
        sitzungEnde.release();
    });
    // Number texts always use the point; they never consult the locale.
    sitzung.start(SchriftInfo{QFontInfo(font()).family().toStdString(), 8});
    anwenden(Uebergang::Eingabe);
}

Hauptfenster::~Hauptfenster() {
    // A cell editor still open commits while the base classes close the
    // window, when this window is gone: its signals must not reach it.
    GridDaten->disconnect(this);
    // The model sends its own signal, getippt, so disconnecting the table alone would not stop it.
    GridDaten->modell()->disconnect(this);
    // The session is held by reference and can outlive the window. Its three callbacks capture
    // this window and would otherwise be called on a destroyed object.
    sitzung.tabelleNeu = nullptr;
    sitzung.fortschritt = nullptr;
    sitzung.innereUebernahme = nullptr;
}

// Stores the pointers without taking ownership. The call must come before Formatieren is used,
// which dereferences its dialog; diagrammEinstellen does nothing while its own is null.
void Hauptfenster::setzeDialoge(Diagrammdialog* diagramm, Formatdialog* format) {
    diagrammdialog = diagramm;
    formatdialog = format;
}

void Hauptfenster::createControls() {
    auto* flaeche = new QWidget(this);
    flaeche->setFixedSize(737, 513);
    setCentralWidget(flaeche);

    GridDaten = new WerteTabelle(sitzung.tabelle, flaeche);
    GridDaten->setGeometry(8, 8, 153, 233);
    connect(GridDaten, &WerteTabelle::zelleBetreten, this,
            [this] { befehl([this] { anwenden(Uebergang::Getippt); }); });
    // Typing bypasses befehl. The session is told first, because titelZeigen then asks it whether
    // the project is unsaved and sets the mark in the title accordingly.
    connect(GridDaten->modell(), &WerteTabellenModell::getippt, this, [this] {
        sitzung.getippt();
        titelZeigen();
    });

    ButtonOK = new QPushButton("Werte übernehmen", flaeche);
    ButtonOK->setGeometry(8, 248, 153, 25);
    connect(ButtonOK, &QPushButton::clicked, this,
            [this] { befehl([this] { werteUebernehmen(); }); });

    LabelFunktion = new QLabel("Ausgleichsfunktion", flaeche);
    platziereLabel(LabelFunktion, 8, 288, 89, 13);

    EditFunktion = new QLineEdit(" ", flaeche);
    EditFunktion->setGeometry(8, 304, 153, 21);
    EditFunktion->setReadOnly(true);
    // The field is left out of the Tab chain, but a click still gives it the focus, so its text
    // can be selected and kopieren finds it as the focus widget.
    EditFunktion->setFocusPolicy(Qt::ClickFocus);

    LabelInfobox = new QLabel("Infobox", flaeche);
    platziereLabel(LabelInfobox, 8, 336, 35, 13);

    MemoReg = new QPlainTextEdit(flaeche);
    MemoReg->setGeometry(8, 352, 153, 121);
    // setReadOnly replaces the text interaction flags, so it has to stay ahead of the call below
    // that adds selection by keyboard.
    MemoReg->setReadOnly(true);
    // Needs the geometry set above: the usable width is the box's 153 pixels less the frame on
    // both sides.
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
            [this] { befehl([this] { werteDarstellen(); }); });
    ButtonAusgleichskurve = new QPushButton("Ausgleichskurve zeichnen", flaeche);
    ButtonAusgleichskurve->setGeometry(336, 483, 153, 25);
    connect(ButtonAusgleichskurve, &QPushButton::clicked, this,
            [this] { befehl([this] { ausgleichskurveZeichnen(); }); });
    ButtonImageClear = new QPushButton("Darstellung Löschen", flaeche);
    ButtonImageClear->setGeometry(496, 483, 137, 25);
    connect(ButtonImageClear, &QPushButton::clicked, this,
            [this] { befehl([this] { darstellungLoeschen(); }); });

    const std::pair<QWidget*, const char*> namen[] = {
        {GridDaten, "GridDaten"},
        {ButtonOK, "ButtonOK"},
        {LabelFunktion, "LabelFunktion"},
        {EditFunktion, "EditFunktion"},
        {LabelInfobox, "LabelInfobox"},
        {MemoReg, "MemoReg"},
        {Bild, "Bild"},
        {ButtonWerte, "ButtonWerte"},
        {ButtonAusgleichskurve, "ButtonAusgleichskurve"},
        {ButtonImageClear, "ButtonImageClear"}};
    for (const auto& [teil, name] : namen) teil->setObjectName(name);

    // Each call places the second widget directly after the first, so the calls must run along the
    // chain: table, clear, values, curve, report, take over.
    setTabOrder(GridDaten, ButtonImageClear);
    setTabOrder(ButtonImageClear, ButtonWerte);
    setTabOrder(ButtonWerte, ButtonAusgleichskurve);
    setTabOrder(ButtonAusgleichskurve, MemoReg);
    setTabOrder(MemoReg, ButtonOK);
    GridDaten->setFocus();
}

// The order here is the order in the menu bar. The context menu has no caption because createMenus
// keeps it out of the bar. The list is built once, so references to it stay valid.
const std::vector<Menuekopf>& menuekoepfe() {
    static const std::vector<Menuekopf> koepfe = {
        {Menue::Datei, "MenueDatei", "Datei"},
        {Menue::Tabelle, "MenueTabelle", "Tabelle"},
        {Menue::Regression, "MenueRegression", "Regression"},
        {Menue::Bild, "MenueBild", "Bild"},
        {Menue::Einstellungen, "MenueEinstellungen", "Einstellungen"},
        {Menue::Kontext, "Kontextmenue", ""},
    };
    return koepfe;
}

// The one table behind the menus: createMenus builds the actions from it, and dateiOeffnen looks
// up the command for a file in it. Fields left off the end of a row take their defaults.
const std::vector<Menuebefehl>& menuebefehle() {
    using M = Menue;
    using A = Menuebefehl::Art;
    using H = Hauptfenster;
    using K = QKeySequence;
    // Rows appear in their menu in this order. A row without a text takes it from its input kind
    // or picture format, and the picture rows have no handler because their format selects the
    // action. A Nochmal row must follow the row whose name it repeats, and Wahl rows that belong
    // together must stand next to each other.
    static const std::vector<Menuebefehl> befehle = {
        {M::Datei, A::Befehl, "DatenSpeichern", "Daten speichern", K::UnknownKey,
         &H::datenSpeichern},
        {M::Datei, A::Befehl, "DatenLaden", nullptr, K::UnknownKey, &H::datenLaden,
         &Sitzung::laden},
        {M::Datei, A::Befehl, "CasioImportieren", nullptr, K::UnknownKey, &H::casioImportieren,
         &Sitzung::casioImportieren},
        {M::Datei, A::Befehl, "TextImportieren", nullptr, K::UnknownKey, &H::textImportieren,
         &Sitzung::textImportieren},
        {M::Datei, A::Befehl, "DatenExportieren", "Daten exportieren (CSV)", K::UnknownKey,
         &H::datenExportieren},
        {M::Datei, A::Trenner},
        {M::Datei, A::Befehl, "ProjektOeffnen", nullptr, K::Open, &H::projektOeffnen,
         &Sitzung::projektOeffnen},
        {M::Datei, A::Befehl, "ProjektSpeichern", "Projekt speichern", K::Save,
         &H::projektSpeichern},
        {M::Datei, A::Befehl, "ProjektSpeichernUnter", "Projekt speichern unter …", K::SaveAs,
         &H::projektSpeichernUnter},
        {M::Datei, A::Trenner},
        {M::Datei, A::Untermenue, "MenueZuletzt", "Zuletzt geöffnet", K::UnknownKey,
         &H::zuletztAufbauen, nullptr, std::nullopt, false, &H::Zuletzt},
        {M::Datei, A::Trenner},
        {M::Datei, A::Befehl, "ProgrammBeenden", "Programm beenden", K::UnknownKey,
         &H::programmBeenden},

        {M::Tabelle, A::Befehl, "AllesLoeschen", "Löschen", K::UnknownKey, &H::allesLoeschen},
        {M::Tabelle, A::Befehl, "Sortieren", "Sortieren", K::UnknownKey, &H::sortieren},
        {M::Tabelle, A::Befehl, "Formatieren", "Formatieren", K::UnknownKey, &H::formatieren},
        {M::Tabelle, A::Schalter, "Unsicherheiten", "Unsicherheiten", K::UnknownKey,
         &H::unsicherheitenZeigen, nullptr, std::nullopt, false, &H::Unsicherheiten},
        {M::Tabelle, A::Befehl, "Ablesegenauigkeit", "Ablesegenauigkeit …", K::UnknownKey,
         &H::ablesegenauigkeitWaehlen},
        {M::Tabelle, A::Trenner},
        // Ctrl+C and Ctrl+V reach these only while no cell is being edited:
        // an open editor takes the keys itself (and refuses the paste).
        {M::Tabelle, A::Befehl, "Kopieren", "Kopieren", K::Copy, &H::kopieren},
        {M::Tabelle, A::Befehl, "Einfuegen", "Einfügen", K::Paste, &H::einfuegen},

        {M::Regression, A::Modelle},
        // No Tag in their data: allowing models by the data leaves them alone.
        {M::Regression, A::Trenner},
        {M::Regression, A::Wahl, "MethodeLogarithmen", "auf Logarithmen", K::UnknownKey,
         &H::methodeWaehlen, nullptr, std::nullopt, true, &H::MethodeLogarithmen},
        {M::Regression, A::Wahl, "MethodeDirekt", "direkt in y (nichtlinear)", K::UnknownKey,
         &H::methodeWaehlen, nullptr, std::nullopt, false, &H::MethodeDirekt},
        {M::Regression, A::Haken, "Skalieren", "Unsicherheiten skalieren", K::UnknownKey,
         &H::skalierenWaehlen, nullptr, std::nullopt, false, &H::Skalieren},
        {M::Regression, A::Trenner},
        {M::Regression, A::Befehl, "Details", "Details …", K::UnknownKey, &H::detailsZeigen,
         nullptr, std::nullopt, false, &H::Details},

        // The three exports as they always were; after a separator the forms
        // for documents and printing.
        {M::Bild, A::Befehl, "AlsJpegSpeichern", nullptr, K::UnknownKey, nullptr, nullptr,
         Bildformat::Jpeg},
        {M::Bild, A::Befehl, "AlsBmpSpeichern", nullptr, K::UnknownKey, nullptr, nullptr,
         Bildformat::Bmp},
        {M::Bild, A::Befehl, "InZwischenablageKopieren", "In Zwischenablage kopieren",
         K::UnknownKey, &H::inZwischenablageKopieren},
        {M::Bild, A::Trenner},
        {M::Bild, A::Befehl, "AlsPngSpeichern", nullptr, K::UnknownKey, nullptr, nullptr,
         Bildformat::Png},
        {M::Bild, A::Befehl, "AlsSvgSpeichern", nullptr, K::UnknownKey, nullptr, nullptr,
         Bildformat::Svg},
        {M::Bild, A::Befehl, "AlsPdfSpeichern", nullptr, K::UnknownKey, nullptr, nullptr,
         Bildformat::Pdf},
        {M::Bild, A::Befehl, "Drucken", "Drucken", K::UnknownKey, &H::drucken},

        {M::Einstellungen, A::Befehl, "DiagrammEinstellen", "Diagramm", K::UnknownKey,
         &H::diagrammEinstellen},

        {M::Kontext, A::Befehl, "ZeileLoeschen", "Zeile Löschen", K::UnknownKey, &H::zeileLoeschen},
        {M::Kontext, A::Trenner},
        {M::Kontext, A::Nochmal, "Kopieren"},
        {M::Kontext, A::Nochmal, "Einfuegen"},
    };
    return befehle;
}

// The row's own text wins, then the input kind's, then the picture format's. AlsPngSpeichern has
// neither text nor input kind, so it gets the PNG entry's text.
QString menuetext(const Menuebefehl& befehl) {
    if (befehl.text) return QString::fromUtf8(befehl.text);
    if (befehl.eingabe) return QString::fromUtf8(eingabeartVon(befehl.eingabe).menueText);
    if (befehl.bild) return QString::fromUtf8(bildformatEintrag(*befehl.bild).menueText);
    return {};
}

// Runs in two passes: first every menu is created and stored under its enum value, then the rows
// are added, so menue() already finds the menu of each row.
void Hauptfenster::createMenus() {
    for (const Menuekopf& k : menuekoepfe()) {
        QMenu* m = k.menue == Menue::Kontext ? new QMenu(this) : menuBar()->addMenu(k.text);
        m->setObjectName(k.name);
        menues[static_cast<size_t>(k.menue)] = m;
    }
    QActionGroup* wahl = nullptr;
    for (const Menuebefehl& b : menuebefehle()) {
        QMenu* m = menue(b.menue);
        // Any other row ends the current group. The two method rows are adjacent and share one
        // exclusive group; a Wahl row after a separator would start a new one.
        if (b.art != Menuebefehl::Art::Wahl) wahl = nullptr;
        QAction* punkt = nullptr;
        switch (b.art) {
        case Menuebefehl::Art::Trenner:
            m->addSeparator();
            continue;
        case Menuebefehl::Art::Modelle:
            for (const ModellEintrag& e : modellTabelle()) {
                QAction* modell = m->addAction(e.menueText);
                modell->setObjectName(e.menueName);
                const int tag = modellTag(e.modell);
                // zeigeUebernahme reads this number back through modellAusTag to enable only the
                // models the data allow.
                modell->setData(tag);
                connect(modell, &QAction::triggered, this,
                        [this, tag] { befehl([this, tag] { regressionRechnen(tag); }); });
            }
            continue;
        case Menuebefehl::Art::Nochmal:
            // The same action is put into a second menu, so text, shortcut and enabled state stay
            // common. A copy with the same shortcut would make the key ambiguous.
            m->addAction(findChild<QAction*>(b.name));
            continue;
        case Menuebefehl::Art::Untermenue: {
            QMenu* unter = m->addMenu(menuetext(b));
            unter->setObjectName(b.name);
            unter->setToolTipsVisible(true);
            // The list is rebuilt each time the submenu opens, so it needs no update when files
            // are opened or forgotten.
            connect(unter, &QMenu::aboutToShow, this, b.handler);
            punkt = unter->menuAction();
            break;
        }
        case Menuebefehl::Art::Schalter:
            punkt = m->addAction(menuetext(b));
            punkt->setCheckable(true);
            // toggled also fires when the program sets the check, which is how tabelleNeu makes
            // the Δ columns appear. Haken and Wahl rows use triggered instead, so fitWahlZeigen
            // can show the stored choice without running the handler that saves it.
            connect(punkt, &QAction::toggled, this, b.handler);
            break;
        case Menuebefehl::Art::Befehl:
        case Menuebefehl::Art::Haken:
        case Menuebefehl::Art::Wahl:
            punkt = m->addAction(menuetext(b));
            if (b.art != Menuebefehl::Art::Befehl) punkt->setCheckable(true);
            if (b.art == Menuebefehl::Art::Wahl) {
                if (!wahl) wahl = new QActionGroup(m);
                wahl->addAction(punkt);
            }
            if (b.bild)
                connect(punkt, &QAction::triggered, this, [this, format = *b.bild] {
                    befehl([this, format] { bildSpeichern(format); });
                });
            else
                connect(punkt, &QAction::triggered, this, [this, handler = b.handler] {
                    befehl([this, handler] { (this->*handler)(); });
                });
            break;
        }
        // For a submenu the name already belongs to the QMenu.
        if (b.art != Menuebefehl::Art::Untermenue) punkt->setObjectName(b.name);
        punkt->setShortcut(b.taste);
        // Has no effect on actions that are not checkable. The Schalter row starts unchecked, so
        // no signal runs its handler before the member it reads is set below.
        punkt->setChecked(b.angehakt);
        if (b.ablage) this->*b.ablage = punkt;
    }
    // A scroll area reports the position relative to its viewport, so it is mapped from there and
    // not from the table.
    connect(GridDaten, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        menue(Menue::Kontext)->popup(GridDaten->viewport()->mapToGlobal(p));
    });
}

// The path only selects the command and is not handed on: the handler asks for its file as from
// the menu, and QtRueckfragen::naechsteDatei can answer that. True means the command was run, not
// that the file was loaded; an unknown kind gives false.
bool Hauptfenster::dateiOeffnen(const QString& pfad) {
    const Eingabeart* art = eingabeart(pfad.toStdString());
    if (!art) return false;
    for (const Menuebefehl& b : menuebefehle())
        if (b.eingabe == art->befehl) {
            befehl([this, handler = b.handler] { (this->*handler)(); });
            return true;
        }
    return false;
}

void Hauptfenster::createStatusBar() {
    QStatusBar* leiste = statusBar();
    leiste->setSizeGripEnabled(false);
    leiste->setFixedHeight(21);
    FussLeiste = new QLabel(leiste);
    FussLeiste->setObjectName("FussLeiste");
    leiste->addWidget(FussLeiste, 1);
}

// Needs the menus, as the last step ticks the fit choices just read from the settings.
void Hauptfenster::einstellungenLesen() {
    sitzung.einstellungenPruefen();
    sitzung.diagrammEinstellungenLesen();
    sitzung.fitWahlLesen();
    fitWahlZeigen();
}

// Uses the same label as the load progress and so replaces its last percentage.
void Hauptfenster::zeigeHinweis(Hinweis hinweis) {
    FussLeiste->setText(QString::fromStdString(z.Hinweise[hinweis]));
}

// Shows a transition in the window. A field without a value leaves its widget as it is, while one
// holding false hides or disables it, hence the test for presence before the value is read.
void Hauptfenster::anwenden(Uebergang u) {
    const Steuerzustand s = steuerzustand(u);
    if (s.regressionMenue) menue(Menue::Regression)->menuAction()->setEnabled(*s.regressionMenue);
    if (s.werteSichtbar) ButtonWerte->setVisible(*s.werteSichtbar);
    if (s.bildMenue) menue(Menue::Bild)->menuAction()->setEnabled(*s.bildMenue);
    if (s.kurveSichtbar) ButtonAusgleichskurve->setVisible(*s.kurveSichtbar);
    if (s.kurveAktiv) ButtonAusgleichskurve->setEnabled(*s.kurveAktiv);
    if (s.detailsAktiv) Details->setEnabled(*s.detailsAktiv);
    if (s.bildLoeschenSichtbar) ButtonImageClear->setVisible(*s.bildLoeschenSichtbar);
    if (s.bildLoeschenAktiv) ButtonImageClear->setEnabled(*s.bildLoeschenAktiv);
    if (s.hinweis) zeigeHinweis(*s.hinweis);
    if (s.berichtLeeren) MemoReg->clear();
    if (s.gleichungLeeren) EditFunktion->clear();
}
