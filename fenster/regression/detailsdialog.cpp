// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/regression/detailsdialog.h"

#include "fenster/regression/residuenbild.h"
#include "fenster/regression/residuenmodell.h"
#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/regression/fitdetailstext.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Builds a dialog around one finished set of fit details: figures and residual plot on top, then
// the coefficient table, the notes and the residual table. The constructor moves the details into
// a shared constant object, and the helper functions turn parts of it into widgets that get their
// parent when a layout takes them. The plot and the residual table share ownership of that object,
// so the pairs outlive the dialog's own members. Copying formats the same object again as text on
// demand and does not read the widgets.
QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// An absent figure: the dash and the reason.
QString fehltText(const std::string& grund) {
    return text(fitDetailsFehlt) + " (" + text(grund) + ")";
}

// An empty optional gives the bare dash here. The cells of the coefficient table have no room for
// a reason, which hinweise() states once below the table.
template <class T> QString zahlText(const std::optional<T>& wert) {
    return text(wert ? fitDetailsZahl(*wert) : fitDetailsFehlt);
}

QString kennzahlText(const Kennzahl& k) {
    // The flag is tested before the value, so a figure marked winzig shows the fixed text even if
    // it also holds a number.
    if (k.winzig) return text(fitDetailsWinzig);
    return k.wert ? text(fitDetailsZahl(*k.wert)) : fehltText(k.grund);
}

QGroupBox* kennzahlen(const FitDetails& d) {
    auto* gruppe = new QGroupBox("Kennzahlen");
    gruppe->setObjectName("Kennzahlen");
    auto* form = new QFormLayout(gruppe);
    // The texts can be selected with the mouse, so that a single figure can be copied without the
    // whole report.
    const auto zeile = [form](const QString& bezeichnung, const QString& wert) {
        auto* feld = new QLabel(wert);
        feld->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(bezeichnung, feld);
    };
    zeile("Modell", text(d.gleichungsform));
    if (!d.verfahren.empty()) {
        // The row's caption already says "Methode", so a leading "Methode: " is cut off: "Methode:
        // A" shows as "A". A text without this beginning is shown whole.
        const std::string vorn = "Methode: ";
        zeile("Methode",
              text(d.verfahren.starts_with(vorn) ? d.verfahren.substr(vorn.size()) : d.verfahren));
    }
    zeile("n", text(GanzzahlText(static_cast<long long>(d.n))));
    zeile("Freiheitsgrade n − p", text(GanzzahlText(d.freiheitsgrade)));
    // The flag chooses only the caption; the number comes from tQuantil in both cases. Without it
    // the row gives the dash and the reason why there are no errors.
    zeile(text(d.normalQuantil ? fitDetailsNormalQuantil : fitDetailsTQuantil),
          d.tQuantil ? text(fitDetailsZahl(*d.tQuantil)) : fehltText(d.ohneFehlerGrund));
    for (const Kennzahl& k : d.chiQuadrat) zeile(text(k.bezeichnung), kennzahlText(k));
    for (const Kennzahl& k : d.bestimmtheit) zeile(text(k.bezeichnung), kennzahlText(k));
    zeile(text(d.reststandardabweichung.bezeichnung), kennzahlText(d.reststandardabweichung));
    return gruppe;
}

// The caller passes the row height because it enters twice, as the section size and in the fixed
// height of the table. The two must agree, or rows would be cut off.
QTableWidget* koeffizienten(const FitDetails& d, int zeilenHoehe) {
    const QStringList titel = {"Koeffizient",
                               "Wert",
                               "Standardfehler",
                               "Standardfehler von",
                               "95-%-Konfidenzintervall von",
                               "bis"};
    auto* t = new QTableWidget(static_cast<int>(d.koeffizienten.size()), titel.size());
    t->setObjectName("Koeffizienten");
    t->setHorizontalHeaderLabels(titel);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(zeilenHoehe);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < t->rowCount(); ++i) {
        const KoeffizientDetails& k = d.koeffizienten[static_cast<size_t>(i)];
        // The inner loop runs over the columns of titel, so this array must have as many entries,
        // in the same order: six each. A new column needs both, and the alignment below goes by
        // column number.
        const QString zellen[] = {
            text(k.name),        text(fitDetailsZahl(k.wert)), zahlText(k.standardfehler),
            text(k.fehlerBezug), zahlText(k.untereGrenze),     zahlText(k.obereGrenze)};
        for (int s = 0; s < t->columnCount(); ++s) {
            auto* zelle = new QTableWidgetItem(zellen[s]);
            // Columns 0 and 3 hold words, the name and what the error refers to, and are centred;
            // the numbers are right-aligned.
            zelle->setTextAlignment(s == 0 || s == 3 ? Qt::AlignCenter
                                                     : Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(i, s, zelle);
        }
    }
    // Every cell in full, the table as high as its rows and at least as
    // wide as its columns: a few rows are measured quickly.
    t->resizeColumnsToContents();
    t->horizontalHeader()->setStretchLastSection(true);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the scroll bars off, the height has to hold everything: three coefficients at a row
    // height of 18 need the header, 54 pixels of rows and the frame twice.
    t->setFixedHeight(t->horizontalHeader()->sizeHint().height() + t->rowCount() * zeilenHoehe +
                      2 * t->frameWidth());
    // Read after the columns have been fitted to their contents, since length() is the sum of
    // their present widths.
    t->setMinimumWidth(t->horizontalHeader()->length() + 2 * t->frameWidth());
    return t;
}

