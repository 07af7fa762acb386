#pragma once

#include "platform/raster/TColor.h"
#include "platform/widgets/TBitmap.h"
#include "platform/widgets/TCanvas.h"

#include <string>

// A bitmap as text, one character per pixel and one line per row: '.' black, 'R' red, 'B' blue,
// 'W' white, '?' anything else; so that a pixel test can show the picture it expects.
inline std::string Pixel_Picture(TBitmap& bitmap) {
    std::string out;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor c = bitmap.Canvas()->Pixels(x, y);
            out += c == clBlack   ? '.'
                   : c == clRed   ? 'R'
                   : c == clBlue  ? 'B'
                   : c == clWhite ? 'W'
                                  : '?';
        }
        out += '\n';
    }
    return out;
}
