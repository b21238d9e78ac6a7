/*
 * Drives the main window through its real widgets and compares what a user would see: start state,
 * layout, menus, hints, error messages and closing. Every test builds its own Fenster, which gives
 * access to the form, the working state, the recorded messages and the current hint, so the tests
 * do not depend on each other's windows. Tests of visibility, focus or mouse input show the window
 * and wait until it is exposed before they check anything.
 */
#include "app/fehler.h"
#include "diagram/bildflaeche.h"
#include "fensterfixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>

// Qt Test runs each private slot as a test of its own.
class HauptfensterTest : public QObject {
    Q_OBJECT
private slots:
    void startzustand() {
        Fenster w;
        TForm1& f = *w.f;
        QCOMPARE(f.windowTitle(), QString("Messwertdarstellung und Regression"));
        // The action of a menu is its entry in the menu bar; disabling it locks the whole menu.
        QVERIFY(!f.Regression1->menuAction()->isEnabled());
        QVERIFY(!f.Bild1->menuAction()->isEnabled());
        QVERIFY(f.File1->menuAction()->isEnabled());
        QVERIFY(f.Tabelle1->menuAction()->isEnabled());
        QVERIFY(f.Setup->menuAction()->isEnabled());
        f.show();
        // Before the window is shown, isVisible is false for every child. The checks for hidden
        // buttons below would then pass without proving anything, and the one for ButtonOK would
        // fail.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!f.ButtonWerte->isVisible());
        QVERIFY(!f.ButtonAusgleichskurve->isVisible());
        QVERIFY(!f.ButtonImageClear->isVisible());
        QVERIFY(f.ButtonOK->isVisible() && f.ButtonOK->isEnabled());
        // The field starts with one blank, not with an empty text.
        QCOMPARE(f.EditFunktion->text(), QString(" "));
        QVERIFY(f.MemoReg->toPlainText().isEmpty());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisStart));
        QVERIFY(f.GridDaten->hasFocus());
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(f.size(), f.minimumSize());
        QCOMPARE(f.size(), f.maximumSize());

        // The working state's start values.
        QVERIFY(w.z.MessWerte.X.empty());
        QCOMPARE(w.z.Fit.RegTyp, 0);
        QCOMPARE(w.z.Rahmen.XFaktor, 0.0);
        QCOMPARE(w.z.Diagramm.XBeschriftung, std::string("x"));
        QCOMPARE(w.z.Diagramm.YBeschriftung, std::string("y"));
        QCOMPARE(w.z.Diagramm.FarbeDP, rgb(0, 128, 0));
        QCOMPARE(w.z.Diagramm.FarbeK, rgb(0, 0, 255));
        QCOMPARE(w.z.Diagramm.Schrift.punkte, 8);
        QVERIFY(!w.z.Diagramm.Schrift.name.empty());
        QCOMPARE(w.z.Tabelle.KommastellenX, 3);
        QCOMPARE(w.z.Tabelle.KommastellenY, 3);
    }

    void layout() {
        Fenster w;
        TForm1& f = *w.f;
        // Each rectangle is left, top, width and height within the parent. The table, for
        // instance, covers 233 pixels from 8 and so ends at 241, which leaves 7 pixels up to
        // ButtonOK at 248.
        const struct {
            QWidget* control;
            QRect ort;
            QString text;
        } erwartet[] = {
            {f.GridDaten, {8, 8, 153, 233}, ""},
            {f.ButtonOK, {8, 248, 153, 25}, "Werte übernehmen"},
            {f.Label1, {8, 288, 89, 13}, "Ausgleichsfunktion"},
            {f.EditFunktion, {8, 304, 153, 21}, ""},
            {f.Label2, {8, 336, 35, 13}, "Infobox"},
            {f.MemoReg, {8, 352, 153, 121}, ""},
            {f.Bild, {176, 8, 557, 468}, ""},
            {f.ButtonWerte, {176, 483, 153, 25}, "Werte darstellen"},
            {f.ButtonAusgleichskurve, {336, 483, 153, 25}, "Ausgleichskurve zeichnen"},
            {f.ButtonImageClear, {496, 483, 137, 25}, "Darstellung Löschen"},
        };
        // The window is not shown in this test, so the positions must already be set once it is
        // built.
        for (const auto& e : erwartet) {
            // Labels may grow with the machine's font; everything else is fixed.
            if (qobject_cast<QLabel*>(e.control)) {
                QCOMPARE(e.control->pos(), e.ort.topLeft());
                QVERIFY(e.control->width() >= e.ort.width());
            } else {
                QCOMPARE(e.control->geometry(), e.ort);
            }
            // Texts are compared for buttons and labels alone; the empty text given for the other
            // controls is not checked.
            if (auto* b = qobject_cast<QPushButton*>(e.control)) QCOMPARE(b->text(), e.text);
            if (auto* l = qobject_cast<QLabel*>(e.control)) QCOMPARE(l->text(), e.text);
        }
        QVERIFY(f.EditFunktion->isReadOnly());
        QVERIFY(f.MemoReg->isReadOnly());
        // Tests just the Tab bit of the policy: the Tab key must skip this read-only field,
        // whatever other ways to focus it exist.
        QCOMPARE(f.EditFunktion->focusPolicy() & Qt::TabFocus, 0);
    }

    void menues() {
        Fenster w;
        TForm1& f = *w.f;
        QStringList titel;
        for (QAction* a : f.menuBar()->actions()) titel << a->text();
        // Lists are compared as a whole, so a changed order fails just like a changed text.
        QCOMPARE(titel, QStringList({"Datei", "Tabelle", "Regression", "Bild", "Einstellungen"}));
        auto texte = [](QMenu* m) {
            QStringList t;
            for (QAction* a : m->actions()) t << a->text();
            return t;
        };
        QCOMPARE(texte(f.File1), QStringList({"Daten speichern", "Daten laden", "Import Casio",
                                              "Programm beenden"}));
        QCOMPARE(texte(f.Tabelle1), QStringList({"Löschen", "Sortieren", "Formatieren"}));
        QCOMPARE(texte(f.Regression1),
                 QStringList({"y = a x + b", "y = a x", "y = a x ^b", "y = a b ^x",
                              "y = a + b ln(x)", "y=ax^2+bx+c"}));
        // The tags must count from 1 to 6 in menu order. The take-over looks up each entry's model
        // by its tag, so a wrong tag would enable or disable the wrong model.
        int tag = 1;
        for (QAction* a : f.Regression1->actions()) QCOMPARE(a->data().toInt(), tag++);
        QCOMPARE(texte(f.Bild1), QStringList({"Als JPEG Speichern", "Als BMP Speichern",
                                              "In Zwischenablage kopieren"}));
        QCOMPARE(texte(f.Setup), QStringList({"Diagramm"}));
        QCOMPARE(texte(f.PopupMenu1), QStringList({"Zeile Löschen"}));
    }

    // A left click on a data cell and every keyboard move of the current
    // cell lead to the entry state with the input hint; the header does not.
    void tabelleBetreten() {
        Fenster w;
        TForm1& f = *w.f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        WerteTabelle* t = f.GridDaten;

        QTest::mouseClick(t->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 9));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisStart));

        // Model rows count from 0 below the header, table rows include it: model row 2 is table
        // row 3, the value expected after the left click.
        const QRect zelle = t->visualRect(t->model()->index(2, 1));
        // A right click must neither change the hint nor move the current cell, which stays in
        // model row 0.
        QTest::mouseClick(t->viewport(), Qt::RightButton, {}, zelle.center());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisStart));
        QCOMPARE(t->currentIndex().row(), 0);

        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, zelle.center());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisEingabe));
        QCOMPARE(t->aktuelleZeile(), size_t(3));

        // Puts another hint in place first. Without this the input hint from the click would still
        // stand, and the check after the key would pass even if the key did nothing.
        w.f->zeigeHinweis(HinweisBereit);
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisEingabe));
        QCOMPARE(t->aktuelleZeile(), size_t(4));

        w.f->zeigeHinweis(HinweisBereit);
        // Tab has to count as a move of the current cell just like the arrow key.
        QTest::keyClick(t, Qt::Key_Tab);
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisEingabe));

        // Typing into a cell does not count as entering it.
        w.f->zeigeHinweis(HinweisBereit);
        QTest::keyClicks(t, "12");
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));
        QCOMPARE(t->model()->headerData(0, Qt::Horizontal).toString(), QString());
    }

    // The command wrapper must catch what a command throws and turn it into a message. An
    // exception that escaped would end this test before the comparisons, and the second command
    // would not run.
    void fehlerbericht() {
        Fenster w;
        w.f->befehl([] { throw Gleitkommafehler(Gleitkommafehler::Art::DivisionDurchNull); });
        w.f->befehl([] { throw Fehler("Sicherungsdatei kann nicht angelegt werden."); });
        // Both errors are reported, in the order thrown: the floating point error with a text made
        // from its kind, the other with its own text.
        QCOMPARE(w.r.meldungen.size(), size_t(2));
        QCOMPARE(w.r.meldungen[0].symbol, Rueckfragen::Symbol::Stopp);
        QCOMPARE(w.r.meldungen[0].titel, QString("Kurvalo"));
        QCOMPARE(w.r.meldungen[0].text, QString("Gleitkommadivision durch Null."));
        QCOMPARE(w.r.meldungen[1].text, QString("Sicherungsdatei kann nicht angelegt werden."));
    }

    void programmBeenden() {
        Fenster w;
        w.f->show();
        // The window must be visible first, or the final check would hold without the menu
        // command.
        QVERIFY(QTest::qWaitForWindowExposed(w.f));
        w.f->Programmbeenden1->trigger();
        QVERIFY(!w.f->isVisible());
    }
};

// Supplies main with the application object that widgets need.
QTEST_MAIN(HauptfensterTest)
#include "hauptfenster_test.moc"
