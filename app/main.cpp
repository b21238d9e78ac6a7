#include "app/hauptfenster.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kurvalo");
    QApplication::setDesktopFileName("kurvalo");

    Arbeitszustand zustand;
    QtRueckfragen rueckfragen;
    TForm1 Form1(zustand, rueckfragen);
    rueckfragen.setzeEltern(&Form1);
    Form1.show();
    return app.exec();
}
