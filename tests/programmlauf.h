// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built program (KURVALO_PROGRAMM) run as a command, for the tests of
// what it prints and exits with.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

struct Lauf {
    int status = -1;
    QString aus, fehler;
};

// The built program, with neither an X server nor a Wayland display nor a
// platform named in the environment.
// `vorher` runs in the child before the program starts (limits, signals);
// `ausgabe` is a file for standard output.
inline Lauf kurvalo(const QStringList& argumente, const QString& ordner,
                    const std::function<void()>& vorher = {}, const QString& ausgabe = {}) {
    QProcess p;
    if (vorher) p.setChildProcessModifier(vorher);
    if (!ausgabe.isEmpty()) p.setStandardOutputFile(ausgabe);
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        umgebung.remove(name);
    p.setProcessEnvironment(umgebung);
    p.setWorkingDirectory(ordner);
    p.start(KURVALO_PROGRAMM, argumente);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
