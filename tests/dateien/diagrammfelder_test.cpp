// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram settings' fields as the settings file, the project file and
// the command line read them: the same values, the same limits, the same
// names; and the command line's options as the manual pages and the README
// document them.

#include "kern/basis/fehler.h"
#include "kern/dateien/diagrammeinstellungen.h"
#include "kern/dateien/einstellungen.h"
#include "kern/dateien/projektdatei.h"
#include "kommandozeile/kommandozeile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <variant>

namespace {

// A project every reader takes as it is.
Projekt gueltigesProjekt() {
    Projekt p;
    p.diagramm.Schrift = {"DejaVu Sans", 8};
    return p;
}

// What a reader made of a value: taken, or refused with its message.
struct Gelesen {
    bool angenommen;
    QString meldung;
};

// The field's number, whatever its kind; NaN for a field of no number.
double zahlIn(const DiagrammFeld& feld, DiagrammEinstellungen& d) {
    if (const auto* ganz = std::get_if<FeldZugriff<int>>(&feld.ort)) return (**ganz)(d);
    if (const auto* zahl = std::get_if<FeldZugriff<double>>(&feld.ort)) return (**zahl)(d);
    return std::nan("");
}

// A choice's value as a number, for comparing across the three choices.
int wahlIn(const DiagrammFeld& feld, DiagrammEinstellungen& d) {
    return std::visit(
        [&](auto zugriff) {
            if constexpr (std::is_enum_v<FeldWert<decltype(zugriff)>>)
                return static_cast<int>(zugriff(d));
            else
                return -1;
        },
        feld.ort);
}

Gelesen ausIni(const DiagrammFeld& feld, const QString& wert,
               const std::function<bool(DiagrammEinstellungen&)>& gesetzt) {
    DiagrammEinstellungen d;
    diagrammAusIni(QString("[diagramm]\n%1=%2\n").arg(feld.ini, wert).toStdString(), d);
    return {gesetzt(d), {}};
}

// The project with the field's value replaced by the text `wert`.
Gelesen ausProjekt(const DiagrammFeld& feld, const QString& wert,
                   const std::function<bool(DiagrammEinstellungen&)>& gesetzt) {
    std::string text = projektText(gueltigesProjekt());
    // Inside "schrift" the keys stand without a blank after the colon.
    const std::string pfad = feld.projekt;
    const std::string schluessel = "\"" + pfad.substr(pfad.rfind('.') + 1) + "\":";
    const size_t anfang = text.find(schluessel);
    if (anfang == std::string::npos) return {false, "nicht geschrieben"};
    const size_t von = text.find_first_not_of(' ', anfang + schluessel.size());
    const size_t bis = text.find_first_of(",}\n", von);
    text.replace(von, bis - von, wert.toStdString());
    try {
        ProjektGelesen g = projektLesen(text);
        return {gesetzt(g.projekt.diagramm), {}};
    } catch (const Datenfehler& f) {
        return {false, QString::fromStdString(f.what())};
    }
}

// The command line with the field's option; both sides of a picture are
// one option.
Gelesen ausKommandozeile(const DiagrammFeld& feld, const QString& wert,
                         const std::function<bool(const Aufruf&)>& gesetzt) {
    QString text = wert;
    if (feld.projekt == std::string_view("breite")) text = wert + "x500";
    if (feld.projekt == std::string_view("hoehe")) text = "500x" + wert;
    const Aufruf a = aufrufLesen({"kurvalo", "--bild", "a.png", "--stil", "bericht",
                                  QString("--%1").arg(feld.option), text, "m.mew"});
    if (a.art == Aufruf::Art::Falsch) return {false, a.fehler};
    return {gesetzt(a), {}};
}

// The value a call gives the field, as the batch run would set it.
double zahlAusAufruf(const DiagrammFeld& feld, const Aufruf& a) {
    const std::string_view name = feld.projekt;
    if (name == "breite" && a.groesse) return a.groesse->first;
    if (name == "hoehe" && a.groesse) return a.groesse->second;
    if (name == "dpi" && a.dpi) return *a.dpi;
    if (name == "schrift.punkte" && a.schriftGroesse) return *a.schriftGroesse;
    return std::nan("");
}

int wahlAusAufruf(const DiagrammFeld& feld, const Aufruf& a) {
    const std::string_view name = feld.projekt;
    if (name == "stil" && a.stil) return static_cast<int>(*a.stil);
    if (name == "symbol" && a.symbol) return static_cast<int>(*a.symbol);
    return -1;
}

QString lesen(const QString& pfad) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(datei.readAll());
}

} // namespace

