// SPDX-License-Identifier: GPL-3.0-or-later
#include "kommandozeile/kommandozeile.h"

#include "bild/berichtsmaler.h"
#include "bild/bildformate.h"
#include "bild/diagrammmalen.h"
#include "kern/basis/fehler.h"
#include "kern/basis/zahltexte.h"
#include "kern/dateien/dateien.h"
#include "kern/dateien/diagrammeinstellungen.h"
#include "kern/dateien/einstellungen.h"
#include "kern/dateien/textimport.h"
#include "kern/dateien/zitat.h"
#include "kern/diagramm/beschriftung.h"
#include "kern/regression/fitdetailstext.h"
#include "kern/regression/modelle.h"
#include "sitzung/eingabearten.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <new>

namespace {

// A wrong call is a value, not an exception: the kind is Falsch, the message is in `fehler`, and
// the other fields keep their defaults. aufrufLesen returns it at the first thing it finds wrong,
// so later checks can build on the earlier ones.
Aufruf falsch(const QString& fehler) {
    Aufruf a;
    a.art = Aufruf::Art::Falsch;
    a.fehler = fehler;
    return a;
}

// Six hexadecimal digits with an optional "#" in front: "#0000FF" is split into 00, 00 and FF and
// gives rgb(0, 0, 255). Another form, such as the short "#00F", gives nothing, and the caller
// words the message.
std::optional<Farbe> farbe(const QString& text) {
    static const QRegularExpression muster("^#?([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})$");
    const QRegularExpressionMatch m = muster.match(text);
    if (!m.hasMatch()) return {};
    // The conversion needs no error flag: the pattern lets through two hexadecimal digits per
    // part, so the value lies between 0 and 255.
    const auto anteil = [&](int i) { return m.captured(i).toUInt(nullptr, 16); };
    return rgb(anteil(1), anteil(2), anteil(3));
}

// A Fehler from the conversion becomes an empty result, so that aufrufLesen can name the option
// and the text in its message. Exceptions of other types pass through.
std::optional<double> zahl(const QString& text) {
    try {
        return alsDouble(TextZahl(text.toStdString()));
    } catch (const Fehler&) {
        return {};
    }
}

// The command line cannot choose another file: the run ends.
struct Abbruch {};

// Messages go to standard error, one line each, as "title: text";
// questions are answered No; each file dialog takes the one name the run
// gives it.
class ZeilenRueckfragen : public Rueckfragen {
public:
    // The stream is kept by reference and must outlive this object.
    explicit ZeilenRueckfragen(QTextStream& fehler) : m_fehler(fehler) {}
    // The answer to the next file dialog, good for one use. stapelLauf sets it again before each
    // command that asks for a file: the input, the picture and the project.
    std::optional<QString> datei;
    bool gemeldet = false;    // a message was shown: the run has failed
    bool geschrieben = false; // a message or a question went to standard error

