// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing the picture as a JPEG or BMP file. The raster comes as 24-bit RGB,
// rows from the top, 3 bytes a pixel, no padding. Each file is written under
// a temporary name beside the target and renamed into place when complete.

#include <cstdint>
#include <string>

// Baseline JPEG with libjpeg's default parameters and quality 100. Throws
// Fehler "Datei %s kann nicht erstellt werden" or "JPEG-Fehler #%d".
void jpegSpeichern(const std::string& pfad, const std::uint8_t* rgb, int breite, int hoehe);

// The bytes of a 24-bit BMP file of the raster.
std::string bmpBytes(const std::uint8_t* rgb, int breite, int hoehe);
void bmpSpeichern(const std::string& pfad, const std::uint8_t* rgb, int breite, int hoehe);
