// SPDX-License-Identifier: GPL-3.0-or-later
#include "fensterfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QtTest>
#include <cmath>

namespace {

// The message for a table without any pair, compared character by character, so the line breaks
// with the carriage return belong to it.
const QString datenfehlerText = "Sie haben entweder keine Werte \r\neingegeben oder die Anzahl "
                                "der\r\nx- und y-Werte ist unterschiedlich";

// Key tests need the window to be active: QApplication::focusWidget() is null while no window of
// the program has the focus. isVisible() of a button, too, is true only once its window is shown.
void zeigen(Fenster& w) {
    w.f->show();
    w.f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.f));
}

// Types the keys into the table the way a user does: each key goes to the
// widget that has the focus, the cell editor once it is open.
void tippen(Fenster& w, int zeile, int spalte, const QString& tasten) {
    // Rows are given from 1, as in w.text() and w.zelle(), but the model's index counts them from
    // 0, hence zeile - 1. Columns count from 0 in both.
    WerteTabelle* t = w.t.GridDaten;
    t->setFocus();
    t->setCurrentIndex(t->model()->index(zeile - 1, spalte));
    for (QChar c : tasten) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits through a queued call
}

} // namespace

// Drives the main window from the outside: cells are filled by keys, by pasting or directly, a
// button or menu action is triggered, and then cell texts, the taken-over set in MessWerte, menus
// and hint are checked. ButtonOK is the step that copies the table into the set. Messages,
// questions and dialogs run through w.r, where a test lays down its answers before the action that
// asks for them. Every slot builds its own Fenster, so no state passes from one test to the next.
class TabelleTest : public QObject {
    Q_OBJECT
private slots:
    void tippen_data() {
        QTest::addColumn<QString>("tasten");
        QTest::addColumn<QString>("text");
        QTest::newRow("Komma wird Punkt") << "1,25"
                                          << "1.25";
        QTest::newRow("Punkt bleibt Punkt") << "1.25"
                                            << "1.25";
        QTest::newRow("erstes Zeichen Punkt") << ".5"
                                              << ".5";
        QTest::newRow("erstes Zeichen Komma") << ",5"
                                              << ".5";
        // "a", "+" and "x" are dropped one by one, while the minus sign and the "e" of an exponent
        // stay: a-3+e2x leaves -3e2.
        QTest::newRow("Buchstaben und Plus fallen weg") << "a-3+e2x"
                                                        << "-3e2";
    }
    void tippen() {
        QFETCH(QString, tasten);
        Fenster w;
        zeigen(w);
        ::tippen(w, 1, 0, tasten);
        QTEST(w.text(0, 1), "text");
    }