class DiagrammFelderTest : public QObject {
    Q_OBJECT
private slots:
    // A number is taken by every reader that knows the field, or by none;
    // the one refusing names the field.
    void grenzenGleich_data() {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<double>("wert");
        QTest::addColumn<bool>("angenommen");
        const auto zeile = [](const char* feld, double wert, bool angenommen) {
            QTest::newRow(qPrintable(QString("%1 %2").arg(feld).arg(wert)))
                << feld << wert << angenommen;
        };
        for (const auto& [wert, gut] : {std::pair{99.0, false},
                                        {100.0, true},
                                        {10000.0, true},
                                        {10001.0, false},
                                        {12000.0, false}}) {
            zeile("breite", wert, gut);
            zeile("hoehe", wert, gut);
        }
        for (const auto& [wert, gut] :
             {std::pair{1.0, false}, {71.0, false}, {72.0, true}, {1200.0, true}, {1201.0, false}})
            zeile("dpi", wert, gut);
        for (const auto& [wert, gut] :
             {std::pair{0.0, false}, {1.0, true}, {100.0, true}, {101.0, false}})
            zeile("schrift.punkte", wert, gut);
        for (const auto& [wert, gut] :
             {std::pair{1.9, false}, {2.0, true}, {40.0, true}, {40.5, false}})
            zeile("symbol_groesse", wert, gut);
        for (const auto& [wert, gut] :
             {std::pair{0.2, false}, {0.25, true}, {10.0, true}, {10.5, false}})
            zeile("kurven_breite", wert, gut);
    }
    void grenzenGleich() {
        QFETCH(QString, feld);
        QFETCH(double, wert);
        QFETCH(bool, angenommen);
        const DiagrammFeld& f = diagrammFeld(feld.toStdString());
        const QString text = QString::number(wert);
        const auto gesetzt = [&](DiagrammEinstellungen& d) { return zahlIn(f, d) == wert; };
        int leser = 0;
        if (f.ini) {
            ++leser;
            QCOMPARE(ausIni(f, text, gesetzt).angenommen, angenommen);
        }
        {
            ++leser;
            const Gelesen g = ausProjekt(f, text, gesetzt);
            QCOMPARE(g.angenommen, angenommen);
            if (!angenommen)
                QVERIFY2(g.meldung.contains(QString("„diagramm.%1“").arg(feld)),
                         qPrintable(g.meldung));
        }
        if (f.option) {
            ++leser;
            const Gelesen g = ausKommandozeile(
                f, text, [&](const Aufruf& a) { return zahlAusAufruf(f, a) == wert; });
            QCOMPARE(g.angenommen, angenommen);
            if (!angenommen)
                QVERIFY2(g.meldung.startsWith(QString("--%1 ").arg(f.option)),
                         qPrintable(g.meldung));
        }
        QVERIFY(leser >= 2);
    }

