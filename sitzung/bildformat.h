// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture formats the diagram is written in, one row each: the
// extensions, the save dialog, the main window's menu text and, for the
// formats the core encodes from pixels, the core's writer. The writers of the
// other formats, and the clipboard's forms, are the picture library's
// (bild/bildformate.h).

#include <cstdint>
#include <string>
#include <vector>

enum class Bildformat { Jpeg, Bmp, Png, Svg, Pdf };

struct BildformatEintrag {
    Bildformat format;
    // Lower case, without the point; the first is the dialog's default and
    // the one the command line names.
    std::vector<std::string> endungen;
    // The save dialog: its filter, title and the settings key of its folder.
    const char* filter;
    const char* titel;
    const char* ordner;
    // The text of the main window's menu item that exports the picture.
    const char* menueText;
    // Writes the picture from packed 24-bit RGB rows; nullptr where the
    // file's bytes come whole.
    void (*rasterSchreiber)(const std::string& pfad, const std::uint8_t* rgb, int breite,
                            int hoehe);
};

// In the order the command line lists them.
const std::vector<BildformatEintrag>& bildformate();
const BildformatEintrag& bildformatEintrag(Bildformat format);
// The format of `pfad` by its extension (any case), or nothing.
const BildformatEintrag* bildformatVon(const std::string& pfad);
