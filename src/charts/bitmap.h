#pragma once
// A picture in memory and the Windows bitmap file format the chart pictures are kept in.

#include <cstdint>
#include <string>
#include <vector>

#include "charts/colour.h"

namespace olva {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // rows from the top, width * height
    // Pixels of this colour are left out when the picture is drawn; a loaded file takes the
    // colour of its bottom-left pixel.
    Rgb background{255, 255, 255};

    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void Set(int x, int y, Rgb c) { pixels[static_cast<std::size_t>(y) * width + x] = c; }
};

Bitmap MakeBitmap(int width, int height, Rgb fill);

struct BitmapReadResult {
    bool ok = false;
    Bitmap bitmap;
    std::string error;  // the reader's error, shown to the user, when !ok
};

// Reads an uncompressed 24- or 32-bit or an 8-bit palette bitmap, whatever the file's
// extension. Every header field is checked before use.
BitmapReadResult ReadBitmapBytes(const std::vector<std::uint8_t>& bytes);
BitmapReadResult ReadBitmapFile(const std::string& path);

// 24-bit bottom-up bitmap.
std::vector<std::uint8_t> EncodeBitmap(const Bitmap& bitmap);
bool WriteBitmapFile(const std::string& path, const Bitmap& bitmap, std::string* error);

}  // namespace olva
