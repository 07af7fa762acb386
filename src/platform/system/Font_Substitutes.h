#pragma once

#include <QFont>
#include <string>

// Stored forms name the fonts of the desktop they were designed on. Where such a family is not
// installed, Qt is told which Debian font to use in its place at the same pixel height:
// "MS Sans Serif" becomes Liberation Sans (Arial's metrics), else DejaVu Sans.
void Substitute_Missing_Fonts();

// Liberation Sans set at the design font's height runs about 7 % wider than "MS Sans Serif"
// did, so a text outgrows the room the stored layout gives it (the inclination read-out
// "-90.0" has 27 pixels left of its right edge, and would take 30). In its place the
// substitute is narrowed to this stretch, which brings the stored captions within a few pixels
// of their stored widths and every read-out within its room, at the same character height.
constexpr int Substitute_Stretch = 93;

// A font by family and character height in pixels (without internal leading); a substitute
// for a missing design font comes narrowed as above.
QFont Pixel_Font(const std::string& family, int char_height, bool bold);