    // A choice's name and its older spelling mean the same to every reader
    // that knows the field; the settings file and the project write the name.
    void namen_data() {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("wert");     // -1: refused
        QTest::addColumn<QString>("name"); // as the files write it
        QTest::newRow("Stil") << "stil"
                              << "bericht" << int(DiagrammStil::Bericht) << "bericht";
        QTest::newRow("Symbol") << "symbol"
                                << "kreis_gefuellt" << int(Symbolart::KreisGefuellt)
                                << "kreis_gefuellt";
        QTest::newRow("Symbol alt") << "symbol"
                                    << "punkt" << int(Symbolart::KreisGefuellt) << "kreis_gefuellt";
        QTest::newRow("Legendenort")
            << "legende_ort"
            << "unten_rechts" << int(LegendenOrt::UntenRechts) << "unten_rechts";
        QTest::newRow("Legendenort alt")
            << "legende_ort"
            << "oben-links" << int(LegendenOrt::ObenLinks) << "oben_links";
        QTest::newRow("unbekannt") << "symbol"
                                   << "stern" << -1 << "";
    }
    void namen() {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(int, wert);
        QFETCH(QString, name);
        const DiagrammFeld& f = diagrammFeld(feld.toStdString());
        const bool gilt = wert >= 0;
        const auto gesetzt = [&](DiagrammEinstellungen& d) { return wahlIn(f, d) == wert; };
        QCOMPARE(ausIni(f, text, gesetzt).angenommen, gilt);
        const Gelesen g = ausProjekt(f, "\"" + text + "\"", gesetzt);
        QCOMPARE(g.angenommen, gilt);
        if (!gilt)
            QVERIFY2(g.meldung.contains("keins von kreis, kreis_gefuellt, quadrat"),
                     qPrintable(g.meldung));
        if (f.option)
            QCOMPARE(ausKommandozeile(f, text,
                                      [&](const Aufruf& a) { return wahlAusAufruf(f, a) == wert; })
                         .angenommen,
                     gilt);
        if (!gilt) return;
        // Written back under the name, whatever spelling was read.
        Projekt p = gueltigesProjekt();
        diagrammAusIni(QString("[diagramm]\n%1=%2\n").arg(f.ini, text).toStdString(), p.diagramm);
        QCOMPARE(iniWert(iniMitDiagramm("", p.diagramm), "diagramm", f.ini),
                 std::optional(name.toStdString()));
        const std::string projekt = projektText(p);
        QVERIFY(projekt.find(QString("\"%1\": \"%2\"").arg(f.projekt, name).toStdString()) !=
                std::string::npos);
    }

    // Every option of the table is documented in both manual pages and the
    // README, and they name no option the program lacks; every field's
    // option is one of the table.
    void optionenDokumentiert_data() {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("muster");
        // A manual page writes each hyphen as "\-".
        const QString man = R"(\\-\\-([a-z](?:[a-z0-9]|\\-)*))";
        QTest::newRow("Handbuch") << "paket/handbuch/kurvalo.1" << man;
        QTest::newRow("Handbuch deutsch") << "paket/handbuch/kurvalo.de.1" << man;
        QTest::newRow("README") << "README.md"
                                << R"(--([a-z][a-z0-9-]*))";
    }
    void optionenDokumentiert() {
        QFETCH(QString, datei);
        QFETCH(QString, muster);
        const QString text = lesen(QString(KURVALO_QUELLE) + "/" + datei);
        QVERIFY(!text.isEmpty());
        QSet<QString> genannt;
        for (const QRegularExpressionMatch& m : QRegularExpression(muster).globalMatch(text))
            genannt.insert(m.captured(1).replace("\\-", "-"));
        // What the README says of other programs: cmake, appstreamcli, man.
        for (const char* fremd : {"install", "no-net", "warnings"}) genannt.remove(fremd);
        QSet<QString> tabelle;
        for (const Option& o : optionen()) tabelle.insert(o.name);
        QStringList fehlen = QStringList(tabelle.begin(), tabelle.end());
        fehlen.removeIf([&](const QString& o) { return genannt.contains(o); });
        QStringList zuviel = QStringList(genannt.begin(), genannt.end());
        zuviel.removeIf([&](const QString& o) { return tabelle.contains(o); });
        fehlen.sort();
        zuviel.sort();
        QCOMPARE(fehlen.join(" "), QString());
        QCOMPARE(zuviel.join(" "), QString());
        for (const DiagrammFeld& f : diagrammFelder())
            if (f.option) QVERIFY2(tabelle.contains(f.option), f.option);
    }
};

QTEST_MAIN(DiagrammFelderTest)
#include "diagrammfelder_test.moc"
