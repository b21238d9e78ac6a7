// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenster/hauptfenster/programm.h"
#include "kommandozeile/kommandozeile.h"
#include "sitzung/eingabearten.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

int main(int argc, char* argv[]) {
    programmStartEinrichten();
    QStringList argumente;
    for (int i = 0; i < argc; ++i) argumente << QString::fromLocal8Bit(argv[i]);
    const Aufruf aufruf = aufrufLesen(argumente);
    switch (aufruf.art) {
    case Aufruf::Art::Hilfe:
        QTextStream(stdout) << hilfeText();
        return 0;
    case Aufruf::Art::Falsch:
        QTextStream(stderr) << "kurvalo: " << aufruf.fehler << "\n"
                            << "Aufruf: kurvalo --help zeigt, was möglich ist." << Qt::endl;
        return 2;
    case Aufruf::Art::Stapel:
        return stapelStarten(argc, argv, aufruf);
    case Aufruf::Art::Fenster:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("Kurvalo");
    QApplication::setDesktopFileName("de.kurvalo.Kurvalo");
    // The program speaks German, the toolkit's own dialogs and buttons too.
    QTranslator qtTexte;
    if (qtTexte.load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexte);

    Arbeitszustand zustand;
    QtRueckfragen rueckfragen;
    Programm programm(zustand, rueckfragen);
    programm.hauptfenster.einstellungenLesen();
    rueckfragen.setzeEltern(&programm.hauptfenster);
    programm.hauptfenster.show();
    // A file named on the command line is opened by its menu command once
    // the window shows, with the command's messages and take-over.
    if (eingabeart(aufruf.eingabe.toStdString())) {
        rueckfragen.naechsteDatei = QFileInfo(aufruf.eingabe).absoluteFilePath();
        QTimer::singleShot(0, &programm.hauptfenster, [&programm, datei = aufruf.eingabe] {
            programm.hauptfenster.dateiOeffnen(datei);
        });
    }
    return app.exec();
}
