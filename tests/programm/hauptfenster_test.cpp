// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/diagramm/bildflaeche.h"
#include "fensterfixture.h"
#include "kern/basis/fehler.h"
#include "kern/regression/modelle.h"
#include "sitzung/eingabearten.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>
#include <algorithm>
#include <map>

// Drives the real main window and checks its start state, fixed layout, menus, cell entry hints,
// error messages and the question about unsaved pairs. Each slot that Qt Test runs builds its own
// Fenster, so no state passes from one test to the next. A test acts on the widgets in w.t, queues
// answers and file names in w.r before the step that needs them, and then compares the widgets,
// the working state in w.z and the messages and questions that w.r recorded.
class HauptfensterTest : public QObject {
    Q_OBJECT
private slots:
    void startzustand() {
        Fenster w;
        Hauptfenster& f = *w.f;
        QCOMPARE(f.windowTitle(), QString("Messwertdarstellung und Regression"));
        QVERIFY(!w.t.MenueRegression->menuAction()->isEnabled());
        QVERIFY(!w.t.MenueBild->menuAction()->isEnabled());
        QVERIFY(w.t.MenueDatei->menuAction()->isEnabled());
        QVERIFY(w.t.MenueTabelle->menuAction()->isEnabled());
        QVERIFY(w.t.MenueEinstellungen->menuAction()->isEnabled());
        // The visibility checks need a window that is shown. Before show() isVisible() is false
        // for each child widget, so the three checks for hidden buttons would pass without proving
        // anything and the one for ButtonOK would fail.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!w.t.ButtonWerte->isVisible());
        QVERIFY(!w.t.ButtonAusgleichskurve->isVisible());
        QVERIFY(!w.t.ButtonImageClear->isVisible());
        QVERIFY(w.t.ButtonOK->isVisible() && w.t.ButtonOK->isEnabled());
        // The field starts with one space, not with an empty text, so code that tests it with
        // isEmpty() does not see it as unset.
        QCOMPARE(w.t.EditFunktion->text(), QString(" "));
        QVERIFY(w.t.MemoReg->toPlainText().isEmpty());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisStart));
        QVERIFY(w.t.GridDaten->hasFocus());
        // Equal minimum, maximum and current size mean that the user cannot resize the window. The
        // fixed coordinates in layout() rest on this.
        QCOMPARE(f.size(), f.minimumSize());
        QCOMPARE(f.size(), f.maximumSize());

        // The working state's start values.
        QVERIFY(w.z.MessWerte.X.empty());
        // 0 lies outside the Tags 1 to n that menues() finds on the model entries, so no model
        // counts as chosen yet.
        QCOMPARE(w.z.Fit.RegTyp, 0);
        QCOMPARE(w.z.Rahmen.XFaktor, 0.0);
        QCOMPARE(w.z.Diagramm.XBeschriftung, std::string("x"));
        QCOMPARE(w.z.Diagramm.YBeschriftung, std::string("y"));
        QCOMPARE(w.z.Diagramm.FarbeDP, rgb(0, 128, 0));
        QCOMPARE(w.z.Diagramm.FarbeK, rgb(0, 0, 255));
        QCOMPARE(w.z.Diagramm.Schrift.punkte, 8);
        // The name is just required to be set, so the test holds on machines with different fonts,
        // while the size must be exactly 8 points.
        QVERIFY(!w.z.Diagramm.Schrift.name.empty());
        QCOMPARE(w.z.Tabelle.KommastellenX, 3);
        QCOMPARE(w.z.Tabelle.KommastellenY, 3);
    }

    void layout() {
        Fenster w;
        const struct {
            QWidget* control;
            QRect ort;
            QString text;
        } erwartet[] = {
            {w.t.GridDaten, {8, 8, 153, 233}, ""},
            {w.t.ButtonOK, {8, 248, 153, 25}, "Werte übernehmen"},
            {w.t.LabelFunktion, {8, 288, 89, 13}, "Ausgleichsfunktion"},
            {w.t.EditFunktion, {8, 304, 153, 21}, ""},
            {w.t.LabelInfobox, {8, 336, 35, 13}, "Infobox"},
            {w.t.MemoReg, {8, 352, 153, 121}, ""},
            {w.t.Bild, {176, 8, 557, 468}, ""},
            {w.t.ButtonWerte, {176, 483, 153, 25}, "Werte darstellen"},
            {w.t.ButtonAusgleichskurve, {336, 483, 153, 25}, "Ausgleichskurve zeichnen"},
            {w.t.ButtonImageClear, {496, 483, 137, 25}, "Darstellung Löschen"},
        };
        // The rectangles are relative to each control's parent widget. The text column is compared
        // for buttons and labels alone; for the table, the two edit fields and the picture the ""
        // is a placeholder that no check reads.
        for (const auto& e : erwartet) {
            // Labels may grow with the machine's font; everything else is fixed.
            if (qobject_cast<QLabel*>(e.control)) {
                // For LabelInfobox this means a position of exactly (8, 336) and a width of 35 or
                // more. The height is not compared for labels.
                QCOMPARE(e.control->pos(), e.ort.topLeft());
                QVERIFY(e.control->width() >= e.ort.width());
            } else {
                QCOMPARE(e.control->geometry(), e.ort);
            }
            // qobject_cast gives null for a control of another type, so each row goes through both
            // lines and is compared by the one that fits it, or by neither.
            if (auto* b = qobject_cast<QPushButton*>(e.control)) QCOMPARE(b->text(), e.text);
            if (auto* l = qobject_cast<QLabel*>(e.control)) QCOMPARE(l->text(), e.text);
        }
        QVERIFY(w.t.EditFunktion->isReadOnly());
        QVERIFY(w.t.MemoReg->isReadOnly());
        // Being read-only does not take a line edit out of the tab order; the focus policy does.
        // Without it the Tab key would stop at a field in which nothing can be typed.
        QCOMPARE(w.t.EditFunktion->focusPolicy() & Qt::TabFocus, 0);
    }

    void menues() {
        Fenster w;
        Hauptfenster& f = *w.f;
        QStringList titel;
        for (QAction* a : f.menuBar()->actions()) titel << a->text();
        QCOMPARE(titel, QStringList({"Datei", "Tabelle", "Regression", "Bild", "Einstellungen"}));
        // A separator is an action with an empty text, so each "" in the expected lists below
        // stands for a separator at that place.
        auto texte = [](QMenu* m) {
            QStringList t;
            for (QAction* a : m->actions()) t << a->text();
            return t;
        };
        QCOMPARE(texte(w.t.MenueDatei),
                 QStringList({"Daten speichern", "Daten laden", "Import Casio", "Import Text/CSV",
                              "Daten exportieren (CSV)", "", "Projekt öffnen", "Projekt speichern",
                              "Projekt speichern unter …", "", "Zuletzt geöffnet", "",
                              "Programm beenden"}));
        QCOMPARE(texte(w.t.MenueTabelle),
                 QStringList({"Löschen", "Sortieren", "Formatieren", "Unsicherheiten",
                              "Ablesegenauigkeit …", "", "Kopieren", "Einfügen"}));
        // The six models the program always had come first, as they were; the
        // table's further models follow them, then the fit's choices.
        QStringList regressionTexte{"y = a x + b", "y = a x",         "y = a x ^b",
                                    "y = a b ^x",  "y = a + b ln(x)", "y=ax^2+bx+c"};
        const int modelle = static_cast<int>(modellTabelle().size());
        // The first six texts are literals, so a changed or reordered row among them fails the
        // test. Later rows are read from the table itself and are checked just for their place:
        // the loop starts at i = 6, the seventh row.
        for (int i = regressionTexte.size(); i < modelle; ++i)
            regressionTexte << QString::fromUtf8(modellTabelle()[i].menueText);
        regressionTexte << ""
                        << "auf Logarithmen"
                        << "direkt in y (nichtlinear)"
                        << "Unsicherheiten skalieren"
                        << ""
                        << "Details …";
        QCOMPARE(texte(w.t.MenueRegression), regressionTexte);
        const QList<QAction*> regression = w.t.MenueRegression->actions();
        // The Tag is the row's position counted from 1, so the first model has Tag 1. Inserting a
        // row in the middle of the table would shift the Tags of the rows after it.
        for (int i = 0; i < modelle; ++i) QCOMPARE(regression[i]->data().toInt(), i + 1);
        // Only the models carry a Tag.
        QVERIFY(regression[modelle]->isSeparator());
        QVERIFY(!regression[modelle + 1]->data().isValid());
        // The three exports as they always were; after a separator the forms
        // for documents and printing.
        QCOMPARE(texte(w.t.MenueBild),
                 QStringList({"Als JPEG Speichern", "Als BMP Speichern",
                              "In Zwischenablage kopieren", "", "Als PNG speichern",
                              "Als SVG speichern", "Als PDF speichern", "Drucken"}));
        QCOMPARE(texte(w.t.MenueEinstellungen), QStringList({"Diagramm"}));
        QCOMPARE(texte(w.t.Kontextmenue),
                 QStringList({"Zeile Löschen", "", "Kopieren", "Einfügen"}));
    }

    // Each menu holds the rows of the command table in their order: every
    // entry under its object name, with its text, shortcut, mark and state
    // at the start; the models with their Tag.
    void menuesNachTabelle() {
        Fenster w;
        std::map<Menue, QList<QAction*>> folgen; // each menu's entries not yet checked
        for (const Menuekopf& k : menuekoepfe()) {
            QMenu* m = fensterTeil<QMenu>(*w.f, k.name);
            // This is a copy of the menu's action list. The checks below take entries off its
            // front, which leaves the menu itself unchanged.
            folgen[k.menue] = m->actions();
            if (k.menue != Menue::Kontext) QCOMPARE(m->title(), QString(k.text));
        }
        using A = Menuebefehl::Art;
        for (const Menuebefehl& b : menuebefehle()) {
            QList<QAction*>& folge = folgen[b.menue];
            // Hands out the menu's next unchecked action and so ties the order of the table to the
            // order in the menu. A QVERIFY cannot stand here, since it returns without a value
            // from the function around it; qFatal ends the run instead of letting takeFirst() work
            // on an empty list.
            const auto naechster = [&] {
                if (folge.isEmpty()) qFatal("Menü endet vor dem Eintrag %s", b.name);
                return folge.takeFirst();
            };
            // One row of this kind stands for as many menu entries as the model table has rows, so
            // it takes several actions off the list where the other kinds take one.
            if (b.art == A::Modelle) {
                for (const ModellEintrag& e : modellTabelle()) {
                    QAction* punkt = naechster();
                    QCOMPARE(punkt->objectName(), QString(e.menueName));
                    QCOMPARE(punkt->text(), QString(e.menueText));
                    QCOMPARE(punkt->data().toInt(), modellTag(e.modell));
                    QVERIFY(punkt->isEnabled());
                }
                continue;
            }
            QAction* punkt = naechster();
            if (b.art == A::Trenner) {
                QVERIFY(punkt->isSeparator());
                continue;
            }
            // A submenu appears in its parent's action list as its menuAction(), so that is what
            // has to be compared. The comparison below is of pointers: the entry found by name
            // must be the very object at this place in the menu.
            QAction* eintrag = b.art == A::Untermenue
                                   ? fensterTeil<QMenu>(*w.f, b.name)->menuAction()
                                   : fensterTeil<QAction>(*w.f, b.name);
            QCOMPARE(punkt, eintrag);
            // For this kind just the place and the identity of the action are checked. Its text,
            // shortcut, mark and state are not compared with this row.
            if (b.art == A::Nochmal) continue;
            QCOMPARE(punkt->text(), menuetext(b));
            QVERIFY(!punkt->text().isEmpty());
            QCOMPARE(punkt->shortcut(), QKeySequence(b.taste));
            QCOMPARE(punkt->isCheckable(),
                     b.art == A::Haken || b.art == A::Wahl || b.art == A::Schalter);
            QCOMPARE(punkt->isChecked(), b.angehakt);
            // The entries in the menus Regression and Bild count as enabled here as well, although
            // startzustand() finds these two menus disabled: there it is the menu's own action in
            // the menu bar that is off, not the entries in it.
            QCOMPARE(punkt->isEnabled(), punkt != w.t.Details); // no fit yet
            QVERIFY(!punkt->data().isValid());                  // only the models carry a Tag
        }
        // An action left over has no row in the command table. Together with the abort in
        // naechster() this catches both directions, a row without an entry and an entry without a
        // row.
        for (const auto& [menue, rest] : folgen) QCOMPARE(rest.size(), 0);

        // Each input kind and each picture format has one entry: a file named
        // at the start opens by it, and every format can be exported.
        for (const Eingabeart& a : eingabearten())
            QCOMPARE(std::ranges::count(menuebefehle(), a.befehl, &Menuebefehl::eingabe), 1);
        for (const BildformatEintrag& e : bildformate())
            QCOMPARE(
                std::ranges::count(menuebefehle(), std::optional(e.format), &Menuebefehl::bild), 1);
    }

    // A left click on a data cell and every keyboard move of the current
    // cell lead to the entry state with the input hint; the header does not.
    void tabelleBetreten() {
        Fenster w;
        Hauptfenster& f = *w.f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        WerteTabelle* t = w.t.GridDaten;

        QTest::mouseClick(t->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 9));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisStart));

        // A right click makes the cell under the pointer current, as a
        // move of the current cell does.
        const QRect zelle = t->visualRect(t->model()->index(2, 1));
        // The index (2, 1) counts from 0 and is the third row, while aktuelleZeile() counts from 1
        // and therefore gives 3.
        QTest::mouseClick(t->viewport(), Qt::RightButton, {}, zelle.center());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisEingabe));
        QCOMPARE(t->aktuelleZeile(), size_t(3));

        // The hint is set to another one before each step. Otherwise the entry hint left by the
        // step before would hide that the next one did nothing.
        w.f->zeigeHinweis(HinweisBereit);
        // The cell is already the current one from the right click, so the current cell does not
        // move here. The hint has to come from the click itself.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, zelle.center());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisEingabe));
        QCOMPARE(t->aktuelleZeile(), size_t(3));

        w.f->zeigeHinweis(HinweisBereit);
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisEingabe));
        QCOMPARE(t->aktuelleZeile(), size_t(4));

        w.f->zeigeHinweis(HinweisBereit);
        QTest::keyClick(t, Qt::Key_Tab);
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisEingabe));

        // Typing into a cell does not count as entering it.
        w.f->zeigeHinweis(HinweisBereit);
        QTest::keyClicks(t, "12");
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));
        QCOMPARE(t->model()->headerData(0, Qt::Horizontal).toString(), QString());
    }

    void fehlerbericht() {
        Fenster w;
        // The expected messages are registered before the commands that cause them. Each exception
        // thrown inside befehl() ends there as a message, so the second command still runs after
        // the first has failed.
        w.r.erwarteMeldung("Gleitkommadivision durch Null.");
        w.r.erwarteMeldung("Sicherungsdatei kann nicht angelegt werden.");
        w.f->befehl([] { throw Gleitkommafehler(Gleitkommafehler::Art::DivisionDurchNull); });
        w.f->befehl([] { throw Fehler("Sicherungsdatei kann nicht angelegt werden."); });
        QCOMPARE(w.r.meldungen.size(), size_t(2));
        QCOMPARE(w.r.meldungen[0].symbol, Rueckfragen::Symbol::Stopp);
        QCOMPARE(w.r.meldungen[0].titel, QString("Kurvalo"));
        QCOMPARE(w.r.meldungen[0].text, QString("Gleitkommadivision durch Null."));
        QCOMPARE(w.r.meldungen[1].text, QString("Sicherungsdatei kann nicht angelegt werden."));
    }

    // Typed pairs are not closed or loaded away without the question.
    void ungesicherteAenderungen() {
        Fenster w;
        w.f->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.f));
        QAbstractItemModel* m = w.t.GridDaten->model();
        // Both cells of the first row are filled, which makes one complete pair (1, 10) that has
        // neither been taken over nor saved.
        m->setData(m->index(0, 0), "1");
        m->setData(m->index(0, 1), "10");
        const QString frage = "Ungesicherte Änderungen|Die Tabelle enthält Werte, die noch nicht "
                              "gespeichert sind.\nSollen sie zuerst gespeichert werden?";

        using A = Rueckfragen::Antwort;
        w.r.dreiwegAntworten = {A::Abbrechen};
        w.t.ProgrammBeenden->trigger();
        QVERIFY(w.f->isVisible());
        QCOMPARE(w.r.fragen, QStringList{frage});

        // Cancel must stop the command before its file dialog; no file name is queued for one. The
        // typed "1" is still in the table afterwards.
        w.r.dreiwegAntworten = {A::Abbrechen};
        w.t.DatenLaden->trigger(); // no file dialog
        QCOMPARE(w.text(0, 1), QString("1"));

        // Yes: the save, with its own question about the take-over, then the load.
        w.r.dreiwegAntworten = {A::Ja, A::Ja};
        // The same path is needed twice: the save takes the first entry for its dialog and the
        // load that follows takes the second.
        w.r.dateien = {w.pfad("gesichert.mew"), w.pfad("gesichert.mew")};
        w.t.DatenLaden->trigger();
        // Two questions come from the cancelled commands above, the third is the same question
        // again and the fourth is the one the save asks.
        QCOMPARE(w.r.fragen.size(), 4);
        QVERIFY(w.r.fragen[3].startsWith("Daten speichern|"));
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1}));
        // The typed "1" now reads "1.000", written with the three decimals that startzustand()
        // finds as the setting.
        QCOMPARE(w.text(0, 1), QString("1.000"));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));

        // Loaded pairs are safe: closing asks nothing.
        w.t.ProgrammBeenden->trigger();
        QVERIFY(!w.f->isVisible());
        // The count is still 4, so closing has added no question. The empty queue of answers alone
        // would not show this.
        QCOMPARE(w.r.fragen.size(), 4);
    }

    void programmBeenden() {
        Fenster w;
        w.f->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.f));
        // The table is empty here, so there is nothing to save: the window closes at once and no
        // answer is queued for a question.
        w.t.ProgrammBeenden->trigger();
        QVERIFY(!w.f->isVisible());
    }
};

// Supplies main() with a QApplication and runs the slots. The moc file has to be included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(HauptfensterTest)
#include "hauptfenster_test.moc"
