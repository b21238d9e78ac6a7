#include "skriptrueckfragen.h"

void SkriptRueckfragen::meldung(Symbol symbol, const QString& titel, const QString& text) {
    meldungen.push_back({symbol, titel, text});
}

bool SkriptRueckfragen::frageJaNein(const QString& titel, const QString& text) {
    fragen << titel + "|" + text;
    if (antworten.empty()) {
        unerwartet << "Frage: " + text;
        return false;
    }
    const bool a = antworten.front();
    antworten.pop_front();
    return a;
}

void SkriptRueckfragen::zeigeModal(QDialog& dialog) {
    if (dialogSkripte.empty()) {
        unerwartet << "Dialog: " + dialog.windowTitle();
        return;
    }
    auto skript = std::move(dialogSkripte.front());
    dialogSkripte.pop_front();
    dialog.show();
    skript(dialog);
    if (dialog.isVisible()) dialog.close();
}

std::optional<QString> SkriptRueckfragen::dateiWaehlen(DateiDialogZustand& zustand, bool) {
    dateiDialoge.push_back(zustand);
    if (dateien.empty()) {
        unerwartet << "Dateidialog: " + zustand.titel;
        return {};
    }
    auto a = dateien.front();
    dateien.pop_front();
    if (a) zustand.dateiname = *a;
    return a;
}

std::optional<QFont> SkriptRueckfragen::schriftWaehlen(const QFont&) {
    if (schriften.empty()) {
        unerwartet << "Schriftdialog";
        return {};
    }
    auto a = schriften.front();
    schriften.pop_front();
    return a;
}

std::optional<QColor> SkriptRueckfragen::farbeWaehlen(const QColor& start) {
    farbStarts.push_back(start);
    if (farben.empty()) {
        unerwartet << "Farbdialog";
        return {};
    }
    auto a = farben.front();
    farben.pop_front();
    return a;
}

bool SkriptRueckfragen::druckerWaehlen(QPrinter& drucker) {
    if (druckDialoge.empty()) {
        unerwartet << "Druckdialog";
        return false;
    }
    auto skript = std::move(druckDialoge.front());
    druckDialoge.pop_front();
    return skript(drucker);
}