    // A Hinweis is printed but does not make the run fail; the other symbols set `gemeldet`, which
    // turns into exit status 1. Qt::endl flushes, so the line is out even if the run ends right
    // after it.
    void meldung(Symbol symbol, const QString& titel, const QString& text) override {
        m_fehler << titel << ": " << einzeilig(text) << Qt::endl;
        geschrieben = true;
        if (symbol != Symbol::Hinweis) gemeldet = true;
    }
    // The question and its answer are printed so that the user can see what was decided.
    // `gemeldet` stays as it is: a question answered No is not by itself a failure.
    bool frageJaNein(const QString& titel, const QString& text) override {
        m_fehler << titel << ": " << einzeilig(text) << " Nein" << Qt::endl;
        geschrieben = true;
        return false;
    }
    // The name is used up here. If a command asks a second time, say for another name after a
    // failure, there is none left, and Abbruch unwinds the command up to stapelLauf instead of
    // asking for ever.
    std::optional<QString> dateiWaehlen(DateiDialogZustand& d, bool) override {
        if (!datei) throw Abbruch{};
        d.dateiname = *datei;
        datei.reset();
        return d.dateiname;
    }
    // The columns given with --spalten, else the first two numeric ones.
    // They hold also for a file with just two columns of numbers.
    std::optional<std::pair<size_t, size_t>> spalten;
    bool spaltenVorgegeben() const override { return spalten.has_value(); }
    // The uncertainty columns given with --spalten X,Y,DY[,DX].
    size_t dySpalte = keineSpalte, dxSpalte = keineSpalte;
    // x and y are settled first, then the two uncertainty columns are checked. `dy` and `dx` are
    // written after both have passed; for a column not given they receive keineSpalte.
    bool spaltenMitUnsicherheiten(const TextDatei& t, size_t& x, size_t& y, size_t& dy,
                                  size_t& dx) override {
        if (!spaltenWaehlen(t, x, y)) return false;
        for (const size_t s : {dySpalte, dxSpalte}) {
            // keineSpalte marks a column that was not asked for. It is no index and must not reach
            // spaltenMangel.
            if (s == keineSpalte) continue;
            const std::string mangel = spaltenMangel(t, s);
            if (!mangel.empty()) throw Datenfehler("--spalten: " + mangel);
        }
        dy = dySpalte;
        dx = dxSpalte;
        return true;
    }
    // Without --spalten the caller's x and y stay as they came in. Otherwise both columns are
    // checked before either is assigned. The indices count from 0 and the message from 1:
    // --spalten 1,3 is held as 0 and 2 and is shown as "1,3" again.
    bool spaltenWaehlen(const TextDatei& t, size_t& x, size_t& y) override {
        if (!spalten) return true;
        for (const size_t s : {spalten->first, spalten->second}) {
            const std::string mangel = spaltenMangel(t, s);
            if (!mangel.empty())
                throw Datenfehler("--spalten " + std::to_string(spalten->first + 1) + "," +
                                  std::to_string(spalten->second + 1) + ": " + mangel);
        }
        x = spalten->first;
        y = spalten->second;
        return true;
    }

private:
    // The texts break their lines with CR LF for a message box; what the
    // terminal would act on (ESC and the like) is shown escaped.
    static QString einzeilig(QString text) {
        // CR LF goes first, so that one line break becomes one space and no CR is left over. The
        // last step closes the gap of an empty line: "a\r\n\r\nb" becomes "a  b" and then "a b".
        text.replace("\r\n", " ").replace("\n", " ").replace("  ", " ");
        return QString::fromStdString(zitat(text.toStdString(), SIZE_MAX));
    }
    QTextStream& m_fehler;
};

// The report reached standard output, else a message and false: a full
// disk or a closed pipe loses it.
bool ausgabeGeschrieben(QTextStream& aus, Rueckfragen& r) {
    // Cleared so that a value left by some earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    aus.flush();
    // QTextStream keeps its first error until it is reset, so this also finds a write that failed
    // before the flush.
    if (aus.status() == QTextStream::Ok) return true;
    // Saved at once, because the calls that build the message may change errno. If it is 0 the
    // message leaves out the reason in parentheses.
    const int grund = errno;
    r.meldung(Rueckfragen::Symbol::Stopp, "Kurvalo",
              "Die Ausgabe konnte nicht geschrieben werden" +
                  (grund ? " (" + QString::fromStdString(fehlerGrund(grund)) + ")" : QString()) +
                  ".");
    return false;
}

// The equation on a line of its own, then the report. The report breaks its lines with CR LF;
// standard output gets plain line feeds and a closing one.
QString bericht(const ModellTexte& t) {
    return QString::fromStdString(t.gleichung) + "\n" +
           QString::fromStdString(t.bericht).replace("\r\n", "\n") + "\n";
}

// What a model needs of the data, when they do not allow it.
QString modellVerlangt(const ModellEintrag& m) {
    // Collects a condition for each of x and y that has a range check; a null `imBereich` means
    // the model accepts any value there. Meant for a model that modellErlaubt has refused: with no
    // condition at all the sentence would have a hole.
    QStringList bedingungen;
    for (const auto& [name, t] : {std::pair{"x", m.x}, std::pair{"y", m.y}})
        if (t->imBereich) bedingungen << QString("%1 %2").arg(name, t->bedingung);
    const QString bedingung = bedingungen.join(" und ");
    // The number fills %1 first. The two strings then go in with a single call, so that a percent
    // sign in the menu text cannot be taken for the place of the condition.
    return QString("Das Modell %1 (%2) verlangt %3 in allen Paaren.")
        .arg(modellTag(m.modell))
        .arg(m.menueText, bedingung);
}

// The separator goes in front of a part once there is text before it, so none stands at the start
// or the end: ".png" and ".pdf" with " " give ".png .pdf".
std::string zusammen(const std::vector<std::string>& teile, const char* trenner) {
    std::string text;
    for (const std::string& t : teile) text += (text.empty() ? "" : trenner) + t;
    return text;
}

// The extension the command line names for each picture format.
std::vector<std::string> bildEndungen() {
    // Takes the first extension of each format, so every entry of bildformate() must have at least
    // one.
    std::vector<std::string> endungen;
    for (const BildformatEintrag& e : bildformate()) endungen.push_back("." + e.endungen.front());
    return endungen;
}

// The models below --modell, one a line.
QStringList modellListe() {
    // The models are joined into one string because optionenHilfe fills one placeholder with each
    // element of the list, and the help text of --modell has a single %1.
    QStringList zeilen;
    for (const ModellEintrag& m : modellTabelle())
        zeilen << QString("  %1  %2").arg(modellTag(m.modell)).arg(m.menueText);
    return {zeilen.join('\n')};
}

QStringList endungenListe() {
    return {QString::fromStdString(zusammen(bildEndungen(), " "))};
}

// This list goes into the placeholder of --methode, not into its help text, hence the "|" between
// the names.
QStringList methodenListe() {
    QStringList namen;
    for (const Wahl<FitMethode> m : methodenWahlen()) namen << m.name;
    return {namen.join('|')};
}

// A whole-number field's limits and start value.
QStringList grenzenUndVorgabe(const char* feld) {
    // Returns minimum, maximum and default, in this order, which the placeholders in the help
    // texts rely on. The field must be one that is accessed as int, since std::get asks for that
    // type. The default is read from newly made settings, so the help follows a change made there.
    const DiagrammFeld& f = diagrammFeld(feld);
    DiagrammEinstellungen vorgabe;
    return {QString::number(static_cast<int>(f.min)), QString::number(static_cast<int>(f.max)),
            QString::number(std::get<FeldZugriff<int>>(f.ort)(vorgabe))};
}

QStringList dpiGrenzen() {
    return grenzenUndVorgabe("dpi");
}

// Both sides have the same limits; the start size at the start resolution.
QStringList seitenGrenzen() {
    // Five values for the five placeholders of --groesse: the width gives minimum, maximum and
    // default for %1 to %3, then back() picks the default height for %4 and the default resolution
    // for %5.
    return grenzenUndVorgabe("breite") +
           QStringList{grenzenUndVorgabe("hoehe").back(), grenzenUndVorgabe("dpi").back()};
}

using G = Optionsgruppe;
// The one list of options: aufrufLesen registers them from it, optionenHilfe prints them in this
// order, and the checks for misplaced options walk through it. A null placeholder makes a switch.
// The group decides what an option needs: Diagramm and Bericht need --bild or --projekt, Bericht
// also --stil bericht. A new row is parsed and listed at once, but its value must still be read in
// aufrufLesen or stilLesen and applied in stapelLauf.
const Option optionsTabelle[] = {
    {"help", nullptr, G::Lauf, "diese Hilfe", nullptr, "h"},
    {"modell", "N", G::Lauf, "das Regressionsmodell N:\n%1", modellListe},
    {"bild", "BILD", G::Lauf,
     "das Bild in die Datei BILD schreiben; die Endung\nwählt das Format: %1", endungenListe},
    {"details", nullptr, G::Lauf,
     "mit --modell: danach Standardfehler, Konfidenz-\nintervalle, R² und die Residuen als Text "
     "mit\nTabulatoren, wie \"Details …\" sie kopiert"},
    {"projekt", "AUS", G::Lauf,
     "nach dem Lauf Tabelle, Messwerte, Einstellungen\nund Regression als Projekt (.kvp) "
     "speichern"},
    {"methode", "%1", G::Lauf,
     "mit --modell: Potenz- und Exponentialmodell auf\nLogarithmen (Vorgabe) oder direkt in y "
     "anpassen",
     methodenListe},
    {"skalieren", nullptr, G::Lauf,
     "mit --modell: die Unsicherheiten der Koeffizienten\nmit χ²/f skalieren"},
    {"spalten", "X,Y[,DY[,DX]]", G::Lauf,
     "bei Text und CSV: x aus Spalte X, y aus Spalte Y\n(ab 1; Vorgabe: die ersten beiden "
     "Zahlenspalten),\nΔy aus Spalte DY, Δx aus Spalte DX"},
    {"x-beschriftung", "TEXT", G::Diagramm, "Beschriftung der x-Achse (Vorgabe: x)"},
    {"y-beschriftung", "TEXT", G::Diagramm, "Beschriftung der y-Achse (Vorgabe: y)"},
    {"x-schritt", "ZAHL", G::Diagramm, "Schrittweite der Striche auf der x-Achse"},
    {"y-schritt", "ZAHL", G::Diagramm,
     "Schrittweite der Striche auf der y-Achse\nOhne beide wird die Schrittweite "
     "automatisch\ngewählt; mit einer von beiden nicht, und die\nandere ist 1. Dezimaltrenner "
     "ist der Punkt."},
    {"schrift", "NAME", G::Diagramm, "Schriftart (Vorgabe: die Schrift des Fensters)"},
    {"schriftgroesse", "PUNKTE", G::Diagramm, "Schriftgröße in Punkten (Vorgabe: 8)"},
    {"farbe-punkte", "RRGGBB", G::Diagramm, "Farbe der Datenpunkte (Vorgabe: 008000, grün)"},
    {"farbe-kurve", "RRGGBB", G::Diagramm, "Farbe der Ausgleichskurve (Vorgabe: 0000FF, blau)"},
    {"stil", "STIL", G::Diagramm,
     "klassisch (Vorgabe) oder bericht: runde Striche\nüber dem Bereich der Daten in einem "
     "Rahmen"},
    {"dpi", "N", G::Diagramm,
     "Auflösung, die PNG, PDF und SVG angeben, von %1\nbis %2 (Vorgabe: %3; für den Druck "
     "etwa 300);\nohne --groesse bleibt die Größe auf dem Papier,\ndie Zahl der Pixel folgt der "
     "Auflösung",
     dpiGrenzen},
    {"x-bereich", "VON:BIS", G::Bericht, "fester Bereich der x-Achse, etwa 1000:1020"},
    {"y-bereich", "VON:BIS", G::Bericht,
     "fester Bereich der y-Achse (Vorgabe: beide aus\nden Daten)"},
    {"nullpunkt", nullptr, G::Bericht, "die 0 liegt auf beiden Achsen im Bereich"},
    {"dezimalkomma", nullptr, G::Bericht, "Zahlen mit Dezimalkomma statt Punkt"},
    {"titel", "TEXT", G::Bericht, "Titel über dem Diagramm"},
    {"gitter", nullptr, G::Bericht, "Gitterlinien an den Hauptstrichen"},
    {"legende", nullptr, G::Bericht, "Legende mit Messwerten und Gleichung"},
    {"symbol", "SYMBOL", G::Bericht,
     "kreis (Vorgabe), kreis_gefuellt (Kreis gefüllt;\nauch punkt), quadrat, dreieck oder "
     "kreuz"},
    {"band", nullptr, G::Bericht, "mit --modell: das 95-%-Vertrauensband der Kurve"},
    {"groesse", "BREITExHOEHE", G::Bericht,
     "Bildgröße in Pixeln, jede Seite %1 bis %2\n(Vorgabe: %3x%4 bei %5 dpi)", seitenGrenzen},
};

// The options of a group as the help lists them: the name and placeholder,
// then the text from the 30th column.
QString optionenHilfe(Optionsgruppe gruppe) {
    // 29 spaces, so that the help text starts in column 30. Continuation lines get the same indent
    // through the replacement of "\n" below.
    const QString einzug(29, ' ');
    QString text;
    for (const Option& o : optionsTabelle) {
        if (o.gruppe != gruppe) continue;
        // Serves both the placeholder and the help text. The test for "%1" keeps the values out of
        // the one that has no place for them: --methode fills its placeholder, --modell its help
        // text. Each arg() fills the lowest number left, so the list's order must match the
        // numbering.
        const auto eingesetzt = [&](const char* vorlage) {
            QString zeilen(vorlage);
            if (o.einsetzen && zeilen.contains("%1"))
                for (const QString& wert : o.einsetzen()) zeilen = zeilen.arg(wert);
            return zeilen;
        };
        // A short name comes first, as in "  -h, --help"; options without one start directly with
        // "--".
        QString kopf =
            QString("  %1--%2").arg(o.kurz ? QString("-%1, ").arg(o.kurz) : QString(), o.name);
        if (o.wert) kopf += " " + eingesetzt(o.wert);
        // The head is padded to 28 characters and a space follows: "  --modell N" has 12 and gets
        // 16 more. A longer head is not cut; it pushes the first line of its text to the right.
        text += kopf.leftJustified(einzug.size() - 1) + " " +
                eingesetzt(o.hilfe).replace("\n", "\n" + einzug) + "\n";
    }
    return text;
}

// Greedy lines of at most `breite` characters, as the rest of the help.
QString umbrochen(const QString& text, qsizetype breite) {
    // Breaks at spaces alone and returns no line feed at the end. With a width of 10, "eins zwei
    // drei" gives "eins zwei" (9 characters) and "drei", as the third word would make 14. A word
    // longer than the width gets a line of its own and sticks out.
    QString aus, zeile;
    for (const QString& wort : text.split(' ')) {
        if (!zeile.isEmpty() && zeile.size() + 1 + wort.size() > breite) {
            aus += zeile + "\n";
            zeile.clear();
        }
        zeile += (zeile.isEmpty() ? "" : " ") + wort;
    }
    return aus + zeile;
}

// What the window does with a file named on the command line, kind by kind:
// "geladen (.mew) oder importiert (.cat; Text und CSV: .csv .txt .tsv .dat)".
QString eingabeHilfe() {
    // `wege` collects one phrase for each run of neighbouring kinds with the same `wie`, and
    // `befehle` one quoted menu text for each kind. Kinds that are to share a phrase must
    // therefore stand next to each other in eingabearten().
    std::vector<std::string> wege, befehle;
    std::string wie;
    for (const Eingabeart& art : eingabearten()) {
        std::vector<std::string> endungen;
        for (const std::string& e : art.endungen) endungen.push_back("." + e);
        const std::string teil =
            (*art.hilfe ? std::string(art.hilfe) + ": " : "") + zusammen(endungen, " ");
        // The same way as the kind before: the text is inserted in front of the closing
        // parenthesis of the last phrase. `wie` starts empty, so the first kind needs a non-empty
        // one to open a phrase before back() is used.
        if (art.wie == wie)
            wege.back().insert(wege.back().size() - 1, "; " + teil);
        else
            wege.push_back(std::string(art.wie) + " (" + teil + ")");
        wie = art.wie;
        // A command's name stays on one line.
        befehle.push_back("\"" + QString(art.menueText).replace(' ', QChar(0xA0)).toStdString() +
                          "\"");
    }
    // umbrochen splits at the ordinary space, so the no-break spaces in the command names hold
    // them together. They are turned back after the wrapping; done earlier, the names could be
    // torn apart.
    return umbrochen(QString::fromStdString(
                         "Ohne --modell, --bild und --projekt öffnet kurvalo das Fenster. "
                         "Eine angegebene DATEI wird dabei " +
                         aufzaehlung(wege, "oder") + ", wie es die Befehle " +
                         aufzaehlung(befehle, "und") + " im Menü \"Datei\" tun."),
                     74)
        .replace(QChar(0xA0), ' ');
}

// A limit of a field of whole numbers.
QString ganzText(double grenze) {
    // The cast cuts off decimals, so this suits fields whose limits are whole numbers.
    return QString::number(static_cast<int>(grenze));
}

// Why a caption or title with U+FFFE, U+FFFF or a lone surrogate is refused:
// no picture format can hold them (SVG is XML, which forbids them).
QString xmlFremdesText(const char* wo) {
    return QString("U+FFFE, U+FFFF und einzelne Surrogate sind keine Zeichen und %1 nicht "
                   "erlaubt.")
        .arg(wo);
}

// The report style's options into `a`; what is wrong with them, or nothing.
QString stilLesen(const QCommandLineParser& p, Aufruf& a) {
    // Returns an empty string when nothing is wrong. On an error `a` is already partly filled, so
    // the caller must drop it, as aufrufLesen does by returning falsch().
    const auto wert = [&](const char* name) { return p.value(name); };
    if (p.isSet("stil")) {
        // An unknown name leaves `a.stil` empty, which the message and the check at the end both
        // see. An option not given leaves it empty too, so a project keeps its own style.
        a.stil = wahlNach(stilWahlen(), wert("stil").toStdString());
        if (!a.stil)
            return QString("--stil %1: erwartet %2.")
                .arg(wert("stil"), QString::fromStdString(wahlNamen(stilWahlen())));
    }
    // Pointers to the two targets let both axes share the checks and the messages.
    for (const auto& [name, ziel] :
         {std::pair{"x-bereich", &a.xBereich}, {"y-bereich", &a.yBereich}}) {
        if (!p.isSet(name)) continue;
        const QStringList enden = wert(name).split(':');
        try {
            // Exactly one colon is wanted: "1000:1020" splits into two ends, while "5" gives one
            // part and "1:2:3" three. The empty text means that there is no particular reason, and
            // the handler below then puts in the general hint.
            if (enden.size() != 2) throw Datenfehler("");
            *ziel = achsenBereichAus(enden[0].toStdString(), enden[1].toStdString());
            // A result without fixed ends is refused, since the option stands for a fixed range.
            if (!(*ziel)->fest) throw Datenfehler("");
        } catch (const Datenfehler& f) {
            // Tests the first character of the message: an empty one gets the general hint,
            // otherwise the reason from achsenBereichAus is shown.
            const QString grund = *f.what() ? QString::fromStdString(f.what())
                                            : QString("erwartet VON:BIS, etwa 0:10.");
            return QString("--%1 %2: %3").arg(name, wert(name), grund);
        }
    }
    // For the switches, false means "not given" rather than "off": stapelLauf combines them with
    // the settings by "or", so a project's grid stays on without --gitter.
    a.nullpunkt = p.isSet("nullpunkt");
    a.dezimalkomma = p.isSet("dezimalkomma");
    a.gitter = p.isSet("gitter");
    a.legende = p.isSet("legende");
    a.band = p.isSet("band");
    if (p.isSet("titel")) {
        a.titel = wert("titel").toStdString();
        if (hatSteuerzeichen(*a.titel))
            return hatXmlFremdes(*a.titel) ? QString("--titel: ") + xmlFremdesText("im Titel")
                                           : "--titel: ein Steuerzeichen (Zeilenumbruch, "
                                             "Tabulator, Escape …) ist im Titel nicht erlaubt.";
    }
    if (p.isSet("symbol")) {
        a.symbol = wahlNach(symbolWahlen(), wert("symbol").toStdString());
        if (!a.symbol)
            return QString("--symbol %1: erwartet %2.")
                .arg(wert("symbol"), QString::fromStdString(wahlNamen(symbolWahlen())));
    }
    if (p.isSet("groesse")) {
        // Takes the letter x or the multiplication sign. At most six digits per side keep toInt
        // within the range of int.
        static const QRegularExpression muster("^([0-9]{1,6})[x×]([0-9]{1,6})$");
        const QRegularExpressionMatch m = muster.match(wert("groesse"));
        // Text that does not match counts as 0 by 0 and is left to the range check, which saves a
        // second message. This works as long as the lower limits of both fields are above 0.
        const int breite = m.hasMatch() ? m.captured(1).toInt() : 0;
        const int hoehe = m.hasMatch() ? m.captured(2).toInt() : 0;
        const DiagrammFeld &b = diagrammFeld("breite"), &h = diagrammFeld("hoehe");
        if (!imBereich(b, breite) || !imBereich(h, hoehe))
            return QString("--groesse %1: erwartet BREITExHOEHE in Pixeln, jede Seite von %2 "
                           "bis %3, etwa 1200x900.")
                .arg(wert("groesse"))
                .arg(ganzText(b.min))
                .arg(ganzText(b.max));
        a.groesse = {breite, hoehe};
    }
    if (p.isSet("dpi")) {
        // toInt wants the whole text to be a number: "300dpi" sets `ok` to false and is refused
        // like a value out of range.
        bool ok = false;
        const int dpi = wert("dpi").toInt(&ok);
        const DiagrammFeld& feld = diagrammFeld("dpi");
        if (!ok || !imBereich(feld, dpi))
            return QString("--dpi %1: erwartet eine ganze Zahl von %2 bis %3.")
                .arg(wert("dpi"))
                .arg(ganzText(feld.min))
                .arg(ganzText(feld.max));
        a.dpi = dpi;
    }
    // What only the report style draws needs it.
    if (a.stil != DiagrammStil::Bericht)
        for (const Option& o : optionsTabelle)
            if (o.gruppe == Optionsgruppe::Bericht && p.isSet(o.name))
                return QString("--%1 gilt nur zusammen mit --stil bericht.").arg(o.name);
    return {};
}

} // namespace

