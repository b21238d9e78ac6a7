/*
 * Prepares the heap before Qt allocates, then builds application, working state, dialogs and
 * windows in that order and runs the event loop.
 */
#include "app/programm.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[]) {
    programmStartEinrichten();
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
    // Set afterwards, because the window needs rueckfragen for its own construction.
    rueckfragen.setzeEltern(&programm.Form1);
    programm.Form1.show();
    return app.exec();
}
