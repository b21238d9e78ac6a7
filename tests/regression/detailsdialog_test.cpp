// SPDX-License-Identifier: GPL-3.0-or-later
#include "bild/berichtsmaler.h"
#include "bild/diagrammmalen.h"
#include "fenster/regression/detailsdialog.h"
#include "fenster/regression/residuenbild.h"
#include "fensterfixture.h"
#include "kern/diagramm/berichtsstil.h"
#include "kern/regression/fitdetailstext.h"
#include "kern/regression/modelle.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <functional>

using Paare = QList<std::pair<QString, QString>>;
// The macro takes one argument, and the comma inside the pair type would split it, hence the
// alias. The declaration lets the pairs be a column of the test data.
Q_DECLARE_METATYPE(Paare)

namespace {

// Types the pairs, takes them over and fits the model of this Tag.
void anpassen(Fenster& w, const Paare& paare, int tag) {
    // The pairs go into the grid from row 1 on, column 0 holding x and column 1 holding y.
    size_t zeile = 1;
    for (const auto& [x, y] : paare) {
        w.zelle(0, zeile, qPrintable(x));
        // The row advances with the second cell, so both cells of a pair land in the same row.
        w.zelle(1, zeile++, qPrintable(y));
    }
    // The take-over comes before the model: it withdraws an existing fit, so in the other order no
    // curve would be left.
    w.t.ButtonOK->click();
    // Tags count from 1 and actions from 0: tag 4 triggers the action at index 3. The menu must
    // therefore keep the order of the tags.
    w.t.MenueRegression->actions().at(tag - 1)->trigger();
    // A failing QVERIFY in a helper marks the test as failed but returns from the helper alone;
    // the caller runs on.
    QVERIFY(w.r.meldungen.empty());
}

// Opens "Details …"; `pruefen` sees the dialog while it is shown.
void details(Fenster& w, std::function<void(QDialog&)> pruefen) {
    // The script must be queued before the trigger, because it is consumed while the action runs.
    // The empty queue afterwards proves that the dialog opened and `pruefen` was called.
    w.r.dialogSkripte.push_back(std::move(pruefen));
    w.t.Details->trigger();
    QVERIFY(w.r.dialogSkripte.empty());
    QVERIFY(w.r.meldungen.empty());
}

// The figures as "label<TAB>value".
QStringList kennzahlen(QDialog& d) {
    const auto* form = fensterTeil<QGroupBox>(d, "Kennzahlen")->findChild<QFormLayout*>();
    QStringList zeilen;
    for (int i = 0; i < form->rowCount(); ++i) {
        const auto text = [form, i](QFormLayout::ItemRole rolle) {
            // Both columns of each form row must hold a QLabel; another widget would make the cast
            // null.
            return qobject_cast<QLabel*>(form->itemAt(i, rolle)->widget())->text();
        };
        zeilen << text(QFormLayout::LabelRole) + "\t" + text(QFormLayout::FieldRole);
    }
    return zeilen;
}

// The coefficient table, row by row, cells joined by tabs.
QStringList koeffizienten(QDialog& d) {
    const auto* t = fensterTeil<QTableWidget>(d, "Koeffizienten");
    QStringList zeilen;
    for (int z = 0; z < t->rowCount(); ++z) {
        QStringList zellen;
        // Each cell needs an item, even one that shows just a dash, since item() returns null for
        // an unset cell.
        for (int s = 0; s < t->columnCount(); ++s) zellen << t->item(z, s)->text();
        zeilen << zellen.join('\t');
    }
    return zeilen;
}

// With n = p the residual variance would be 0 divided by 0, so this text stands in for the figures
// that depend on it.
const QString keineFreiheitsgrade = "– (keine Freiheitsgrade (n = p))";

} // namespace

