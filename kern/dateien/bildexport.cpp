// SPDX-License-Identifier: GPL-3.0-or-later
#include "kern/dateien/bildexport.h"

#include "kern/basis/fehler.h"
#include "kern/dateien/dateien.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {

// Encodes a raster as JPEG through libjpeg or as a hand-built BMP, and puts either in place
// through the helpers for temporary files. libjpeg's fatal error handler must not return, so it
// jumps back into the compressing function, which hands the error on as a return code; only the
// caller, outside the jump's reach, throws. Both save functions turn a SchrittFehler into a
// Dateifehler that names the path.
struct Fehlerziel {
    jpeg_error_mgr mgr;
    std::jmp_buf sprung;
};

void jpegAbbruch(j_common_ptr info) {
    // The cast relies on `mgr` being the first member: the address libjpeg keeps in `err` is then
    // also that of the Fehlerziel.
    std::longjmp(reinterpret_cast<Fehlerziel*>(info->err)->sprung, 1);
}

// Compresses into `datei`; returns 0 or libjpeg's message code. Holds no
// C++ objects, so that the jump back from an error skips no destructor.
int komprimiere(std::FILE* datei, const std::uint8_t* rgb, int breite, int hoehe) {
    jpeg_compress_struct info;
    Fehlerziel fehler;
    info.err = jpeg_std_error(&fehler.mgr);
    fehler.mgr.error_exit = jpegAbbruch;
    // Set before jpeg_create_compress, since that call can already end in the error handler.
    if (setjmp(fehler.sprung)) {
        const int code = fehler.mgr.msg_code;
        jpeg_destroy_compress(&info);
        // Never 0 here, as the caller takes 0 for success.
        return code ? code : -1;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, datei);
    info.image_width = static_cast<JDIMENSION>(breite);
    info.image_height = static_cast<JDIMENSION>(hoehe);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines advances next_scanline, which ends the loop. Widening to size_t
        // first keeps the offset of a large picture from overflowing int.
        JSAMPROW zeile =
            const_cast<JSAMPROW>(rgb + static_cast<size_t>(info.next_scanline) * breite * 3);
        jpeg_write_scanlines(&info, &zeile, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

void le(std::string& b, std::uint32_t v, int bytes) {
    // Lowest byte first, as BMP wants it: 54 in 4 bytes becomes 36 00 00 00 in hex.
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
}

} // namespace

void jpegSpeichern(const std::string& pfad, const std::uint8_t* rgb, int breite, int hoehe) {
    try {
        TempDatei t(pfad);
        errno = 0;
        if (const int code = komprimiere(t.datei(), rgb, breite, hoehe)) {
            // A file that could not be written is said as such, not as a code.
            if (std::ferror(t.datei()))
                throw SchrittFehler{SchrittFehler::Schritt::Schreiben, errno};
            throw Dateifehler("JPEG-Fehler #" + std::to_string(code));
        }
        // The content must be flushed to disk before the rename makes it visible under the target
        // name.
        t.abschliessen();
        t.ersetze();
    } catch (const SchrittFehler& f) {
        throw dateifehlerAus(pfad, f, Grund::NichtBeimErstellen);
    }
}

std::string bmpBytes(const std::uint8_t* rgb, int breite, int hoehe) {
    // BMP rows fill up to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives
    // 16.
    const std::uint32_t zeile = (static_cast<std::uint32_t>(breite) * 3 + 3) & ~3u;
    const std::uint32_t daten = zeile * static_cast<std::uint32_t>(hoehe);
    std::string b;
    b.reserve(54 + daten);
    b += "BM";
    le(b, 54 + daten, 4);
    le(b, 0, 4);
    le(b, 54, 4);
    le(b, 40, 4); // BITMAPINFOHEADER
    le(b, static_cast<std::uint32_t>(breite), 4);
    le(b, static_cast<std::uint32_t>(hoehe), 4); // positive: rows from the bottom
    le(b, 1, 2);
    le(b, 24, 2);
    le(b, 0, 4); // no compression
    le(b, daten, 4);
    le(b, 3780, 4); // 96 dpi
    le(b, 3780, 4);
    le(b, 0, 4);
    le(b, 0, 4);
    for (int y = hoehe - 1; y >= 0; --y) {
        const std::uint8_t* p = rgb + static_cast<size_t>(y) * breite * 3;
        for (int x = 0; x < breite; ++x, p += 3) {
            // BMP stores a pixel as blue, green, red.
            b.push_back(static_cast<char>(p[2]));
            b.push_back(static_cast<char>(p[1]));
            b.push_back(static_cast<char>(p[0]));
        }
        b.append(zeile - static_cast<std::uint32_t>(breite) * 3, '\0');
    }
    return b;
}

void bmpSpeichern(const std::string& pfad, const std::uint8_t* rgb, int breite, int hoehe) {
    try {
        dateiErsetzen(pfad, bmpBytes(rgb, breite, hoehe));
    } catch (const SchrittFehler& f) {
        throw dateifehlerAus(pfad, f, Grund::NichtBeimErstellen);
    }
}
