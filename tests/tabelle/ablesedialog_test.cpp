// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/tabelle/ablesedialog.h"
#include "fensterfixture.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {

// Drives the Ablesegenauigkeit command through a whole window: a test types pairs into a Fenster,
// queues a script in w.r.dialogSkripte and triggers the action. The script plays the user inside
// trigger(), so it has to be queued first, and the cells can be checked as soon as the call
// returns. Some tests then click the table's ButtonOK to see which uncertainties arrive in
// w.z.MessWerte and whether a fit uses them.
QAction* ablesegenauigkeit(Fenster& w) {
    return fensterTeil<QAction>(*w.f, "Ablesegenauigkeit");
}

// The dialog's answer: the column, the kind and the typed value, then OK.
std::function<void(QDialog&)> waehlen(int spalte, bool prozent, const QString& text) {
    // Captured by copy, because the function is stored in the queue and runs after waehlen() has
    // returned; references to the parameters would dangle. A failing QCOMPARE or QVERIFY in here
    // leaves only this function: the failure is recorded, but the test itself runs on after
    // trigger().
    return [=](QDialog& dialog) {
        auto& d = dynamic_cast<AbleseDialog&>(dialog);
        QCOMPARE(d.windowTitle(), QString("Ablesegenauigkeit"));
        (spalte == spalteDX ? d.RadioDX : d.RadioDY)->setChecked(true);
        (prozent ? d.RadioProzent : d.RadioFest)->setChecked(true);
        d.EditWert->setText(text);
        d.ButtonOK->click();
        // Checked here because zeigeModal() closes a dialog that is still open after the script,
        // which would hide that OK had refused the value.
        QVERIFY(!d.isVisible());
    };
}

} // namespace

// QtTest runs the private slots as tests, and a slot with the suffix _data supplies the rows for
// the one it is named after. Each test builds its own Fenster, so table contents and queued
// scripts don't carry over.
class AblesedialogTest : public QObject {
    Q_OBJECT
private slots:
    // Pairs, one of them after a row without a pair.
    void fuellen_data() {
        // QFETCH finds a column by this name and type, so both must agree with fuellen(); the
        // values of a row follow the order of these calls.
        QTest::addColumn<int>("spalte");
        QTest::addColumn<bool>("prozent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("zellen");         // rows 1..4 of the column
        QTest::addColumn<double>("zeile4");              // the exact number of row 4
        QTest::addColumn<QList<double>>("unsicherheit"); // taken over
        QTest::newRow("fester Wert Δy, Komma")
            << spalteDY << false << "0,05" << QStringList{"0.050", "0.050", "", "0.050"} << 0.05
            << QList<double>{0.05, 0.05};
        // The pairs have y = 2, -4 and 6.25, so 10 percent gives 0.2, 0.4 and 0.625; the minus
        // sign must not reach the uncertainty.
        QTest::newRow("Prozent von |y|")
            << spalteDY << true << "10" << QStringList{"0.200", "0.400", "", "0.625"} << 0.625
            << QList<double>{0.2, 0.4};
        // Here x = 1, 2 and 4 count: 2.5 percent gives 0.025, 0.05 and 0.1.
        QTest::newRow("Prozent von |x|")
            << spalteDX << true << "2.5" << QStringList{"0.025", "0.050", "", "0.100"} << 0.1
            << QList<double>{0.025, 0.05};
        // With three decimals 1e-4 shows as 0.000, so only zeile4 and unsicherheit can tell that
        // the number itself was kept.
        QTest::newRow("fester Wert Δx")
            << spalteDX << false << "1e-4" << QStringList{"0.000", "0.000", "", "0.000"} << 1e-4
            << QList<double>{1e-4, 1e-4};
    }
    void fuellen() {
        QFETCH(int, spalte);
        QFETCH(bool, prozent);
        QFETCH(QString, text);
        QFETCH(QStringList, zellen);
        QFETCH(double, zeile4);
        QFETCH(QList<double>, unsicherheit);
        Fenster w;
        // Row 3 has an x but no number as y, so it is no pair and gets no uncertainty, even for
        // Δx; row 4 shows that filling goes on behind it.
        w.paare({{"1", "2"}, {"2", "-4"}, {"3", "abc"}, {"4", "6.25"}});
        QVERIFY(!w.t.Unsicherheiten->isChecked());
        QVERIFY(!w.s->ungesicherteAenderungen());
        w.r.dialogSkripte.push_back(waehlen(spalte, prozent, text));
        ablesegenauigkeit(w)->trigger();
        for (size_t zeile = 1; zeile <= 4; ++zeile)
            QCOMPARE(w.text(spalte, zeile), zellen[int(zeile) - 1]);
        // The other Δ column stays empty; the cells keep their exact numbers.
        QVERIFY(w.text(spalte == spalteDY ? spalteDX : spalteDY, 1).isEmpty());
        QCOMPARE(w.s->tabelle.wert(spalte, 4), std::optional<double>(zeile4));
        QVERIFY(w.t.Unsicherheiten->isChecked());
        QVERIFY(!w.t.GridDaten->isColumnHidden(spalte));
        QVERIFY(w.s->ungesicherteAenderungen());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisEingabe));
        QVERIFY(!w.t.MenueRegression->menuAction()->isEnabled());