// Drives the details dialog mostly through the real window: anpassen types pairs and fits a model,
// details opens the dialog and hands it to a check, and kennzahlen and koeffizienten turn its
// widgets into lines that can be compared. What a user would answer is queued in w.r beforehand,
// and messages collect there. The test with a million pairs builds the dialog directly from a
// computed fit instead.
class DetailsDialogTest : public QObject {
    Q_OBJECT
private slots:
    // "Details …" is offered once a fit is made, and withdrawn with the
    // curve: by a take-over, by entering the table, by deleting the data.
    void freigabe() {
        Fenster w;
        w.f->show();
        // The visibility checks and the mouse click below need a window that is really on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(w.f));
        QVERIFY(!w.t.Details->isEnabled());
        anpassen(w, {{"1", "2"}, {"2", "3"}, {"3", "5"}}, 1);
        QVERIFY(w.t.Details->isEnabled());
        // Switching to the values and back to the curve is no withdrawal: the fit stays and so
        // does the action.
        w.t.ButtonWerte->click();
        w.t.ButtonAusgleichskurve->click();
        QVERIFY(w.t.Details->isEnabled());

        // A take-over that allows every model still withdraws the details.
        w.t.ButtonOK->click();
        QVERIFY(w.t.yaxb2->isEnabled());
        QVERIFY(!w.t.ButtonAusgleichskurve->isEnabled());
        QVERIFY(!w.t.Details->isEnabled());
        // Triggering a disabled action does nothing. No script is queued here for a dialog.
        w.t.Details->trigger();

        w.t.yax1->trigger();
        QVERIFY(w.t.Details->isEnabled());
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // table widget itself.
        const QRect zelle = w.t.GridDaten->visualRect(w.t.GridDaten->model()->index(4, 0));
        QTest::mouseClick(w.t.GridDaten->viewport(), Qt::LeftButton, {}, zelle.center());
        QVERIFY(!w.t.ButtonAusgleichskurve->isVisible());
        QVERIFY(!w.t.Details->isEnabled());

        w.t.ButtonOK->click();
        w.t.yax2bxc1->trigger();
        QVERIFY(w.t.Details->isEnabled());
        // Deleting asks for confirmation, so the yes must be waiting before the action is
        // triggered.
        w.r.antworten.push_back(true);
        w.t.AllesLoeschen->trigger();
        QVERIFY(!w.t.Details->isEnabled());
    }