// Reads the command line without opening a file or showing anything. The order is: parse, help,
// input file, columns, which options go together, then the values. The first thing wrong is
// returned. stapelLauf relies on these checks and uses the file kind, the model and the picture
// format without testing them again.
Aufruf aufrufLesen(const QStringList& argumente) {
    QCommandLineParser p;
    // Options may follow the file name: in "kurvalo messung.mew --modell 1" the last two words are
    // still an option and its value.
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    for (const Option& o : optionsTabelle) {
        QStringList namen{o.name};
        if (o.kurz) namen.prepend(o.kurz);
        // A non-empty value name is what makes Qt expect a value; an empty one makes a switch. The
        // word itself is not printed, since hilfeText builds the help from the table.
        p.addOption(QCommandLineOption(namen, "", o.wert ? "WERT" : ""));
    }
    // parse() reports failure to the caller, whereas process() would print its own message and end
    // the program.
    if (!p.parse(argumente)) {
        const QStringList unbekannt = p.unknownOptionNames();
        if (!unbekannt.isEmpty())
            return falsch(QString("Unbekannte Option: %1%2")
                              .arg(unbekannt.first().size() == 1 ? "-" : "--", unbekannt.first()));
        // The only other failure: an option that takes a value ends the line.
        return falsch(QString("Nach %1 fehlt der Wert.").arg(argumente.last().section('=', 0, 0)));
    }
    // Comes after the parse but before the other checks: "--help --modell 99" still shows the
    // help, while an unknown option next to --help is an error.
    if (p.isSet("help")) {
        Aufruf a;
        a.art = Aufruf::Art::Hilfe;
        return a;
    }

    Aufruf a;
    const QStringList dateien = p.positionalArguments();
    if (dateien.size() > 1)
        return falsch(QString("Nur eine Datei, bitte: %1").arg(dateien.join(" ")));
    if (!dateien.isEmpty()) {
        a.eingabe = dateien.first();
        // The kind is told by the name before the file is touched. stapelLauf looks it up again
        // and dereferences the result, so an unknown kind must not get past this point.
        if (!eingabeart(a.eingabe.toStdString()))
            return falsch(QString("%1: unbekannte Dateiart; erwartet %2")
                              .arg(a.eingabe,
                                   QString::fromStdString(aufzaehlung(eingabeEndungen(), "oder"))));
    }
    // One of these three options is enough for a run without a window.
    const bool stapel = p.isSet("bild") || p.isSet("modell") || p.isSet("projekt");
    if (p.isSet("spalten")) {
        // Two to four numbers from 1 on, with at most six digits and no leading zero. The
        // conversion therefore cannot overflow, and subtracting 1 cannot go below 0.
        static const QRegularExpression paar(
            "^([1-9][0-9]{0,5}),([1-9][0-9]{0,5})(?:,([1-9][0-9]{0,5})(?:,([1-9][0-9]{0,5}))?)?$");
        const QRegularExpressionMatch m = paar.match(p.value("spalten"));
        if (!m.hasMatch())
            return falsch(QString("--spalten %1: erwartet zwei Spaltennummern X,Y ab 1, etwa 1,3, "
                                  "dahinter wahlweise die Spalten von Δy und Δx.")
                              .arg(p.value("spalten")));
        // From here on columns count from 0: "1,3,4" gives x in 0, y in 2 and Δy in 3, with Δx
        // left unset.
        a.spalten = {m.captured(1).toULongLong() - 1, m.captured(2).toULongLong() - 1};
        // A group that took no part in the match is told apart from a captured one, so a missing
        // uncertainty column stays unset. The pattern allows Δx only after Δy.
        if (m.hasCaptured(3)) a.dySpalte = m.captured(3).toULongLong() - 1;
        if (m.hasCaptured(4)) a.dxSpalte = m.captured(4).toULongLong() - 1;
        if (!stapel)
            return falsch("--spalten gilt nur zusammen mit --modell, --bild oder --projekt.");
    }
    // A project keeps the diagram settings as well. The options with a value
    // are named before the switches.
    for (const bool mitWert : {true, false})
        for (const Option& o : optionsTabelle)
            if (o.gruppe != Optionsgruppe::Lauf && (o.wert != nullptr) == mitWert &&
                p.isSet(o.name) && !p.isSet("bild") && !p.isSet("projekt"))
                return falsch(QString("--%1 gilt nur zusammen mit --bild.").arg(o.name));
    // A call for the window ends here with the kind that a new Aufruf has and the file name, if
    // there is one. What follows concerns the run without a window.
    if (!stapel) return a;

    a.art = Aufruf::Art::Stapel;
    if (a.eingabe.isEmpty()) return falsch("Es fehlt die Datei mit den Messwerten.");
    a.details = p.isSet("details");
    if (a.details && !p.isSet("modell")) return falsch("--details gilt nur zusammen mit --modell.");
    if (p.isSet("band") && !p.isSet("modell"))
        return falsch("--band gilt nur zusammen mit --modell.");
    a.skalieren = p.isSet("skalieren");
    if (a.skalieren && !p.isSet("modell"))
        return falsch("--skalieren gilt nur zusammen mit --modell.");
    if (p.isSet("methode")) {
        if (!p.isSet("modell")) return falsch("--methode gilt nur zusammen mit --modell.");
        const QString methode = p.value("methode");
        // Without --methode this is skipped and `a.methode` keeps its default.
        const std::optional<FitMethode> m = wahlNach(methodenWahlen(), methode.toStdString());
        if (!m)
            return falsch(QString("--methode %1: erwartet %2.")
                              .arg(methode, QString::fromStdString(wahlNamen(methodenWahlen()))));
        a.methode = *m;
    }
    if (p.isSet("modell")) {
        bool ok = false;
        // 0 stands for "no model" in stapelLauf, so what is stored here must be a number that
        // modellAusTag knows. Text that is no number is caught by `ok`.
        a.modell = p.value("modell").toInt(&ok);
        if (!ok || !modellAusTag(a.modell))
            return falsch(QString("--modell %1: erwartet eine Zahl von 1 bis %2.")
                              .arg(p.value("modell"), QString::number(modellTabelle().size())));
    }
    if (p.isSet("bild")) {
        a.bild = p.value("bild");
        // The extension decides the format. It is checked before any work is done, and stapelLauf
        // later dereferences the same lookup.
        if (!bildformatVon(a.bild.toStdString()))
            return falsch(
                QString("--bild %1: unbekanntes Bildformat; erwartet %2")
                    .arg(a.bild, QString::fromStdString(aufzaehlung(bildEndungen(), "oder"))));
    }
    if (p.isSet("projekt")) {
        a.projekt = p.value("projekt");
        // suffix() is what follows the last dot, compared in lower case: "lauf.2.KVP" is accepted,
        // "messung.kvp.txt" is not.
        if (QFileInfo(a.projekt).suffix().toLower() != "kvp")
            return falsch(QString("--projekt %1: erwartet einen Dateinamen mit der Endung .kvp.")
                              .arg(a.projekt));
    }
    // Captions not given stay unset, so that those from a CSV header or a project survive. An
    // empty text counts as given and clears the caption.
    if (p.isSet("x-beschriftung")) a.xBeschriftung = p.value("x-beschriftung").toStdString();
    if (p.isSet("y-beschriftung")) a.yBeschriftung = p.value("y-beschriftung").toStdString();
    for (const auto& [name, text] : {std::pair{"x", a.xBeschriftung}, {"y", a.yBeschriftung}}) {
        // Asked before the control characters, so that such a text gets the message that fits it.
        if (text && hatXmlFremdes(*text))
            return falsch(QString("--%1-beschriftung: ").arg(name) +
                          xmlFremdesText("in einer Beschriftung"));
        if (text && hatSteuerzeichen(*text))
            return falsch(QString("--%1-beschriftung: ein Steuerzeichen (Zeilenumbruch, Tabulator, "
                                  "Escape …) ist in einer Beschriftung nicht erlaubt.")
                              .arg(name));
    }
    for (const auto& [name, ziel] :
         {std::pair{"x-schritt", &a.xSchritt}, {"y-schritt", &a.ySchritt}}) {
        if (!p.isSet(name)) continue;
        *ziel = zahl(p.value(name));
        // The target is an optional: empty after the conversion means that the text was no number.
        if (!*ziel)
            return falsch(QString("--%1 %2: keine Zahl (der Dezimaltrenner ist der Punkt).")
                              .arg(name, p.value(name)));
    }
    // Whether the font exists is checked in stapelLauf, because Qt's font database needs the
    // application object, and that is created after the command line has been read.
    if (p.isSet("schrift")) a.schrift = p.value("schrift").toStdString();
    if (p.isSet("schriftgroesse")) {
        bool ok = false;
        const int punkte = p.value("schriftgroesse").toInt(&ok);
        const DiagrammFeld& feld = diagrammFeld("schrift.punkte");
        if (!ok || !imBereich(feld, punkte))
            return falsch(QString("--schriftgroesse %1: erwartet Punkte von %2 bis %3.")
                              .arg(p.value("schriftgroesse"))
                              .arg(ganzText(feld.min))
                              .arg(ganzText(feld.max)));
        a.schriftGroesse = punkte;
    }
    for (const auto& [name, ziel] :
         {std::pair{"farbe-punkte", &a.farbePunkte}, {"farbe-kurve", &a.farbeKurve}}) {
        if (!p.isSet(name)) continue;
        *ziel = farbe(p.value(name));
        if (!*ziel)
            return falsch(QString("--%1 %2: erwartet eine Farbe RRGGBB in Hexadezimalziffern, "
                                  "etwa 008000.")
                              .arg(name, p.value(name)));
    }
    // The half-filled `a` is dropped when an option of the report style is wrong.
    if (const QString fehler = stilLesen(p, a); !fehler.isEmpty()) return falsch(fehler);
    return a;
}

