// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Compares a picture drawn as vectors (rendered, with smoothed edges) with
// the raster picture: where either has ink, the other has ink of the same
// kind (black, the points' green, the curve's blue) within a pixel or two.
// Glyphs are compared as ink like everything else: a text in the wrong
// place or size shows; the finer shape of a glyph does not.

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QtTest>

namespace bildvergleich {

enum class Tinte { Keine, Schwarz, Gruen, Blau, Andere };

inline Tinte tinte(QRgb p) {
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    if (std::min({r, g, b}) > 150) return Tinte::Keine; // white, or a faint edge
    if (std::max({r, g, b}) - std::min({r, g, b}) < 60) return Tinte::Schwarz;
    if (b > r + 60 && b > g + 60) return Tinte::Blau;
    if (g > r + 40 && g > b + 40) return Tinte::Gruen;
    return Tinte::Andere;
}

// The pixels of `a` with ink that `b` lacks within `abstand` pixels, as
// "(x, y)" texts; at most `hoechstens` of them.
inline QStringList ohneGegenstueck(const QImage& a, const QImage& b, int abstand,
                                   int hoechstens = 20) {
    QStringList fehlt;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Tinte t = tinte(a.pixel(x, y));
            if (t == Tinte::Keine) continue;
            bool gefunden = false;
            for (int v = std::max(0, y - abstand); !gefunden && v <= y + abstand && v < b.height();
                 ++v)
                for (int u = std::max(0, x - abstand); u <= x + abstand && u < b.width(); ++u)
                    if (tinte(b.pixel(u, v)) == t) {
                        gefunden = true;
                        break;
                    }
            if (!gefunden && fehlt.size() < hoechstens) fehlt << QString("(%1, %2)").arg(x).arg(y);
        }
    }
    return fehlt;
}

// Fails the test unless both pictures have the same size and agree on ink.
inline void gleicheTinte(const QImage& raster, const QImage& vektor, int abstand = 1) {
    QCOMPARE(vektor.size(), raster.size());
    QCOMPARE(ohneGegenstueck(raster, vektor, abstand).join(" "), QString());
    QCOMPARE(ohneGegenstueck(vektor, raster, abstand).join(" "), QString());
}

// Runs a tool of poppler-utils and returns its standard output; fails the
// test when it is missing or fails.
inline QByteArray poppler(const QString& programm, const QStringList& argumente) {
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("%s %s ging nicht (%s); scripts/einrichten.sh installiert poppler-utils",
               qPrintable(programm), qPrintable(argumente.join(' ')),
               qPrintable(p.errorString() + " " + p.readAllStandardError()));
    return p.readAllStandardOutput();
}

// The first page of a PDF file rendered at `dpi`.
inline QImage pdfSeite(const QString& pdf, int dpi, const QString& ziel) {
    poppler("pdftoppm", {"-png", "-singlefile", "-r", QString::number(dpi), pdf, ziel});
    return QImage(ziel + ".png").convertToFormat(QImage::Format_RGB32);
}

} // namespace bildvergleich
