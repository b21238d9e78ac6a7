// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/hauptfenster/fensterrueckfragen.h"

#include "fenster/dateien/spaltendialog.h"
#include "kern/basis/fortschritt.h"
#include "kern/dateien/dateinamen.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

void QtRueckfragen::meldung(Symbol symbol, const QString& titel, const QString& text) {
    const Fortschrittspause pause;
    QMessageBox box(m_eltern);
    box.setIcon(symbol == Symbol::Stopp     ? QMessageBox::Critical
                : symbol == Symbol::Warnung ? QMessageBox::Warning
                : symbol == Symbol::Hinweis ? QMessageBox::Information
                                            : QMessageBox::NoIcon);
    box.setWindowTitle(titel);
    // The program's texts break lines with CR LF.
    box.setText(QString(text).replace("\r\n", "\n"));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtRueckfragen::frageJaNein(const QString& titel, const QString& text) {
    const Fortschrittspause pause;
    QMessageBox box(QMessageBox::Warning, titel, text, QMessageBox::Yes | QMessageBox::No,
                    m_eltern);
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText("Ja");
    box.button(QMessageBox::No)->setText("Nein");
    return box.exec() == QMessageBox::Yes;
}

Rueckfragen::Antwort QtRueckfragen::frageJaNeinAbbrechen(const QString& titel,
                                                         const QString& text) {
    const Fortschrittspause pause;
    QMessageBox box(QMessageBox::Warning, titel, text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_eltern);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    // With mnemonics: Alt+N answers without looking for the button.
    box.button(QMessageBox::Yes)->setText("&Ja");
    box.button(QMessageBox::No)->setText("&Nein");
    box.button(QMessageBox::Cancel)->setText("&Abbrechen");
    const int a = box.exec();
    return a == QMessageBox::Yes  ? Antwort::Ja
           : a == QMessageBox::No ? Antwort::Nein
                                  : Antwort::Abbrechen;
}

void QtRueckfragen::zeigeModal(QDialog& dialog) {
    const Fortschrittspause pause;
    dialog.exec();
}

std::optional<QString> QtRueckfragen::dateiWaehlen(DateiDialogZustand& z, bool speichern) {
    const Fortschrittspause pause;
    if (naechsteDatei) {
        z.dateiname = *naechsteDatei;
        naechsteDatei.reset();
        return z.dateiname;
    }
    QFileDialog dialog(m_eltern, z.titel);
    dialog.setAcceptMode(speichern ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The name comes back as typed, existing or not, also when opening: the
    // command adds the default extension and deals with a missing file
    // itself. Qt's own dialog does that on every desktop, where a native
    // one hands back existing files only, or names in existing folders.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // A name typed without extension gets the command's own, before the
    // dialog asks whether an existing file of that name is to be replaced:
    // the question is about the file the command will write.
    if (speichern) dialog.setDefaultSuffix(z.standardEndung);
    // "Text (*.ext)|*.EXT|…": each pair a filter; patterns ("*.a;*.b")
    // match without regard to case.
    const QStringList teile = z.filter.split('|');
    QStringList filter;
    for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
        QString anzeige = teile[i];
        if (anzeige.endsWith(')') && anzeige.mid(anzeige.lastIndexOf('(')).contains('*'))
            anzeige = anzeige.left(anzeige.lastIndexOf('('));
        QStringList muster;
        for (const QString& m : teile[i + 1].split(';')) muster << m.toLower() << m.toUpper();
        filter << anzeige.trimmed() + " (" + muster.join(' ') + ")";
    }
    dialog.setNameFilters(filter);
    if (z.filterNummer >= 0 && z.filterNummer < filter.size())
        dialog.selectNameFilter(filter[z.filterNummer]);
    // The command's remembered folder wins; the name chosen last is offered in it.
    if (!z.anfangsordner.isEmpty()) {
        dialog.setDirectory(z.anfangsordner);
        if (!z.dateiname.isEmpty()) dialog.selectFile(QFileInfo(z.dateiname).fileName());
    } else if (!z.dateiname.isEmpty()) {
        dialog.selectFile(z.dateiname);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    z.dateiname = dialog.selectedFiles().first();
    z.filterNummer = std::max<qsizetype>(0, filter.indexOf(dialog.selectedNameFilter()));
    return z.dateiname;
}

std::optional<QFont> QtRueckfragen::schriftWaehlen(const QFont& start) {
    const Fortschrittspause pause;
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, start, m_eltern);
    if (!ok) return {};
    return f;
}

std::optional<QColor> QtRueckfragen::farbeWaehlen(const QColor& start) {
    const Fortschrittspause pause;
    const QColor c = QColorDialog::getColor(start, m_eltern);
    if (!c.isValid()) return {};
    return c;
}

bool QtRueckfragen::spaltenWaehlen(const TextDatei& datei, size_t& x, size_t& y) {
    size_t dy = keineSpalte, dx = keineSpalte;
    return spaltenMitUnsicherheiten(datei, x, y, dy, dx);
}

bool QtRueckfragen::spaltenMitUnsicherheiten(const TextDatei& datei, size_t& x, size_t& y,
                                             size_t& dy, size_t& dx) {
    const Fortschrittspause pause;
    SpaltenDialog dialog(datei, x, y, m_eltern);
    if (dialog.exec() != QDialog::Accepted) return false;
    x = dialog.xSpalte();
    y = dialog.ySpalte();
    dy = dialog.dySpalte();
    dx = dialog.dxSpalte();
    return true;
}

bool QtRueckfragen::druckerWaehlen(QPrinter& drucker) {
    const Fortschrittspause pause;
    QPrintDialog dialog(&drucker, m_eltern);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Printed into a file, the dialog takes the name as typed and has asked
    // about that name only: without an extension it gets ".pdf", and a file
    // of that name is replaced only when the user says so.
    const QString getippt = drucker.outputFileName();
    if (drucker.outputFormat() != QPrinter::PdfFormat || getippt.isEmpty()) return true;
    const QString name = QString::fromStdString(mitEndung(getippt.toStdString(), "pdf"));
    if (name == getippt) return true;
    if (QFileInfo::exists(name) &&
        !frageJaNein(dialog.windowTitle(), QFileInfo(name).fileName() +
                                               " existiert bereits.\nSoll die Datei ersetzt "
                                               "werden?"))
        return false;
    drucker.setOutputFileName(name);
    return true;
}