// A view of the table above, which is static, so it stays valid for the whole run of the program.
std::span<const Option> optionen() {
    return optionsTabelle;
}

// arg() applies to the first literal alone, before the option lists are appended, so percent signs
// in their texts, as in "95-%", are left as they are. The exit codes named near the end must agree
// with what stapelLauf returns.
QString hilfeText() {
    return QString("Aufruf:\n"
                   "  kurvalo [DATEI]\n"
                   "  kurvalo [--modell N] [--bild BILD [DIAGRAMMOPTIONEN]] DATEI\n"
                   "  kurvalo [--modell N] [--bild BILD] --projekt AUS [DIAGRAMMOPTIONEN] DATEI\n"
                   "\n"
                   "%1\n"
                   "\n"
                   "Mit --modell, --bild oder --projekt arbeitet kurvalo ohne Fenster und ohne\n"
                   "Bildschirm: DATEI laden, importieren oder öffnen und die Werte übernehmen;\n"
                   "mit --modell N das Modell N rechnen und Gleichung und Bericht auf die\n"
                   "Standardausgabe schreiben; mit --bild die Werte darstellen, mit einer\n"
                   "Regression samt Ausgleichskurve, und das Bild schreiben. Ein Projekt (.kvp)\n"
                   "bringt seine Einstellungen und seine Regression mit, deren Bericht\n"
                   "geschrieben wird; angegebene Optionen gelten statt dessen. Mit --projekt\n"
                   "wird danach alles als Projekt gespeichert. Meldungen stehen auf der\n"
                   "Standardfehlerausgabe.\n"
                   "\n"
                   "Optionen:\n")
               .arg(eingabeHilfe()) +
           optionenHilfe(Optionsgruppe::Lauf) +
           "\n"
           "Diagrammoptionen (nur mit --bild oder --projekt; Vorgaben wie im Dialog\n"
           "\"Diagramm\", bei einem Projekt dessen Einstellungen):\n" +
           optionenHilfe(Optionsgruppe::Diagramm) +
           "\n"
           "Nur mit --stil bericht:\n" +
           optionenHilfe(Optionsgruppe::Bericht) +
           "\n"
           "Rückgabewert: 0 wenn alles geschrieben ist; 1 bei einem Fehler in den Daten,\n"
           "in der Rechnung oder beim Schreiben; 2 bei falschem Aufruf.\n"
           "\n"
           "Beispiel:\n"
           "  kurvalo --modell 1 --bild messung.png messung.mew\n"
           "  kurvalo --modell 1 --bild bericht.pdf --stil bericht --gitter --legende\n"
           "          --dpi 300 messung.mew\n"
           "  kurvalo --modell 3 --projekt messung.kvp messung.csv\n"
           "  kurvalo --bild messung.pdf messung.kvp\n";
}