    // The figures as the dialog shows them: the program's number texts with
    // the point, "–" and the reason where a figure does not exist.
    void kennzahlen_data() {
        QTest::addColumn<Paare>("paare");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QStringList>("zahlen");
        QTest::addColumn<QStringList>("koeffizienten");
        QTest::addColumn<QString>("hinweise");
        // The points lie on y = 0.5x + 1.5. With residuals of 0 the standard errors are 0 and both
        // ends of each interval equal the coefficient; the quantile is that of 4 − 2 = 2 degrees
        // of freedom.
        QTest::newRow("Gerade exakt")
            << Paare{{"1", "2"}, {"2", "2.5"}, {"3", "3"}, {"4", "3.5"}} << 1
            << QStringList{"Modell\ty = ax + b",       "n\t4",
                           "Freiheitsgrade n − p\t2",  "t-Quantil (97,5 %)\t4.30265273",
                           "R² (zentriert)\t1",        "R² in y\t1",
                           "Reststandardabweichung\t0"}
            << QStringList{"a\t0.5\t0\ta\t0.5\t0.5", "b\t1.5\t0\tb\t1.5\t1.5"} << "";
        // Two points fix the line: slope (2 − 1)/(3 − 1) = 0.5 and intercept 0.5. The coefficients
        // and R² exist, while errors and intervals become dashes and the reason moves into the
        // notes.
        QTest::newRow("Gerade durch zwei Punkte")
            << Paare{{"1", "1"}, {"3", "2"}} << 1
            << QStringList{"Modell\ty = ax + b",
                           "n\t2",
                           "Freiheitsgrade n − p\t0",
                           "t-Quantil (97,5 %)\t" + keineFreiheitsgrade,
                           "R² (zentriert)\t1",
                           "R² in y\t1",
                           "Reststandardabweichung\t" + keineFreiheitsgrade}
            << QStringList{"a\t0.5\t–\ta\t–\t–", "b\t0.5\t–\tb\t–\t–"}
            << "Standardfehler und Konfidenzintervalle: " + keineFreiheitsgrade;
        // The points give y = x² + 1, so a = 1, b = 0 and c = 1. Three coefficients use up the
        // three pairs.
        QTest::newRow("Parabel durch drei Punkte")
            << Paare{{"0", "1"}, {"1", "2"}, {"2", "5"}} << 6
            << QStringList{"Modell\ty=ax²+bx+c",
                           "n\t3",
                           "Freiheitsgrade n − p\t0",
                           "t-Quantil (97,5 %)\t" + keineFreiheitsgrade,
                           "R² (zentriert)\t1",
                           "R² in y\t1",
                           "Reststandardabweichung\t" + keineFreiheitsgrade}
            << QStringList{"a\t1\t–\ta\t–\t–", "b\t0\t–\tb\t–\t–", "c\t1\t–\tc\t–\t–"}
            << "Standardfehler und Konfidenzintervalle: " + keineFreiheitsgrade;
        // ln y = x ln 2 holds exactly in doubles for x = 0, 1, 2, 4: both
        // coefficients are multiplicative, their errors belong to ln(a), ln(b).
        QTest::newRow("Exponentiell exakt")
            << Paare{{"0", "1"}, {"1", "2"}, {"2", "4"}, {"4", "16"}} << 4
            << QStringList{"Modell\ty = a b^x",
                           "n\t4",
                           "Freiheitsgrade n − p\t2",
                           "t-Quantil (97,5 %)\t4.30265273",
                           "R² der Geraden in ln(y) über x\t1",
                           "R² in y\t1",
                           "Reststandardabweichung in ln(y)\t0"}
            << QStringList{"a\t1\t0\tln(a)\t1\t1", "b\t2\t0\tln(b)\t2\t2"}
            << "a: Standardfehler von ln(a); Konfidenzintervall = exp(Intervall von ln(a))\n"
               "b: Standardfehler von ln(b); Konfidenzintervall = exp(Intervall von ln(b))";
        // Both R² would divide by zero: Σy² is 0 for the uncentred one and the spread about the
        // mean is 0 for R² in y. The fit itself exists, with a = 0 and 2 − 1 = 1 degree of
        // freedom.
        QTest::newRow("Ursprungsgerade, alle y gleich 0")
            << Paare{{"1", "0"}, {"2", "0"}} << 2
            << QStringList{"Modell\ty = a x",
                           "n\t2",
                           "Freiheitsgrade n − p\t1",
                           "t-Quantil (97,5 %)\t12.70620474",
                           "R² (unzentriert)\t– (nicht definiert: alle y gleich 0)",
                           "R² in y\t– (nicht definiert: alle y gleich)",
                           "Reststandardabweichung\t0"}
            << QStringList{"a\t0\t0\ta\t0\t0"} << "";
    }
    void kennzahlen() {
        QFETCH(Paare, paare);
        QFETCH(int, tag);
        QFETCH(QStringList, zahlen);
        QFETCH(QStringList, koeffizienten);
        QFETCH(QString, hinweise);
        Fenster w;
        anpassen(w, paare, tag);
        details(w, [&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QString("Details der Regression"));
            // The :: is needed: inside the class the plain name means this test slot, and in the
            // next line the fetched variable, not the helper above.
            QCOMPARE(::kennzahlen(d), zahlen);
            QCOMPARE(::koeffizienten(d), koeffizienten);
            const QLabel* h = fensterTeil<QLabel>(d, "Hinweise");
            QCOMPARE(h->text(), hinweise);
            // The label for the notes is hidden when there is nothing to say.
            QCOMPARE(h->isVisible(), !hinweise.isEmpty());
            QCOMPARE(fensterTeil<QTableView>(d, "Residuen")->model()->rowCount(),
                     int(paare.size()));
        });
    }

    // A fit with Δy: the method, χ² with its probability, and the
    // uncertainties as given with the normal quantile, or scaled by χ²/f.
    void gewichtet_data() {
        QTest::addColumn<bool>("skaliert");
        QTest::newRow("wie gegeben") << false;
        QTest::newRow("skaliert") << true;
    }
    void gewichtet() {
        QFETCH(bool, skaliert);
        Fenster w;
        w.zelle(0, 1, "1");
        w.zelle(1, 1, "1");
        w.zelle(0, 2, "2");
        w.zelle(1, 2, "2");
        w.zelle(0, 3, "3");
        w.zelle(1, 3, "4");
        w.t.ButtonOK->click();
        // Δy goes straight into the taken-over data, one value for each pair, and must be there
        // before the model is triggered, as that makes the fit.
        w.z.MessWerte.DY = {1, 1, 1};
        w.s->unsicherheitenSkalieren = skaliert;
        w.t.yaxb1->trigger();
        QVERIFY(w.r.meldungen.empty());
        details(w, [&](QDialog& d) {
            const QStringList zahlen = ::kennzahlen(d);
            QVERIFY(zahlen.contains("Methode\tgewichtet mit Δy"));
            // The line through (1,1), (2,2), (3,4) has slope 1.5 and leaves 1/6, −1/3, 1/6. With
            // Δy = 1 the squares add up to 1/36 + 4/36 + 1/36 = 1/6, and 3 − 2 = 1 degree of
            // freedom makes χ²/f the same.
            QVERIFY(zahlen.contains("χ²\t0.1666666667"));
            QVERIFY(zahlen.contains("χ²/f\t0.1666666667"));
            QVERIFY(zahlen.contains("P(χ² ≥ beobachtet)\t0.6830913983"));
            // Scaling estimates the spread from the residuals, which calls for the t quantile with
            // one degree of freedom; uncertainties taken as given use the normal quantile.
            QVERIFY(zahlen.contains(skaliert ? "t-Quantil (97,5 %)\t12.70620474"
                                             : "Normalquantil (97,5 %)\t1.959963985"));
            // σ(a) = 1/√2 as given; times √(χ²/f) = 1/√6 when scaled.
            QVERIFY2(::koeffizienten(d)[0].startsWith(skaliert ? "a\t1.5\t0.2886751346\ta"
                                                               : "a\t1.5\t0.7071067812\ta"),
                     qPrintable(::koeffizienten(d)[0]));
            QVERIFY(fensterTeil<QLabel>(d, "Hinweise")
                        ->text()
                        .startsWith(skaliert ? "Unsicherheiten mit χ²/f skaliert"
                                             : "Unsicherheiten aus Δy und Δx, nicht skaliert"));
        });
    }

    // "Kopieren" puts the figures and the table on the clipboard as the
    // command line prints them; "Schließen" closes the dialog.
    void kopieren() {
        Fenster w;
        anpassen(w, {{"1", "2.1"}, {"2", "3.9"}, {"3", "6.2"}, {"4", "7.8"}, {"5", "10.1"}}, 3);
        // A known old text makes sure that what is read below was put there by the button.
        QGuiApplication::clipboard()->setText("alt");
        details(w, [&](QDialog& d) {
            fensterTeil<QPushButton>(d, "Kopieren")->click();
            // Copying must leave the dialog open; the next click closes it, which also ends the
            // script.
            QVERIFY(d.isVisible());
            fensterTeil<QPushButton>(d, "Schliessen")->click();
            QVERIFY(!d.isVisible());
        });
        const QString text = QGuiApplication::clipboard()->text();
        // The expected text is built anew from the current fit after the dialog has closed, so
        // dialog and command line cannot drift apart unnoticed.
        QCOMPARE(text, QString::fromStdString(fitDetailsText(w.s->Details())));
        // The residual table belongs to the copied text: the last pair starts a line of its own.
        QVERIFY(text.contains("\n5\t10.1\t"));
    }

    // A million pairs: the table holds them all and shows any row.
    void vieleResiduen() {
        // Residuals 1, -1, -1, 1 repeated are orthogonal to 1 and to x: the
        // fitted line is y = 3 x.
        TMessWerte werte;
        // In a block starting at i = 4k the sum of x times residual is 4k − (4k+1) − (4k+2) +
        // (4k+3) = 0. A million is divisible by 4, so no block is cut off and the line stays
        // exact.
        for (int i = 0; i < 1'000'000; ++i) {
            werte.X.push_back(i);
            werte.Y.push_back(3 * i + (i % 4 == 0 || i % 4 == 3 ? 1 : -1));
        }
        FitErgebnis fit;
        modellRechnen(Modell::Gerade, werte, fit);
        // This fit does not pass through the window, so the model's tag is entered by hand before
        // the details are derived.
        fit.RegTyp = modellTag(Modell::Gerade);
        const FitDetails fd = fitDetails(fit, werte.X, werte.Y);
        SkriptRueckfragen r;
        DetailsDialog d(fd, r);
        // show() returns at once, so the checks follow in line and no script is needed.
        d.show();
        const QAbstractItemModel* m = fensterTeil<QTableView>(d, "Residuen")->model();
        QCOMPARE(m->rowCount(), 1'000'000);
        QCOMPARE(m->columnCount(), 4);
        QStringList titel;
        for (int s = 0; s < 4; ++s) titel << m->headerData(s, Qt::Horizontal).toString();
        QCOMPARE(titel, QStringList({"x", "y", "y angepasst", "Residuum"}));
        const auto zeile = [m](int z) {
            QStringList zellen;
            for (int s = 0; s < 4; ++s) zellen << m->index(z, s).data().toString();
            return zellen.join('\t');
        };
        QCOMPARE(zeile(0), QString("0\t1\t0\t1"));
        // 999998 leaves 2 when divided by 4, so its residual is −1: 3 · 999998 − 1 = 2999993. The
        // last two rows also show seven-digit values in full, not in scientific notation.
        QCOMPARE(zeile(999'998), QString("999998\t2999993\t2999994\t-1"));
        QCOMPARE(zeile(999'999), QString("999999\t2999998\t2999997\t1"));
        // One cell stands for the table: the residuals are for reading, not for editing.
        QVERIFY(!(m->flags(m->index(5, 1)) & Qt::ItemIsEditable));
    }

    // Residuals above the fit lie above the zero line, the largest reaches
    // the edge.
    void residuenBild() {
        Fenster w;
        // The line y = 1/3 leaves -1/3, 2/3, -1/3.
        anpassen(w, {{"0", "0"}, {"1", "1"}, {"2", "0"}}, 1);
        details(w, [&](QDialog& d) {
            const QImage& b = fensterTeil<ResiduenBild>(d, "Residuenbild")->bild();
            QVERIFY(b.width() > 100 && b.height() > 50);
            const int mitte = ResiduenBild::nullZeile(b.height());
            const QRgb punkt = ResiduenBild::punktFarbe.rgb();
            // A quarter of the width lies between the first point at the left edge and the second
            // in the middle, so no mark covers the zero line there.
            QCOMPARE(b.pixel(b.width() / 4, mitte), ResiduenBild::linienFarbe.rgb());
            // The rows of points in a column.
            const auto zeilen = [&](int spalte) {
                QList<int> z;
                for (int y = 0; y < b.height(); ++y)
                    if (b.pixel(spalte, y) == punkt) z << y;
                return z;
            };
            // The outer points sit four pixels inside the edges, at columns 4 and width − 5, which
            // leaves room for their marks.
            const QList<int> links = zeilen(4), rechts = zeilen(b.width() - 5);
            const QList<int> mittig = zeilen((b.width() - 1) / 2);
            QCOMPARE(mittig.size(), 3);
            // The mark is three pixels high, in rows 3 to 5 around row 4. The residual 2/3 is the
            // largest in size and so sets the scale.
            QCOMPARE(mittig.front(), 3); // the edge, with the mark's border
            QCOMPARE(links.size(), 3);
            // Rows count downwards, so a greater row number means below the zero line, as −1/3
            // must be.
            QVERIFY(links.front() > mitte);
            // Both outer residuals are −1/3, so their marks must fill the same rows.
            QCOMPARE(rechts, links);
        });
    }

    // In the report style the plot is the diagram's residual drawing at the
    // widget's size, in the diagram's font, with the finite pairs only.
    void residuenBildBericht() {
        Fenster w;
        // Style and font are set before the dialog opens, because the plot is compared with a
        // drawing made from these same settings.
        w.z.Diagramm.Stil = DiagrammStil::Bericht;
        w.z.Diagramm.Schrift.punkte = 10;
        anpassen(w, {{"1000", "0"}, {"1004", "1"}, {"1010", "0"}, {"1020", "3"}}, 1);
        details(w, [&](QDialog& d) {
            const QImage& b = fensterTeil<ResiduenBild>(d, "Residuenbild")->bild();
            QVERIFY(b.width() > 100 && b.height() > 50);
            std::vector<double> x, r;
            for (const PaarDetails& p : w.s->Details().paare) {
                x.push_back(p.x);
                r.push_back(p.residuum);
            }
            // QImage equality covers size and format as well as pixels, so the expected image
            // needs the same format and a white ground.
            QImage erwartet(b.size(), QImage::Format_RGB32);
            erwartet.fill(Qt::white);
            // The drawing is made again from the fit's pairs with the same text measuring, so
            // captions must fall on the same pixels.
            rasterMalen(erwartet,
                        residuenZeichnung(x, r, w.z.Diagramm, b.width(), b.height(), textMessen));
            QCOMPARE(b, erwartet);
            // Frame, ticks and captions, not the classic plot's points.
            int klassisch = 0, dunkel = 0;
            for (int y = 0; y < b.height(); ++y)
                for (int x = 0; x < b.width(); ++x) {
                    // The comparison yields 0 or 1, so the sums count pixels.
                    klassisch += b.pixel(x, y) == ResiduenBild::punktFarbe.rgb();
                    dunkel += qGray(b.pixel(x, y)) < 100;
                }
            QCOMPARE(klassisch, 0);
            // Two blank images would also be equal; the dark pixels prove that something was
            // drawn.
            QVERIFY(dunkel > 200);
        });
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(DetailsDialogTest)
#include "detailsdialog_test.moc"
