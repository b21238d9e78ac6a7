// SPDX-License-Identifier: GPL-3.0-or-later
#include "fensterfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

// Runs the main window's regression commands end to end and checks what the user sees afterwards.
// Each test builds its own window fixture, enters pairs, takes them over with ButtonOK and then
// triggers a menu action that fits them. Results are read back from the report box, the equation
// field, the stored fit in w.z.Fit and the list of recorded messages, which has to stay empty
// unless a failure is expected.
class RegressionsbefehlTest : public QObject {
    Q_OBJECT
private slots:
    void modellAusDemMenue() {
        Fenster w;
        Hauptfenster& f = *w.f;
        // The pairs lie exactly on y = x² + 2x + 3 (1+2+3 = 6, 4+4+3 = 11, 9+6+3 = 18), so the
        // report can be compared as text with whole coefficients.
        w.paare({{"1", "6"}, {"2", "11"}, {"3", "18"}});
        w.t.ButtonOK->click();
        f.show();
        w.t.yax2bxc1->trigger();
        QVERIFY(w.r.meldungen.empty());
        QCOMPARE(w.t.EditFunktion->text(), QString("y = 1 x² + 2x +3"));
        QCOMPARE(w.t.MemoReg->toPlainText(),
                 QString("Quadratische Polynomregression\n%1\ny=ax²+bx+c\n%1\na = 1\nb = 2\nc = 3")
                     .arg(QString(30, '-')));
        QVERIFY(w.t.ButtonAusgleichskurve->isEnabled());
        QCOMPARE(w.z.Fit.RegTyp, 6);
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisErgebnis));

        // A second take-over keeps the fit but asks for a new one.
        w.t.ButtonOK->click();
        QCOMPARE(w.z.Fit.RegTyp, 6);
        QVERIFY(!w.t.ButtonAusgleichskurve->isEnabled());
        QVERIFY(w.t.EditFunktion->text().isEmpty());
    }

    // The method stays chosen in the menu and holds for each fit after it;
    // "Unsicherheiten skalieren" reaches the details.
    void methodeAusDemMenue() {
        Fenster w;
        Hauptfenster& f = *w.f;
        w.paare({{"1.309", "2.138"},
                 {"1.471", "3.421"},
                 {"1.490", "3.597"},
                 {"1.565", "4.340"},
                 {"1.611", "4.882"},
                 {"1.680", "5.660"}});
        w.t.ButtonOK->click();
        f.show();
        auto* log = f.findChild<QAction*>("MethodeLogarithmen");
        auto* direkt = f.findChild<QAction*>("MethodeDirekt");
        auto* skalieren = f.findChild<QAction*>("Skalieren");
        // Stops the test here if an action's object name is not found, before the pointers are
        // used.
        QVERIFY(log && direkt && skalieren);
        QVERIFY(log->isChecked() && !direkt->isChecked() && !skalieren->isChecked());
        direkt->trigger();
        QVERIFY(direkt->isChecked() && !log->isChecked());
        w.t.yaxb2->trigger();
        QVERIFY(w.r.meldungen.empty());
        const QString bericht = w.t.MemoReg->toPlainText();
        // The line breaks on both sides make sure the method stands on a line of its own.
        QVERIFY2(bericht.contains("\nMethode: direkt in y (nichtlinear)\n"), qPrintable(bericht));
        // No line break closes these texts, so further digits may follow.
        QVERIFY(bericht.contains("\na = 0.768862") && bericht.contains("\nb = 3.86040"));
        // A second model is fitted without choosing the method again, which shows that the choice
        // lasts.
        w.t.yabx1->trigger();
        QVERIFY(w.t.MemoReg->toPlainText().contains("Methode: direkt in y (nichtlinear)"));

        log->trigger();
        QVERIFY(log->isChecked() && !direkt->isChecked());
        w.t.yaxb2->trigger();
        QVERIFY(!w.t.MemoReg->toPlainText().contains("Methode"));

        QVERIFY(!w.s->unsicherheitenSkalieren);
        skalieren->trigger();
        QVERIFY(skalieren->isChecked() && w.s->unsicherheitenSkalieren);
    }

    // Each report shows whole in the box at the program's font, one line per
    // line of text, also with the longest coefficient texts.
    void berichtPasstInsFeld_data() {
        QTest::addColumn<int>("modell");
        for (int m = 1; m <= 6; ++m) QTest::addRow("Modell %d", m) << m;
    }
    void berichtPasstInsFeld() {
        QFETCH(int, modell);
        Fenster w;
        Hauptfenster& f = *w.f;
        // All x and y are positive, so the models that take logarithms accept them too, while y
        // near 1e-300 forces long exponents into the coefficients.
        w.paare({{"1.000000001", "2.123456789e-300"},
                 {"2.3", "3.9e-300"},
                 {"3.7", "7.1e-300"},
                 {"4.1", "9.7e-300"}});
        w.t.ButtonOK->click();
        f.show();
        // Models count from 1 and actions from 0, so model 6 triggers the action at index 5; the
        // menu must start with the models in this order.
        w.t.MenueRegression->actions().at(modell - 1)->trigger();
        QVERIFY(w.r.meldungen.empty());
        QCoreApplication::processEvents();
        for (QTextBlock b = w.t.MemoReg->document()->begin(); b.isValid(); b = b.next())
            QVERIFY2(b.layout()->lineCount() == 1, qPrintable(b.text()));
        QCOMPARE(w.t.MemoReg->verticalScrollBar()->maximum(), 0);
    }

    // With a font too large for the box the rest of the report is reached
    // by keyboard and by the wheel.
    void langerBerichtErreichbar() {
        Fenster w;
        Hauptfenster& f = *w.f;
        QFont gross = w.t.MemoReg->font();
        gross.setPointSize(16);
        w.t.MemoReg->setFont(gross);
        w.paare({{"1", "2"}, {"2", "3"}, {"3", "5"}});
        w.t.ButtonOK->click();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        w.t.yaxb1->trigger();
        QScrollBar* leiste = w.t.MemoReg->verticalScrollBar();
        // Without this the next comparison could pass as 0 == 0 in a box that does not scroll.
        QVERIFY(leiste->maximum() > 0);
        w.t.MemoReg->setFocus();
        QTest::keyClick(w.t.MemoReg, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(leiste->value(), leiste->maximum());
        const QPointF mitte = w.t.MemoReg->viewport()->rect().center();
        // An angle delta of +120 is one wheel notch upwards, so the bar has to leave the maximum
        // that Ctrl+End reached.
        QWheelEvent rad(mitte, w.t.MemoReg->viewport()->mapToGlobal(mitte), {}, {0, 120},
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w.t.MemoReg->viewport(), &rad);
        QVERIFY(leiste->value() < leiste->maximum());
    }

    // A failing fit keeps the texts, RegTyp and the curve button; what the
    // kernel stored before the failure stays stored.
    void fehlschlag_data() {
        QTest::addColumn<QString>("y3");
        QTest::addColumn<double>("koeffA");
        QTest::addColumn<double>("koeffB");
        // Only whether y3 is empty matters: it selects the single pair. The 7s are the marks set
        // before the fit and must survive it.
        QTest::newRow("ein Paar") << "" << 7.0 << 7.0;
        QTest::newRow("r scheitert") << "5" << 0.0 << 5.0;
    }
    void fehlschlag() {
        QFETCH(QString, y3);
        Fenster w;
        w.paare({{"1", "2"}, {"2", "4"}});
        w.t.ButtonOK->click();
        w.t.yax1->trigger();
        const QString gleichung = w.t.EditFunktion->text();
        if (y3.isEmpty()) {
            w.t.GridDaten->modell()->massenAenderung([](TabellenTexte& t) { t = TabellenTexte(); });
            w.paare({{"3", "5"}});
        } else {
            w.paare({{"1", "5"}, {"2", "5"}, {"3", "5"}});
        }
        // Taking over clears the equation and disables the curve button, so the lines below
        // restore both before the failing fit.
        w.t.ButtonOK->click();
        w.t.EditFunktion->setText(gleichung); // as a user would still see it
        w.z.Fit.KoeffA = w.z.Fit.KoeffB = 7;
        w.f->zeigeHinweis(HinweisErgebnis);
        w.t.ButtonAusgleichskurve->setEnabled(true);
        w.r.erwarteMeldung("Ungültige Gleitkommaoperation.");
        w.t.yaxb1->trigger();
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].text, QString("Ungültige Gleitkommaoperation."));
        QTEST(w.z.Fit.KoeffA, "koeffA");
        QTEST(w.z.Fit.KoeffB, "koeffB");
        // Still the type of the first, successful fit, not that of the one that failed.
        QCOMPARE(w.z.Fit.RegTyp, 2);
        QCOMPARE(w.t.EditFunktion->text(), gleichung);
        QVERIFY(w.t.ButtonAusgleichskurve->isEnabled());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisErgebnis));
    }
};

QTEST_MAIN(RegressionsbefehlTest)
#include "regressionsbefehl_test.moc"