// Does without a window what a user would do with it: start a session, read the file, fit, draw,
// save. It needs a QGuiApplication for fonts and pictures. Reports go to `aus`, messages through
// `r` to `fehler`. It returns 0 on success, 1 for a failure in data, calculation or writing, and 2
// for a font that is not installed, which counts as a wrong call.
int stapelLauf(const Aufruf& a, QTextStream& aus, QTextStream& fehler) {
    Arbeitszustand z;
    ZeilenRueckfragen r(fehler);
    r.spalten = a.spalten;
    // ZeilenRueckfragen has no optional for these two columns: a missing one is passed on as
    // keineSpalte.
    r.dySpalte = a.dySpalte.value_or(keineSpalte);
    r.dxSpalte = a.dxSpalte.value_or(keineSpalte);
    // Without a settings file: a run leaves the folders the window remembers alone.
    Sitzung s(z, r);
    QFont fensterSchrift = QGuiApplication::font();
    fensterSchrift.setPointSize(8);
    // QFontInfo names the family that is really used, which can differ from the one the font
    // object asks for.
    s.start(SchriftInfo{QFontInfo(fensterSchrift).family().toStdString(), 8});

    // A reference into the working state: what einstellen writes through it goes straight into the
    // session's settings, also after the import has changed them.
    DiagrammEinstellungen& d = z.Diagramm;
    if (a.schrift) {
        // Checked before the file is read. Qt would otherwise quietly draw with a substitute font.
        // Upper and lower case do not matter.
        if (!QFontDatabase::families().contains(QString::fromStdString(*a.schrift),
                                                Qt::CaseInsensitive)) {
            fehler << "Die Schrift " << QString::fromStdString(*a.schrift)
                   << " ist nicht installiert." << Qt::endl;
            return 2;
        }
    }
    // What the command line gives wins over what the file brings (the
    // captions of a CSV header): set again after the import.
    const auto einstellen = [&] {
        if (a.schrift) d.Schrift.name = *a.schrift;
        if (a.schriftGroesse) d.Schrift.punkte = *a.schriftGroesse;
        if (a.xBeschriftung) d.XBeschriftung = *a.xBeschriftung;
        if (a.yBeschriftung) d.YBeschriftung = *a.yBeschriftung;
        // One step is enough to end the automatic choice for both axes: --x-schritt 0.5 alone
        // gives 0.5 for x and 1 for y.
        if (a.xSchritt || a.ySchritt) {
            d.SkalAutomatisch = false;
            d.XSkal = a.xSchritt.value_or(1);
            d.YSkal = a.ySchritt.value_or(1);
        }
        if (a.farbePunkte) d.FarbeDP = *a.farbePunkte;
        if (a.farbeKurve) d.FarbeK = *a.farbeKurve;
        if (a.stil) d.Stil = *a.stil;
        if (a.xBereich) d.XBereich = *a.xBereich;
        if (a.yBereich) d.YBereich = *a.yBereich;
        // "Or" instead of assignment: a switch can turn a setting on, but leaving it out does not
        // turn off what a project brought.
        d.NullpunktEinschliessen |= a.nullpunkt;
        d.Dezimalkomma |= a.dezimalkomma;
        d.Gitter |= a.gitter;
        d.Legende |= a.legende;
        d.Band |= a.band;
        if (a.titel) d.Titel = *a.titel;
        if (a.symbol) d.Symbol = *a.symbol;
        if (a.groesse) std::tie(d.Breite, d.Hoehe) = *a.groesse;
        if (a.dpi) {
            // A resolution alone keeps the picture's physical size.
            if (!a.groesse) {
                // Must run before d.Dpi is overwritten below, because the old resolution is the
                // basis of the conversion. When einstellen runs again on unchanged settings, old
                // and new resolution are equal and the size stays.
                const Seiten seiten = seitenBeiDpi({d.Breite, d.Hoehe}, d.Dpi, *a.dpi);
                d.Breite = seiten.breite;
                d.Hoehe = seiten.hoehe;
            }
            d.Dpi = *a.dpi;
        }
    };
    // The first of two calls: the import already works with the options in place. The second one,
    // after the import, puts back what the file has overwritten.
    einstellen();

    // A FIFO or device is refused before it is opened: it would block or never end.
    if (const int grund = keinDateiGrund(a.eingabe.toStdString())) {
        r.meldung(Rueckfragen::Symbol::Stopp, "Kurvalo",
                  QString("Die Datei %1 kann nicht gelesen werden (%2).")
                      .arg(a.eingabe, QString::fromStdString(fehlerGrund(grund))));
        return 1;
    }
    if (!QFileInfo(a.eingabe).isFile()) {
        r.meldung(Rueckfragen::Symbol::Stopp, "Kurvalo",
                  QString("Die Datei %1 gibt es nicht.").arg(a.eingabe));
        return 1;
    }
    // A lost report does not stop the run: the picture and the project are still written, and the
    // failure shows in the exit status.
    bool ausgabeFehler = false;
    try {
        r.datei = a.eingabe;
        // `befehl` is a pointer to the Sitzung method that the window's menu uses for this kind of
        // file. It asks for a file name and gets the one set just above. aufrufLesen has made sure
        // that the kind is known.
        const Uebernahme u = (s.*eingabeart(a.eingabe.toStdString())->befehl)();
        // A command can report a failure through `r` without throwing, so the flag is checked as
        // well.
        if (r.gemeldet) return 1;
        if (u.uebergang != Uebergang::Bereit) {
            // The file was read but holds no pair to work on.
            if (!r.geschrieben)
                r.meldung(Rueckfragen::Symbol::Stopp, "Kurvalo",
                          QString("Die Datei %1 enthält keine Wertepaare; ohne Werte gibt es %2.")
                              .arg(a.eingabe, !a.bild.isEmpty() ? "kein Bild"
                                              : a.modell        ? "keine Regression"
                                                                : "kein Projekt"));
            return 1;
        }
        // Before the fit and the drawing, so that both the picture and a saved project get the
        // settings of the command line.
        einstellen();
        // An opened project brings its fit along.
        if (!a.modell && s.fitTexte) {
            aus << bericht(*s.fitTexte);
            ausgabeFehler = !ausgabeGeschrieben(aus, r);
        }
        if (a.modell) {
            const ModellEintrag& m = modellEintrag(*modellAusTag(a.modell));
            // The values may rule a model out, so this is asked before calculating. `u.freigabe`
            // is dereferenced without a test and relies on the state Bereit, checked above.
            if (!modellErlaubt(m.modell, *u.freigabe)) {
                r.meldung(Rueckfragen::Symbol::Warnung, "Regression", modellVerlangt(m));
                return 1;
            }
            // Both must be set before rechnen, which takes no argument for them.
            s.fitMethode = a.methode;
            s.unsicherheitenSkalieren = a.skalieren;
            aus << bericht(s.rechnen(a.modell));
            // Must follow rechnen, since the details belong to the fit it has just made.
            if (a.details) aus << "\n" << QString::fromStdString(fitDetailsText(s.Details()));
            ausgabeFehler = !ausgabeGeschrieben(aus, r);
        }
        if (!a.bild.isEmpty()) {
            const Sitzung::Bildgroesse g = s.DiagrammGroesse();
            Diagrammbild bild(QSize(g.breite, g.hoehe));
            // A raster that could not be allocated is null and throws nothing. It has to be caught
            // here, before anything is painted on it.
            if (bild.raster.isNull()) {
                r.meldung(Rueckfragen::Symbol::Stopp, "Kurvalo",
                          QString("Ein Bild von %1 × %2 Pixeln passt nicht in den Speicher.")
                              .arg(g.breite)
                              .arg(g.hoehe));
                return 1;
            }
            bild.dpi = d.Dpi;
            // A project brings its fit without --modell.
            const bool mitKurve = s.fitTexte.has_value();
            bild.malen(s.DiagrammZeichnen(g.breite, g.hoehe, mitKurve, textMessen));
            s.bildInhalt = {true, mitKurve, s.fitStand()};
            // The name of the input was used up by the import; the save dialog needs its own.
            r.datei = a.bild;
            bildSpeichern(s, bildformatVon(a.bild.toStdString())->format, bild);
        }
        // Saved last, so that the project holds the settings and the fit of this run.
        if (!a.projekt.isEmpty()) {
            r.datei = a.projekt;
            s.projektSpeichernUnter();
        }
    } catch (const Abbruch&) {
        // A command asked for a file name a second time. Abbruch is not derived from
        // std::exception and carries no text, so it needs this handler of its own.
        return 1;
    } catch (const std::bad_alloc&) {
        // Has to stand before the handler for std::exception, its base class, which would
        // otherwise catch it. The message is built from the name and size of the input file.
        r.meldung(Rueckfragen::Symbol::Stopp, "Kurvalo",
                  QString::fromStdString(
                      speicherMangel(a.eingabe.toStdString(), QFileInfo(a.eingabe).size())));
        return 1;
    } catch (const std::exception& e) {
        // The remaining errors, among them the Datenfehler thrown for a bad --spalten, are shown
        // through `r` like other messages.
        fehlerBerichtZeigen(r, e);
        return 1;
    }
    // `gemeldet` is looked at once more because saving the picture or the project can report a
    // failure without throwing.
    return r.gemeldet || ausgabeFehler ? 1 : 0;
}

// The order matters: the platform and the message handler are set before the application object
// exists, and that object exists before stapelLauf asks for fonts. It is destroyed after the run
// is over.
int stapelStarten(int argc, char** argv, const Aufruf& aufruf) {
    // Qt chooses its platform when QGuiApplication is constructed, so this must come first. It
    // replaces a value from the environment, and no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the program's own messages reach standard error, not the
    // toolkit's notes about the platform.
    qInstallMessageHandler([](QtMsgType art, const QMessageLogContext&, const QString& text) {
        // A fatal message is still printed and ends the process; the others are dropped.
        if (art == QtFatalMsg) {
            QTextStream(stderr) << text << Qt::endl;
            std::abort();
        }
    });
    QGuiApplication app(argc, argv);
    QTextStream aus(stdout), fehler(stderr);
    const int status = stapelLauf(aufruf, aus, fehler);
    // Pushes out what the C library may still hold back, which can fail as late as this. The
    // message and status 1 are for a run that was a success until now; otherwise the earlier
    // status stands.
    if (std::fflush(stdout) != 0 && status == 0) {
        fehler << "Kurvalo: Die Ausgabe konnte nicht geschrieben werden." << Qt::endl;
        return 1;
    }
    return status;
}