        // The take-over stops at row 3 and carries the Δ of the pairs above.
        w.r.erwarteMeldung("In Zeile 3 steht keine Zahl");
        w.t.ButtonOK->click();
        const std::vector<double>& d = spalte == spalteDY ? w.z.MessWerte.DY : w.z.MessWerte.DX;
        // Row 4 has a Δ in its cell too, but lies behind the stop, hence two values here against
        // three filled cells.
        QCOMPARE(QList<double>(d.begin(), d.end()), unsicherheit);
        QVERIFY((spalte == spalteDY ? w.z.MessWerte.DX : w.z.MessWerte.DY).empty());
    }

    // After a fit the table is back in the input state: the fit is gone.
    void nachDemFit() {
        Fenster w;
        w.paare({{"1", "2"}, {"2", "4.5"}, {"3", "5.5"}});
        w.t.ButtonOK->click();
        w.t.yaxb1->trigger();
        // Makes sure there is a fit to lose; otherwise the check for an empty MemoReg after the
        // command would prove nothing.
        QVERIFY(!w.t.MemoReg->toPlainText().isEmpty());
        w.r.dialogSkripte.push_back(waehlen(spalteDY, false, "0.5"));
        ablesegenauigkeit(w)->trigger();
        QVERIFY(w.t.MemoReg->toPlainText().isEmpty());
        QVERIFY(!w.t.MenueRegression->menuAction()->isEnabled());
        // The command has disabled the regression menu, so the pairs are taken over again before
        // the next fit, this time with their Δy.
        w.t.ButtonOK->click();
        QCOMPARE(w.z.MessWerte.DY, std::vector<double>({0.5, 0.5, 0.5}));
        w.t.yaxb1->trigger();
        QVERIFY(w.t.MemoReg->toPlainText().contains("gewichtet mit Δy"));
    }

    // A value that is no positive number keeps the dialog open with a
    // message; cancelled, nothing changes.
    void falscherWert_data() {
        QTest::addColumn<bool>("prozent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("leer") << false << ""
                              << "Bitte geben Sie einen Wert ein.";
        QTest::newRow("keine Zahl") << false << "0.1 mm"
                                    << "„0.1 mm“ ist keine Zahl.";
        QTest::newRow("null") << false << "0"
                              << "Der Wert muss größer als 0 sein.";
        QTest::newRow("negativer Prozentsatz") << true << "-5"
                                               << "Der Prozentsatz muss größer als 0 sein.";
        // 1e400 is well formed but beyond the range of a double, about 1.8e308, so it gets a
        // message of its own instead of the one for text that is no number.
        QTest::newRow("zu groß") << false << "1e400"
                                 << "„1e400“ ist zu groß.";
    }
    void falscherWert() {
        QFETCH(bool, prozent);
        QFETCH(QString, text);
        QFETCH(QString, meldung);
        Fenster w;
        w.paare({{"1", "2"}});
        // Capturing by reference works here, unlike in waehlen(): the script runs during trigger()
        // below, while w and the fetched values still exist.
        w.r.dialogSkripte.push_back([&](QDialog& dialog) {
            auto& d = dynamic_cast<AbleseDialog&>(dialog);
            (prozent ? d.RadioProzent : d.RadioFest)->setChecked(true);
            d.EditWert->setText(text);
            // The box appears during the click, so it must be announced before it.
            w.r.erwarteMeldung(meldung);
            d.ButtonOK->click();
            QVERIFY(d.isVisible());
            d.ButtonAbbrechen->click();
        });
        ablesegenauigkeit(w)->trigger();
        // erwarteMeldung() is content with a part of the text; this compares the whole of it.
        QCOMPARE(w.r.meldungen.back().text, meldung);
        QVERIFY(w.text(spalteDY, 1).isEmpty());
        QVERIFY(!w.t.Unsicherheiten->isChecked());
        QVERIFY(!w.s->ungesicherteAenderungen());
    }

    // A percentage of a row with y = 0 would give Δy = 0: the whole command
    // is refused, naming the row, and the cells written before stay.
    void nullInEinerZeile() {
        Fenster w;
        // Rows 2 and 3 both have y = 0, and the message is expected to name the first of them.
        w.paare({{"1", "2"}, {"2", "0"}, {"3", "0"}});
        // Five percent of y = 2 would be 0.1, so a remaining 0.7 proves that row 1 was not filled
        // before row 2 caused the refusal.
        w.zelle(spalteDY, 1, "0.7");
        w.r.dialogSkripte.push_back(waehlen(spalteDY, true, "5"));
        w.r.erwarteMeldung("Zeile 2: y ist 0");
        ablesegenauigkeit(w)->trigger();
        QCOMPARE(w.text(spalteDY, 1), QString("0.7"));
        QVERIFY(w.text(spalteDY, 2).isEmpty());
        QVERIFY(!w.s->ungesicherteAenderungen());
        // Δx from |x| is possible there.
        w.r.dialogSkripte.push_back(waehlen(spalteDX, true, "5"));
        ablesegenauigkeit(w)->trigger();
        // Row 2 has x = 2, and 5 percent of it is 0.1.
        QCOMPARE(w.text(spalteDX, 2), QString("0.100"));
    }

    // The dialog offers the last choice again, and its texts follow the column.
    void letzteWahl() {
        Fenster w;
        w.paare({{"1", "2"}});
        // Entered with a comma, the value is offered again with a point, as 2.5.
        w.r.dialogSkripte.push_back(waehlen(spalteDX, true, "2,5"));
        ablesegenauigkeit(w)->trigger();
        w.r.dialogSkripte.push_back([](QDialog& dialog) {
            auto& d = dynamic_cast<AbleseDialog&>(dialog);
            QVERIFY(d.RadioDX->isChecked() && d.RadioProzent->isChecked());
            QCOMPARE(d.EditWert->text(), QString("2.5"));
            QCOMPARE(d.RadioProzent->text(), QString("Prozent von |x|"));
            d.RadioDY->setChecked(true);
            // The text must change with the selection alone, before OK is clicked.
            QCOMPARE(d.RadioProzent->text(), QString("Prozent von |y|"));
            // Closing without OK must write nothing: Δy stays empty although its button was
            // selected, and Δx keeps 2.5 percent of 1.
            d.close();
        });
        ablesegenauigkeit(w)->trigger();
        QCOMPARE(w.text(spalteDY, 1), QString());
        QCOMPARE(w.text(spalteDX, 1), QString("0.025"));
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(AblesedialogTest)
#include "ablesedialog_test.moc"