QLabel* hinweise(const FitDetails& d) {
    QStringList zeilen;
    if (!d.unsicherheitBezug.empty()) zeilen << text(d.unsicherheitBezug);
    if (!d.ohneFehlerGrund.empty()) {
        zeilen << "Standardfehler und Konfidenzintervalle: " + fehltText(d.ohneFehlerGrund);
    }
    for (const std::string& h : d.hinweise) zeilen << text(h);
    auto* l = new QLabel(zeilen.join('\n'));
    l->setObjectName("Hinweise");
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hiding explicitly keeps the empty label hidden when the dialog is shown later, so it takes
    // no space in the layout.
    if (zeilen.isEmpty()) l->hide();
    return l;
}

QTableView* residuen(std::shared_ptr<const std::vector<PaarDetails>> paare, int zeilenHoehe) {
    auto* t = new QTableView;
    t->setObjectName("Residuen");
    // The view does not take ownership of a model, so the model is made its child and is deleted
    // with it.
    t->setModel(new ResiduenModell(std::move(paare), t));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Fixed rows and stretched columns: nothing is measured row by row.
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(zeilenHoehe);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return t;
}

} // namespace

DetailsDialog::DetailsDialog(FitDetails details, Rueckfragen& rueckfragen, QWidget* parent,
                             const DiagrammEinstellungen& diagramm)
    : QDialog(parent), m_details(std::make_shared<const FitDetails>(std::move(details))),
      m_rueckfragen(rueckfragen) {
    setWindowTitle("Details der Regression");
    QFont schrift = font();
    // Set before fontMetrics() is read below, because the row height of both tables derives from
    // this font.
    schrift.setPointSize(8);
    setFont(schrift);

    auto* bildGruppe = new QGroupBox("Residuen über x");
    // The pairs, owned with the rest of the details.
    const std::shared_ptr<const std::vector<PaarDetails>> paare(m_details, &m_details->paare);
    auto* bild = new ResiduenBild(paare);
    bild->setObjectName("Residuenbild");
    // The plot has no size yet, so this only stores the settings; the first resize event paints
    // with them.
    bild->setzeDiagramm(diagramm);
    (new QVBoxLayout(bildGruppe))->addWidget(bild);

    auto* oben = new QHBoxLayout;
    oben->addWidget(kennzahlen(*m_details));
    oben->addWidget(bildGruppe, 1);

    auto* kopieren = new QPushButton("Kopieren");
    kopieren->setObjectName("Kopieren");
    kopieren->setDefault(true);
    connect(kopieren, &QPushButton::clicked, this, &DetailsDialog::allesKopieren);
    auto* schliessen = new QPushButton("Schließen");
    schliessen->setObjectName("Schliessen");
    // An auto-default button becomes the default while it has the focus. Switching that off here
    // leaves "Kopieren" as the dialog's default button.
    schliessen->setAutoDefault(false);
    connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(kopieren);
    knoepfe->addWidget(schliessen);

    const int zeilenHoehe = fontMetrics().height() + 4;
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addWidget(koeffizienten(*m_details, zeilenHoehe));
    haupt->addWidget(hinweise(*m_details));
    // The stretch factor gives spare height to the residual table, the one part that scrolls.
    haupt->addWidget(residuen(paare, zeilenHoehe), 1);
    haupt->addLayout(knoepfe);
    resize(720, 600);
    kopieren->setFocus();
}

void DetailsDialog::allesKopieren() {
    mitFehlerbericht(m_rueckfragen, [this] {
        // A million pairs take about a second; an error report shows without it.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard belongs to the lambda, so the cursor is restored on a normal return and also
        // when an exception leaves it, before mitFehlerbericht gets control back.
        const auto zurueck = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        QClipboard* ablage = QGuiApplication::clipboard();
        if (!ablage) throw Dateifehler::keineZwischenablage();
        // The whole text is built before setText is called, so a failure while formatting leaves
        // the clipboard as it was.
        ablage->setText(QString::fromStdString(fitDetailsText(*m_details)));
    });
}
