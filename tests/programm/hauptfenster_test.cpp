#include "fenster/diagramm/bildflaeche.h"
#include "fensterfixture.h"
#include "kern/basis/fehler.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>

class HauptfensterTest : public QObject {
    Q_OBJECT
private slots:
    void startzustand() {
        Fenster w;
        TForm1& f = *w.f;
        QCOMPARE(f.windowTitle(), QString("Messwertdarstellung und Regression"));
        QVERIFY(!w.t.Regression1->menuAction()->isEnabled());
        QVERIFY(!w.t.Bild1->menuAction()->isEnabled());
        QVERIFY(w.t.File1->menuAction()->isEnabled());
        QVERIFY(w.t.Tabelle1->menuAction()->isEnabled());
        QVERIFY(w.t.Setup->menuAction()->isEnabled());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!w.t.ButtonWerte->isVisible());
        QVERIFY(!w.t.ButtonAusgleichskurve->isVisible());
        QVERIFY(!w.t.ButtonImageClear->isVisible());
        QVERIFY(w.t.ButtonOK->isVisible() && w.t.ButtonOK->isEnabled());
        QCOMPARE(w.t.EditFunktion->text(), QString(" "));
        QVERIFY(w.t.MemoReg->toPlainText().isEmpty());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisStart));
        QVERIFY(w.t.GridDaten->hasFocus());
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
        const struct {
            QWidget* control;
            QRect ort;
            QString text;
        } erwartet[] = {
            {w.t.GridDaten, {8, 8, 153, 233}, ""},
            {w.t.ButtonOK, {8, 248, 153, 25}, "Werte übernehmen"},
            {w.t.Label1, {8, 288, 89, 13}, "Ausgleichsfunktion"},
            {w.t.EditFunktion, {8, 304, 153, 21}, ""},
            {w.t.Label2, {8, 336, 35, 13}, "Infobox"},
            {w.t.MemoReg, {8, 352, 153, 121}, ""},
            {w.t.Bild, {176, 8, 557, 468}, ""},
            {w.t.ButtonWerte, {176, 483, 153, 25}, "Werte darstellen"},
            {w.t.ButtonAusgleichskurve, {336, 483, 153, 25}, "Ausgleichskurve zeichnen"},
            {w.t.ButtonImageClear, {496, 483, 137, 25}, "Darstellung Löschen"},
        };
        for (const auto& e : erwartet) {
            // Labels may grow with the machine's font; everything else is fixed.
            if (qobject_cast<QLabel*>(e.control)) {
                QCOMPARE(e.control->pos(), e.ort.topLeft());
                QVERIFY(e.control->width() >= e.ort.width());
            } else {
                QCOMPARE(e.control->geometry(), e.ort);
            }
            if (auto* b = qobject_cast<QPushButton*>(e.control)) QCOMPARE(b->text(), e.text);
            if (auto* l = qobject_cast<QLabel*>(e.control)) QCOMPARE(l->text(), e.text);
        }
        QVERIFY(w.t.EditFunktion->isReadOnly());
        QVERIFY(w.t.MemoReg->isReadOnly());
        QCOMPARE(w.t.EditFunktion->focusPolicy() & Qt::TabFocus, 0);
    }

    void menues() {
        Fenster w;
        TForm1& f = *w.f;
        QStringList titel;
        for (QAction* a : f.menuBar()->actions()) titel << a->text();
        QCOMPARE(titel, QStringList({"Datei", "Tabelle", "Regression", "Bild", "Einstellungen"}));
        auto texte = [](QMenu* m) {
            QStringList t;
            for (QAction* a : m->actions()) t << a->text();
            return t;
        };
        QCOMPARE(texte(w.t.File1),
                 QStringList({"Daten speichern", "Daten laden", "Import Casio", "Import Text/CSV",
                              "Daten exportieren (CSV)", "", "Projekt öffnen", "Projekt speichern",
                              "Projekt speichern unter …", "", "Zuletzt geöffnet", "",
                              "Programm beenden"}));
        QCOMPARE(texte(w.t.Tabelle1),
                 QStringList({"Löschen", "Sortieren", "Formatieren", "Unsicherheiten",
                              "Ablesegenauigkeit …", "", "Kopieren", "Einfügen"}));
        QCOMPARE(
            texte(w.t.Regression1),
            QStringList({"y = a x + b", "y = a x", "y = a x ^b", "y = a b ^x", "y = a + b ln(x)",
                         "y=ax^2+bx+c", "", "auf Logarithmen", "direkt in y (nichtlinear)",
                         "Unsicherheiten skalieren", "", "Details …"}));
        const QList<QAction*> regression = w.t.Regression1->actions();
        for (int i = 0; i < 6; ++i) QCOMPARE(regression[i]->data().toInt(), i + 1);
        // Only the models carry a Tag.
        QVERIFY(regression[6]->isSeparator());
        QVERIFY(!regression[7]->data().isValid());
        // The three exports as they always were; after a separator the forms
        // for documents and printing.
        QCOMPARE(texte(w.t.Bild1),
                 QStringList({"Als JPEG Speichern", "Als BMP Speichern",
                              "In Zwischenablage kopieren", "", "Als PNG speichern",
                              "Als SVG speichern", "Als PDF speichern", "Drucken"}));
        QCOMPARE(texte(w.t.Setup), QStringList({"Diagramm"}));
        QCOMPARE(texte(w.t.PopupMenu1), QStringList({"Zeile Löschen", "", "Kopieren", "Einfügen"}));
    }

    // A left click on a data cell and every keyboard move of the current
    // cell lead to the entry state with the input hint; the header does not.
    void tabelleBetreten() {
        Fenster w;
        TForm1& f = *w.f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        WerteTabelle* t = w.t.GridDaten;

        QTest::mouseClick(t->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 9));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisStart));

        // A right click makes the cell under the pointer current, as a
        // move of the current cell does.
        const QRect zelle = t->visualRect(t->model()->index(2, 1));
        QTest::mouseClick(t->viewport(), Qt::RightButton, {}, zelle.center());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisEingabe));
        QCOMPARE(t->aktuelleZeile(), size_t(3));

        w.f->zeigeHinweis(HinweisBereit);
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
        m->setData(m->index(0, 0), "1");
        m->setData(m->index(0, 1), "10");
        const QString frage = "Ungesicherte Änderungen|Die Tabelle enthält Werte, die noch nicht "
                              "gespeichert sind.\nSollen sie zuerst gespeichert werden?";

        using A = Rueckfragen::Antwort;
        w.r.dreiwegAntworten = {A::Abbrechen};
        w.t.Programmbeenden1->trigger();
        QVERIFY(w.f->isVisible());
        QCOMPARE(w.r.fragen, QStringList{frage});

        w.r.dreiwegAntworten = {A::Abbrechen};
        w.t.Datenladen1->trigger(); // no file dialog
        QCOMPARE(w.text(0, 1), QString("1"));

        // Yes: the save, with its own question about the take-over, then the load.
        w.r.dreiwegAntworten = {A::Ja, A::Ja};
        w.r.dateien = {w.pfad("gesichert.mew"), w.pfad("gesichert.mew")};
        w.t.Datenladen1->trigger();
        QCOMPARE(w.r.fragen.size(), 4);
        QVERIFY(w.r.fragen[3].startsWith("Daten speichern|"));
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1}));
        QCOMPARE(w.text(0, 1), QString("1.000"));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));

        // Loaded pairs are safe: closing asks nothing.
        w.t.Programmbeenden1->trigger();
        QVERIFY(!w.f->isVisible());
        QCOMPARE(w.r.fragen.size(), 4);
    }

    void programmBeenden() {
        Fenster w;
        w.f->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.f));
        w.t.Programmbeenden1->trigger();
        QVERIFY(!w.f->isVisible());
    }
};

QTEST_MAIN(HauptfensterTest)
#include "hauptfenster_test.moc"
