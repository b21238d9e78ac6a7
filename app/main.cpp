#include "app/programm.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kurvalo");
    QApplication::setDesktopFileName("kurvalo");

    Arbeitszustand zustand;
    QtRueckfragen rueckfragen;
    Programm programm(zustand, rueckfragen);
    rueckfragen.setzeEltern(&programm.Form1);
    programm.Form1.show();
    return app.exec();
}