    void uebernahmeBereit() {
        Fenster w;
        zeigen(w);
        // The field gets a text first, so that finding it empty after the take-over shows that it
        // was cleared.
        w.t.EditFunktion->setText("y = 2 x");
        w.paare({{"1", "2"}, {"2", "3"}});
        w.t.ButtonOK->click();
        QVERIFY(w.r.meldungen.empty());
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1, 2}));
        QVERIFY(w.t.MenueRegression->menuAction()->isEnabled());
        QVERIFY(!w.t.MenueBild->menuAction()->isEnabled());
        // Shown and enabled are separate states: all three buttons are visible after the
        // take-over, but only ButtonWerte can be pressed.
        QVERIFY(w.t.ButtonWerte->isVisible() && w.t.ButtonWerte->isEnabled());
        QVERIFY(w.t.ButtonAusgleichskurve->isVisible() && !w.t.ButtonAusgleichskurve->isEnabled());
        QVERIFY(w.t.ButtonImageClear->isVisible() && !w.t.ButtonImageClear->isEnabled());
        QVERIFY(w.t.EditFunktion->text().isEmpty());
        QVERIFY(w.t.MemoReg->toPlainText().isEmpty());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));
    }

    // No pair at all, or a row with part of one: the message says which.
    void datenfehler_data() {
        QTest::addColumn<QStringList>("zellen"); // "spalte,zeile,text"
        QTest::addColumn<QString>("text");
        // The advice follows only where a row is partly filled. A table without any entry gets the
        // general text instead.
        const QString ausfuellen =
            "\nFüllen Sie die Zeile ganz aus oder leeren Sie sie; eine leere Zeile wird "
            "übersprungen.";
        QTest::newRow("leere Tabelle") << QStringList() << datenfehlerText;
        // Cells that were set to an empty text count as empty, the same as cells never touched.
        QTest::newRow("nur leere Zeilen") << QStringList{"0,3,", "1,5,"} << datenfehlerText;
        QTest::newRow("y fehlt") << QStringList{"0,1,1", "1,1,2", "0,2,2"}
                                 << "In Zeile 2 fehlt der y-Wert (x: „2“)." + ausfuellen;
        // The empty row 2 is skipped but still counted, so the message says row 3. It quotes the
        // cells that are filled, which lets the user find the row.
        QTest::newRow("x fehlt nach leerer Zeile")
            << QStringList{"0,1,1", "1,1,2", "1,3,-4.5", "2,3,0.1"}
            << "In Zeile 3 fehlt der x-Wert (y: „-4.5“, Δy: „0.1“)." + ausfuellen;
        // "3,2,0.2" puts 0.2 into column 3, Δx, of row 2. A Δ alone makes the row incomplete, just
        // as a lone x does.
        QTest::newRow("nur Δx") << QStringList{"0,1,1", "1,1,2", "3,2,0.2", "0,3,3", "1,3,4"}
                                << "In Zeile 2 fehlen x und y (Δx: „0.2“)." + ausfuellen;
    }
    void datenfehler() {
        QFETCH(QStringList, zellen);
        QFETCH(QString, text);
        Fenster w;
        w.r.erwarteMeldung(text);
        // The text is everything after the second comma, so it may itself hold commas. "1,3,-4.5"
        // sets column 1, row 3 to -4.5, and "1,5," sets an empty text.
        for (const QString& z : zellen)
            w.zelle(z.section(',', 0, 0).toInt(), z.section(',', 1, 1).toULongLong(),
                    z.section(',', 2).toUtf8().constData());
        w.t.ButtonOK->click();
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        QCOMPARE(w.r.meldungen[0].symbol, Rueckfragen::Symbol::Warnung);
        QCOMPARE(w.r.meldungen[0].titel, QString("Datenfehler"));
        QCOMPARE(w.r.meldungen[0].text, text);
        // The refusal leaves everything as at the start: no set, no regression menu, and the hint
        // of the start state.
        QVERIFY(w.z.MessWerte.X.empty());
        QVERIFY(!w.t.MenueRegression->menuAction()->isEnabled());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisStart));
    }

    void modelleFreigeben() {
        Fenster w;
        w.paare({{"0", "1"}, {"2", "3"}});
        w.t.ButtonOK->click();
        // x = 0 in the first pair locks yaxb2 and yablnx1, while yabx1 stays open because both y
        // are positive.
        QVERIFY(!w.t.yaxb2->isEnabled() && !w.t.yablnx1->isEnabled() && w.t.yabx1->isEnabled());
        QVERIFY(w.t.yaxb1->isEnabled() && w.t.yax1->isEnabled() && w.t.yax2bxc1->isEnabled());
        w.paare({{"1", "-1"}});
        w.t.ButtonOK->click();
        // Now y is negative and x positive: yablnx1 opens again and yabx1 closes. yaxb2 stays
        // locked, as it needs both x and y positive; the last step shows it open with the pair 1,
        // 1.
        QVERIFY(!w.t.yaxb2->isEnabled() && w.t.yablnx1->isEnabled() && !w.t.yabx1->isEnabled());
        w.paare({{"1", "1"}});
        w.t.ButtonOK->click();
        QVERIFY(w.t.yaxb2->isEnabled() && w.t.yablnx1->isEnabled() && w.t.yabx1->isEnabled());
    }

    void ueberlaufBehaeltZustand() {
        Fenster w;
        w.r.erwarteMeldung("Gleitkommaüberlauf.");
        w.paare({{"1", "2"}, {"2", "3"}});
        w.t.ButtonOK->click();
        // The text 1e400 lies beyond the range of double. The first take-over has already stored a
        // set, which the failing second one must leave alone together with the hint and the menu.
        w.paare({{"1", "2"}, {"1e400", "3"}});
        w.t.ButtonOK->click();
        QCOMPARE(w.r.meldungen.size(), size_t(1));
        // An overflow comes with the stop symbol, while incomplete data come with a warning.
        QCOMPARE(w.r.meldungen[0].symbol, Rueckfragen::Symbol::Stopp);
        QCOMPARE(w.r.meldungen[0].text, QString("Gleitkommaüberlauf."));
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1, 2}));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));
        QVERIFY(w.t.MenueRegression->menuAction()->isEnabled());
    }

    void loeschen_data() {
        QTest::addColumn<bool>("ja");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }
    void loeschen() {
        QFETCH(bool, ja);
        Fenster w;
        w.paare({{"1", "2"}, {"2", "3"}});
        w.zelle(0, 400, "9"); // far below, after empty rows
        w.zelle(1, 400, "9");
        w.t.ButtonOK->click();
        // The answer has to be in place before the trigger, because the question is asked while
        // the command runs.
        w.r.antworten = {ja};
        w.t.AllesLoeschen->trigger();
        // Questions are recorded as "title|text". The number in it counts pairs, not rows: two at
        // the top and one in row 400 make 3.
        QCOMPARE(w.r.fragen, QStringList{"Löschen der Daten|Sollen die Daten wirklich gelöscht "
                                         "werden?\nAlle 3 Wertepaare der Tabelle werden "
                                         "gelöscht."});
        QCOMPARE(w.text(0, 1).isEmpty(), ja);
        QCOMPARE(w.text(0, 400).isEmpty(), ja);
        // An emptied table falls back to 254 rows. A filled one has one empty row below its last
        // entry, so 400 becomes 401.
        QCOMPARE(w.t.GridDaten->model()->rowCount(), ja ? 254 : 401);
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1, 2, 9})); // the set stays
        // Although the old set is kept after "Ja", it can no longer be used: the regression menu
        // is locked and the hint returns to the start.
        QCOMPARE(w.t.MenueRegression->menuAction()->isEnabled(), !ja);
        QCOMPARE(w.hinweis(), w.hinweisText(ja ? HinweisStart : HinweisBereit));
    }

    void zeileLoeschen() {
        Fenster w;
        w.paare({{"1", "10"}, {"2", "20"}, {"3", "30"}});
        w.zelle(0, 300, "7"); // far below, after empty rows
        w.zelle(1, 300, "70");
        w.zelle(0, 301, "8");
        w.zelle(1, 301, "80");
        // The current cell is in the y column. The command works on the whole row, whichever cell
        // in it is current.
        w.t.GridDaten->setCurrentIndex(w.t.GridDaten->model()->index(1, 1)); // row 2

        w.r.antworten = {false};
        w.t.ZeileLoeschen->trigger();
        QCOMPARE(w.text(0, 2), QString("2"));
        QVERIFY(w.z.MessWerte.X.empty()); // no take-over on No

        w.r.antworten = {true};
        w.t.ZeileLoeschen->trigger();
        // The "Nein" above has recorded a question too, so the one to check is the last.
        QCOMPARE(w.r.fragen.last(),
                 QString("Datenpaar löschen|Soll das ausgewählte Datenpaar wirklich gelöscht "
                         "werden?\nZeile 2: x = 2, y = 20"));
        QCOMPARE(w.text(0, 2), QString("3"));
        QCOMPARE(w.text(1, 2), QString("30"));
        QVERIFY(w.text(0, 3).isEmpty());
        // The rows below move up by one, also across the empty stretch: row 300 becomes 299 and
        // 301 becomes 300. The gap itself is not closed.
        QCOMPARE(w.text(0, 299), QString("7"));
        QCOMPARE(w.text(1, 300), QString("80"));
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1, 3, 7, 8})); // the take-over ran
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));

        // The only pair deleted: the take-over reports the data error.
        Fenster v;
        v.paare({{"1", "10"}});
        v.r.antworten = {true};
        // The start of the text is enough to announce the message. It must be announced before the
        // trigger, since deleting runs the take-over at once.
        v.r.erwarteMeldung("Sie haben entweder keine Werte");
        v.t.ZeileLoeschen->trigger();
        QCOMPARE(v.r.meldungen.size(), size_t(1));
        QCOMPARE(v.r.meldungen[0].titel, QString("Datenfehler"));
    }

    void sortieren() {
        Fenster w;
        w.paare({{"3", "30"}, {"1", "10"}, {"2.5", "20"}});
        w.t.ButtonOK->click();
        w.zelle(0, 1, "99"); // typed after the take-over: overwritten
        w.zelle(0, 4, "4");  // below the set: kept
        // Only the decimals of y are changed, so x is still written with three (1.000) and y with
        // one (30.0).
        w.z.Tabelle.KommastellenY = 1;
        w.t.Sortieren->trigger();
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1, 2.5, 3}));
        // The sort works on the set from the last take-over, not on the cells. That is why 99
        // gives way to 1.000, while row 4, outside the three pairs of the set, keeps its
        // unformatted text.
        QCOMPARE(w.text(0, 1), QString("1.000"));
        QCOMPARE(w.text(0, 2), QString("2.500"));
        QCOMPARE(w.text(1, 3), QString("30.0"));
        QCOMPARE(w.text(0, 4), QString("4"));
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));

        Fenster leer; // no set yet: nothing is written
        leer.zelle(0, 1, "5");
        leer.t.Sortieren->trigger();
        QCOMPARE(leer.text(0, 1), QString("5"));
    }

    // Rows 1 to 3 and 5 to 8 typed, row 4 left empty: the take-over takes
    // all seven pairs without a word. "Sortieren" and "Formatieren" write
    // them back without the gap, and no pair is left twice below them.
    void leereZeile_data() {
        QTest::addColumn<bool>("sortieren");
        QTest::newRow("Sortieren") << true;
        QTest::newRow("Formatieren") << false;
    }
    void leereZeile() {
        QFETCH(bool, sortieren);
        Fenster w;
        // The index runs from 0 and the rows from 1, so the empty string at index 3 leaves row 4
        // blank. Each text is used for both x and y.
        const char* const x[] = {"8", "7", "6", "", "4", "3", "2", "1"};
        for (size_t i = 0; i < 8; ++i) {
            w.zelle(0, i + 1, x[i]);
            w.zelle(1, i + 1, x[i]);
        }
        w.zelle(spalteDY, 8, "0.5"); // the Δ goes with its pair
        w.zelle(0, 10, "9");         // after a second empty row
        w.zelle(1, 10, "9");
        w.t.ButtonOK->click();
        QVERIFY(w.r.meldungen.empty());
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({8, 7, 6, 4, 3, 2, 1, 9}));
        // One Δy in the table is enough to give DY an entry for every pair. The 0.5 from row 8 is
        // at index 6, because with row 4 skipped it belongs to the seventh pair.
        QCOMPARE(w.z.MessWerte.DY.size(), size_t(8));
        QCOMPARE(w.z.MessWerte.DY[6], 0.5);

        if (sortieren) {
            w.t.Sortieren->trigger();
        } else {
            // The script acts on the dialog while the trigger below is still waiting for it, so it
            // must be queued first. The format dialog is only confirmed, with its decimals
            // unchanged.
            w.r.dialogSkripte.push_back([&](QDialog&) { w.p->formatdialog.ButtonOK->click(); });
            w.t.Formatieren->trigger();
        }
        // Formatting keeps the order in which the pairs were taken over, including the 9 from row
        // 10 at the end. Sorting arranges them by x.
        const std::vector<double> erwartet = sortieren
                                                 ? std::vector<double>({1, 2, 3, 4, 6, 7, 8, 9})
                                                 : std::vector<double>({8, 7, 6, 4, 3, 2, 1, 9});
        for (size_t i = 0; i < 8; ++i)
            QCOMPARE(w.text(0, i + 1), QString::number(erwartet[i], 'f', 3));
        // The Δ belongs to x = 1, which stands in row 1 after the sort and in row 7 after
        // formatting.
        QCOMPARE(w.text(spalteDY, sortieren ? 1 : 7), QString("0.500"));
        QVERIFY(w.text(0, 9).isEmpty() && w.text(1, 9).isEmpty());
        // Eight pairs now fill rows 1 to 8. If the old row 10 were left standing, the last row
        // would be 10 and the next take-over would count the 9 twice.
        QCOMPARE(w.s->tabelle.letzteZeile(), size_t(8));
        w.t.ButtonOK->click();
        QCOMPARE(w.z.MessWerte.X, erwartet);
    }

    void formatieren() {
        Fenster w;
        w.paare({{"2.5", "-1.25"}});
        w.t.ButtonOK->click();
        w.r.dialogSkripte.push_back([&](QDialog&) {
            Formatdialog& d = w.p->formatdialog;
            QCOMPARE(d.windowTitle(), QString("Tabelle formatieren"));
            QCOMPARE(d.SpinKommastellenX->value(), 3);
            QCOMPARE(d.SpinKommastellenY->value(), 3);
            d.SpinKommastellenX->setValue(0);
            d.SpinKommastellenY->setValue(9); // kept within 0..6
            d.ButtonOK->click();
        });
        w.t.Formatieren->trigger();
        QVERIFY(w.r.unerwartet.isEmpty());
        QCOMPARE(w.z.Tabelle.KommastellenX, 0);
        QCOMPARE(w.z.Tabelle.KommastellenY, 6);
        // 2.5 without decimals becomes 3: a half is rounded away from zero here, not to the even
        // 2.
        QCOMPARE(w.text(0, 1), QString("3"));
        QCOMPARE(w.text(1, 1), QString("-1.250000"));

        // Closed with the close box: old decimals, but the table is rewritten.
        w.zelle(0, 1, "77");
        // The dialog opens with the decimals saved last, here 0. The 5 set in it must be lost,
        // since the dialog is closed and not confirmed.
        w.r.dialogSkripte.push_back([&](QDialog& d) {
            QCOMPARE(w.p->formatdialog.SpinKommastellenX->value(), 0);
            w.p->formatdialog.SpinKommastellenX->setValue(5);
            d.close();
        });
        w.t.Formatieren->trigger();
        QCOMPARE(w.z.Tabelle.KommastellenX, 0);
        // The typed 77 is gone: the cell is written again from the set, whose 2.5 still shows as
        // 3.
        QCOMPARE(w.text(0, 1), QString("3"));
    }

    // A field emptied or holding no whole number reads as 0; values beyond
    // the range take the nearer bound.
    void formatFeldText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kommastellen");
        QTest::newRow("leer") << "" << 0;
        QTest::newRow("keine ganze Zahl") << "1,5" << 0;
        QTest::newRow("nur Vorzeichen") << "-" << 0;
        QTest::newRow("ganze Zahl") << "4" << 4;
        QTest::newRow("mit Plus") << "+5" << 5;
        QTest::newRow("zu groß") << "9" << 6;
        // Twenty digits do not fit into an int. The field must still give the upper bound 6, not 0
        // or a wrapped number.
        QTest::newRow("sehr viele Ziffern") << "99999999999999999999" << 6;
        QTest::newRow("negativ") << "-2" << 0;
    }
    void formatFeldText() {
        QFETCH(QString, text);
        QFETCH(int, kommastellen);
        Fenster w;
        w.paare({{"2.5", "1"}});
        w.t.ButtonOK->click();
        w.r.dialogSkripte.push_back([&](QDialog&) {
            QSpinBox* feld = w.p->formatdialog.SpinKommastellenX;
            // The text field inside the spin box is selected as a whole, so that one Backspace
            // empties it. The keys then go through the spin box, as typing does, and its own check
            // of the input takes part.
            auto* zeile = feld->findChild<QLineEdit*>();
            zeile->selectAll();
            QTest::keyClick(feld, Qt::Key_Backspace);
            QTest::keyClicks(feld, text);
            w.p->formatdialog.ButtonOK->click();
        });
        w.t.Formatieren->trigger();
        QCOMPARE(w.z.Tabelle.KommastellenX, kommastellen);
        // Only the x field was edited, so y keeps the 3 decimals it had.
        QCOMPARE(w.z.Tabelle.KommastellenY, 3);
    }

    // Every command that rewrites the table keeps the current cell, so the
    // pair deleted next is the one the user chose, and typing goes on there.
    void aktuelleZelleBleibt() {
        Fenster w;
        zeigen(w);
        w.paare({{"1", "10"}, {"2", "20"}, {"3", "30"}, {"4", "40"}, {"5", "50"}, {"6", "60"}});
        w.t.ButtonOK->click();
        WerteTabelle* t = w.t.GridDaten;
        // The click goes to the viewport, the widget on which an item view receives the mouse. The
        // take-over after it ensures that the hint and the set are current before the command
        // under test runs.
        const auto klick = [&](int zeile) {
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                              t->visualRect(t->model()->index(zeile - 1, 0)).center());
            w.t.ButtonOK->click();
        };
        // Joins the x texts of rows 1 to bis. An empty cell still adds its blank, so "1.000 2.000
        // 6.000 " also says that row 4 is empty.
        const auto xSpalte = [&](size_t bis) {
            QStringList x;
            for (size_t r = 1; r <= bis; ++r) x << w.text(0, r);
            return x.join(' ');
        };
        klick(4);
        w.r.antworten = {true, true};
        // Two deletions without a click between them: the first removes 4, then 5 moves up into
        // row 4 and the second removes it. If the current cell jumped, another pair would be lost
        // and the result would not be 1 2 3 6.
        w.t.ZeileLoeschen->trigger();
        w.t.ZeileLoeschen->trigger();
        QCOMPARE(xSpalte(4), QString("1 2 3 6"));

        // After a sort the ready state stays: setting the cell back is no click.
        w.paare({{"6", "60"}, {"2", "20"}, {"5", "50"}, {"1", "10"}});
        klick(3);
        // Row 3 holds 5 both before and after the sort. The deletion below must hit it, which
        // leaves 1, 2 and 6.
        w.t.Sortieren->trigger();
        QCOMPARE(w.hinweis(), w.hinweisText(HinweisBereit));
        w.r.antworten = {true};
        w.t.ZeileLoeschen->trigger();
        QCOMPARE(xSpalte(4), QString("1.000 2.000 6.000 "));

        // Delete all, then type: the keys go into the cell chosen before.
        w.r.antworten = {true};
        w.t.AllesLoeschen->trigger();
        // The key goes to whatever has the focus, so this also checks that the table still has it
        // after the question.
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(w.text(0, 3), QString("7"));

        // A current row below the rows left is clamped to the table.
        w.zelle(0, 400, "8");
        // Row 350 exists only because the entry in row 400 stretches the table to 401 rows.
        // Replacing all the texts by an empty table shrinks it to 254 rows, so the current row
        // becomes the last one, index 253, and the column is kept.
        t->setCurrentIndex(t->model()->index(349, 1));
        t->modell()->massenAenderung([](TabellenTexte& tt) { tt = TabellenTexte(); });
        QCOMPARE(t->currentIndex(), t->model()->index(253, 1));
        QVERIFY(w.r.unerwartet.isEmpty());
    }

    // Return commits a cell and moves on as Tab does: x, y, next row's x.
    void returnGehtWeiter() {
        Fenster w;
        zeigen(w);
        WerteTabelle* t = w.t.GridDaten;
        t->setFocus();
        t->setCurrentIndex(t->model()->index(0, 0));
        for (const QString wert : {"1", "10", "2", "20"}) {
            // The focus is looked up again for each key, because the first character opens an
            // editor that takes the focus from the table.
            for (QChar c : wert) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents(); // the editor commits through a queued call
        }
        // Four values lead through (0,0), (0,1), (1,0) and (1,1) to (2,0). The hidden Δ columns
        // are not stopped at.
        QCOMPARE(t->currentIndex(), t->model()->index(2, 0));
        w.t.ButtonOK->click();
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1, 2}));
        QCOMPARE(w.z.MessWerte.Y, std::vector<double>({10, 20}));
        QVERIFY(w.s->ungesicherteAenderungen());
    }

    // The cell shows the number rounded; its editor and tooltip the exact
    // number, and closing the editor unchanged keeps that number.
    void editorZeigtGenauenWert() {
        Fenster w;
        zeigen(w);
        // 0.30000000000000004 is the double that 0.1 + 0.2 gives. Both numbers lose digits at
        // three decimals, so a way that goes through the text shown would be noticed.
        QVERIFY(w.s->einfuegen(1, 0, "0.30000000000000004\t1e-7"));
        QCOMPARE(w.text(0, 1), QString("0.300"));
        QAbstractItemModel* m = w.t.GridDaten->model();
        QCOMPARE(m->data(m->index(0, 0), Qt::EditRole).toString(), QString("0.30000000000000004"));
        QCOMPARE(m->data(m->index(0, 1), Qt::ToolTipRole).toString(), QString("1e-07"));
        QCOMPARE(m->data(m->index(0, 1), Qt::DisplayRole).toString(), QString("0.000"));
        // An empty cell has no exact number to show, so its tooltip is an invalid QVariant and not
        // an empty text.
        QVERIFY(!m->data(m->index(1, 0), Qt::ToolTipRole).isValid());

        WerteTabelle* t = w.t.GridDaten;
        t->setFocus();
        t->setCurrentIndex(m->index(0, 1));
        t->edit(t->currentIndex());
        // edit() hands the focus to the new editor, so the focus widget is the way to reach it.
        // The cast gives null if no editor opened, which is checked before it is used.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("1e-07"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(w.text(1, 1), QString("0.000"));
        w.t.ButtonOK->click();
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({0.1 + 0.2}));
        // Taken from the text 0.000, y would be 0. The unchanged editor must leave the stored 1e-7
        // in place.
        QCOMPARE(w.z.MessWerte.Y, std::vector<double>({1e-7}));
    }

    // A right click makes the cell under the pointer current: "Zeile
    // Löschen" deletes that pair and names it in its question.
    void rechtsklickLoescht() {
        Fenster w;
        zeigen(w);
        QVERIFY(w.s->einfuegen(1, 0, "0\t0\n1\t10\n2\t20\n3\t30\n4\t40\n5\t50"));
        WerteTabelle* t = w.t.GridDaten;
        // The left click first makes row 1 current. If the right click did not move the current
        // cell to row 5, the wrong pair would be named and deleted.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          t->visualRect(t->model()->index(0, 0)).center());
        QTest::mouseClick(t->viewport(), Qt::RightButton, {},
                          t->visualRect(t->model()->index(4, 1)).center());
        QCOMPARE(t->aktuelleZeile(), size_t(5));
        w.r.antworten = {true};
        w.t.ZeileLoeschen->trigger();
        // The question quotes the cells as they are shown, with three decimals, while the pairs in
        // the set keep their exact numbers.
        QCOMPARE(w.r.fragen, QStringList{"Datenpaar löschen|Soll das ausgewählte Datenpaar "
                                         "wirklich gelöscht werden?\nZeile 5: x = 4.000, y = "
                                         "40.000"});
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({0, 1, 2, 3, 5}));
    }

    // A block with a header line pasted at row 1 names the axes.
    void einfuegenMitKopfzeile_data() {
        QTest::addColumn<int>("zeile");
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::newRow("zwei Spalten oben") << 1 << 0 << "Zeit t in s"
                                           << "Weg s in m";
        // A single column pasted into y names only the y axis; the x axis keeps its default label
        // "x".
        QTest::newRow("y-Spalte oben") << 1 << 1 << "x"
                                       << "Zeit t in s";
        // From row 3 the header names nothing, and both labels keep their defaults. It is still
        // recognised and not written into a cell.
        QTest::newRow("weiter unten") << 3 << 0 << "x"
                                      << "y";
    }
    void einfuegenMitKopfzeile() {
        QFETCH(int, zeile);
        QFETCH(int, spalte);
        Fenster w;
        zeigen(w);
        // The block has as many columns as the case needs: two from the x column, one from the y
        // column. Both hold the numbers 1 and 3 in their first column, so the same cell checks fit
        // either.
        const QString block =
            spalte == 0 ? "Zeit t in s\tWeg s in m\n1\t2\n3\t4\n" : "Zeit t in s\n1\n3\n";
        QGuiApplication::clipboard()->setText(block);
        w.t.GridDaten->setCurrentIndex(w.t.GridDaten->model()->index(zeile - 1, spalte));
        w.t.Einfuegen->trigger();
        QVERIFY(w.r.meldungen.empty());
        // The header takes up no row of the table, so the first number lands in the current cell
        // itself.
        QCOMPARE(w.text(spalte, zeile), QString("1.000"));
        QCOMPARE(w.text(spalte, zeile + 1), QString("3.000"));
        QTEST(QString::fromStdString(w.z.Diagramm.XBeschriftung), "x");
        QTEST(QString::fromStdString(w.z.Diagramm.YBeschriftung), "y");
    }

    // No paste route bypasses the key filter while a cell is being edited.
    void einfuegenGesperrt_data() {
        QTest::addColumn<QKeySequence>("tasten");
        QTest::newRow("Umschalt+Einfg") << QKeySequence(Qt::SHIFT | Qt::Key_Insert);
        QTest::newRow("Strg+V") << QKeySequence(Qt::CTRL | Qt::Key_V);
    }
    void einfuegenGesperrt() {
        QFETCH(QKeySequence, tasten);
        Fenster w;
        zeigen(w);
        // The text starts with a usable number and ends in letters. If any part of it reached the
        // editor, the cell would no longer read just 2.
        QGuiApplication::clipboard()->setText("1.5abc");
        WerteTabelle* t = w.t.GridDaten;
        t->setFocus();
        t->setCurrentIndex(t->model()->index(0, 0));
        QTest::keyClick(QApplication::focusWidget(), '2');
        // Makes sure that the editor is open and has the focus. Otherwise the shortcut would go to
        // the table, where pasting is a different matter.
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QTest::keySequence(QApplication::focusWidget(), tasten);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(w.text(0, 1), QString("2"));
    }

    // The Δ columns are hidden until asked for; typed, they go with the pairs.
    void unsicherheitenGetippt() {
        Fenster w;
        zeigen(w);
        WerteTabelle* t = w.t.GridDaten;
        QVERIFY(t->isColumnHidden(spalteDY) && t->isColumnHidden(spalteDX));
        w.t.Unsicherheiten->trigger();
        QVERIFY(!t->isColumnHidden(spalteDY) && !t->isColumnHidden(spalteDX));
        QCOMPARE(t->model()->headerData(spalteDY, Qt::Horizontal).toString(), QString("Δy"));
        ::tippen(w, 1, 0, "1");
        ::tippen(w, 1, 1, "2");
        ::tippen(w, 2, 0, "3");
        ::tippen(w, 2, 1, "4");
        ::tippen(w, 2, spalteDY, "0,2a");
        // The Δ column filters its keys like x and y: the comma becomes a point and the "a" is
        // dropped.
        QCOMPARE(w.text(spalteDY, 2), QString("0.2"));
        QVERIFY(w.s->ungesicherteAenderungen());
        w.t.ButtonOK->click();
        QCOMPARE(w.z.MessWerte.DY.size(), size_t(2));
        // A pair without Δ is marked by NaN, which is unequal even to itself and so needs isnan().
        // Where no pair has a Δ, as with Δx here, the vector stays empty.
        QVERIFY(std::isnan(w.z.MessWerte.DY[0]));
        QCOMPARE(w.z.MessWerte.DY[1], 0.2);
        QVERIFY(w.z.MessWerte.DX.empty());

        // Hidden, the column keeps its values and they are still taken over.
        w.t.Unsicherheiten->trigger();
        QVERIFY(t->isColumnHidden(spalteDY));
        w.t.ButtonOK->click();
        QCOMPARE(w.z.MessWerte.DY[1], 0.2);

        // A bad Δ names its row, and the last set stays.
        w.zelle(spalteDY, 1, "-1");
        // The cell was filled directly with -1, without the keyboard. The sign is refused at the
        // take-over, which is when a Δ is checked for being positive.
        w.r.erwarteMeldung("Zeile 1: Δy muss eine positive Zahl sein");
        w.t.ButtonOK->click();
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1, 3}));
        // The refused text stays in the cell, where the user can correct it.
        QCOMPARE(w.text(spalteDY, 1), QString("-1"));
    }

    // Blocks of three and four columns fill Δy and Δx, show them, and a sort
    // keeps every Δ with its pair.
    void unsicherheitenEingefuegtUndSortiert() {
        Fenster w;
        zeigen(w);
        // The second line has an empty Δy between two tabs, so its 0,01 must land in Δx and not
        // move one column to the left.
        QGuiApplication::clipboard()->setText(
            "3\t30\t0,3\t0,03\n1\t10\t\t0,01\n2\t20\t0,2\t0,02\n");
        w.t.Einfuegen->trigger();
        QVERIFY(w.r.meldungen.empty());
        // Pasting has switched the columns on by itself; the menu action was not triggered here.
        QVERIFY(w.t.Unsicherheiten->isChecked());
        QVERIFY(!w.t.GridDaten->isColumnHidden(spalteDX));
        w.t.ButtonOK->click();
        w.t.Sortieren->trigger();
        QCOMPARE(w.z.MessWerte.X, std::vector<double>({1, 2, 3}));
        QVERIFY(std::isnan(w.z.MessWerte.DY[0]));
        QCOMPARE(w.z.MessWerte.DY[1], 0.2);
        QCOMPARE(w.z.MessWerte.DY[2], 0.3);
        QCOMPARE(w.z.MessWerte.DX, std::vector<double>({0.01, 0.02, 0.03}));
        // A missing Δ is written back as an empty cell, not as a text for NaN.
        QVERIFY(w.text(spalteDY, 1).isEmpty());
        QCOMPARE(w.text(spalteDX, 3), QString("0.030"));

        // A copy of the shown columns holds the exact Δ.
        WerteTabelle* t = w.t.GridDaten;
        t->selectionModel()->select(
            QItemSelection(t->model()->index(1, 0), t->model()->index(2, spalteDX)),
            QItemSelectionModel::ClearAndSelect);
        w.t.Kopieren->trigger();
        // The sort wrote the cells with three decimals, but the copy gives the exact numbers in
        // their short form: 2 and not 2.000, 0.02 and not 0.020. Cells are parted by tabs, and
        // each row ends with a line break.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("2\t20\t0.2\t0.02\n3\t30\t0.3\t0.03\n"));

        // A block that does not fit right of the current cell is refused.
        QGuiApplication::clipboard()->setText("1\t2\t3\n");
        // From the Δy column only two columns are left, Δy and Δx, so a block of three has no
        // room.
        t->setCurrentIndex(t->model()->index(0, spalteDY));
        w.r.erwarteMeldung("3 Spalten passen nicht ab dieser Spalte");
        w.t.Einfuegen->trigger();

        // Deleting a row takes its Δ along; "Löschen" clears them all.
        t->setCurrentIndex(t->model()->index(0, 0));
        w.r.antworten = {true};
        w.t.ZeileLoeschen->trigger();
        // Row 1 held x = 1 after the sort, so its 0.01 leaves together with the pair.
        QCOMPARE(w.z.MessWerte.DX, std::vector<double>({0.02, 0.03}));
        w.r.antworten = {true};
        w.t.AllesLoeschen->trigger();
        QVERIFY(!w.s->tabelle.hatUnsicherheiten());
    }

    void vieleZeilenSichtbar() {
        Fenster w;
        // All the texts are set within one call of massenAenderung(). The view must have the right
        // number of rows afterwards: 1000 filled ones and an empty one to type into.
        w.t.GridDaten->modell()->massenAenderung([](TabellenTexte& t) {
            for (size_t z = 1; z <= 1000; ++z) {
                t.setzeText(0, z, "1");
                t.setzeText(1, z, "2");
            }
        });
        QCOMPARE(w.t.GridDaten->model()->rowCount(), 1001);
        w.t.ButtonOK->click();
        QCOMPARE(w.z.MessWerte.X.size(), size_t(1000));
    }

    // A table of more rows than the view is told of at first: the rest
    // follows as the view reaches its end, and selecting all with "Kopieren",
    // Ctrl+End, typing below the last row and the take-over reach every row.
    void grosseTabelleNachgeholt_data() {
        QTest::addColumn<QString>("weg");
        QTest::newRow("alles auswählen, Kopieren") << "kopieren";
        QTest::newRow("Ctrl+A, Kopieren") << "strg+a";
        QTest::newRow("Rollen, Ctrl+End, Tippen") << "ende";
    }
    void grosseTabelleNachgeholt() {
        QFETCH(QString, weg);
        // Three full portions and five rows more, so the rest cannot arrive with a single further
        // load and the last portion is not a full one.
        constexpr int n = 3 * WerteTabellenModell::ersteZeilen + 5;
        Fenster w;
        zeigen(w);
        WerteTabelle* t = w.t.GridDaten;
        t->modell()->massenAenderung([](TabellenTexte& texte) {
            std::vector<double> x(n), y(n);
            for (int i = 0; i < n; ++i) {
                x[static_cast<size_t>(i)] = i + 1;
                y[static_cast<size_t>(i)] = 0.5 * (i + 1);
            }
            texte.spalteSetzen(spalteX, std::move(x), 3);
            texte.spalteSetzen(spalteY, std::move(y), 3);
        });
        // Right after the change the model reports only its first portion, although the texts
        // already hold all n rows.
        QCOMPARE(t->model()->rowCount(), WerteTabellenModell::ersteZeilen);
        t->setFocus();
        // selectAll() called directly and Ctrl+A must each bring in the remaining rows first;
        // otherwise the copy would end with the first portion.
        if (weg != "ende") {
            if (weg == "strg+a")
                QTest::keyClick(t, Qt::Key_A, Qt::ControlModifier);
            else
                t->selectAll();
            w.t.Kopieren->trigger();
            const QString kopie = QGuiApplication::clipboard()->text();
            QVERIFY(kopie.startsWith("1\t0.5\n2\t1\n"));
            // The copy ends with the last pair and then a line holding only a tab: the empty row
            // below the data is part of the selection.
            QVERIFY2(kopie.endsWith(QString("\n%1\t%2\n\t\n").arg(n).arg(0.5 * n)),
                     qPrintable(kopie.right(40).replace("\t", "<T>").replace("\n", "<N>")));
        } else {
            t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
            // Reaching the end of the scroll bar once adds exactly one portion, not the whole
            // rest.
            QCOMPARE(t->model()->rowCount(), 2 * WerteTabellenModell::ersteZeilen);
            t->setCurrentIndex(t->model()->index(0, 0));
            QTest::keyClick(t, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(t->aktuelleZeile(), size_t(n + 1)); // the empty row to type into
            QTest::keyClicks(t, "7");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(w.text(spalteY, n + 1), QString("7")); // Ctrl+End goes to the last column
            // Filling the spare row n + 1 makes a new empty one appear below it, so the table has
            // n + 2 rows. Emptying the cell again takes that back, and both branches meet at n + 1
            // rows below.
            QCOMPARE(t->model()->rowCount(), n + 2);
            t->modell()->setzeZelle(spalteY, n + 1, "");
        }
        QCOMPARE(t->model()->rowCount(), n + 1);
        w.t.ButtonOK->click();
        // The take-over counts every pair in the texts, however many rows the view had loaded.
        QCOMPARE(w.z.MessWerte.X.size(), size_t(n));
    }
};

// These tests need windows, focus and a clipboard, so they run with a full QApplication and not
// with the main function without a GUI.
QTEST_MAIN(TabelleTest)
#include "tabelle_test.moc"
