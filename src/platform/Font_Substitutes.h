#pragma once

#include <QFont>
#include <string>

// Stored forms name the fonts of the desktop they were designed on. Where such a family is not
// installed, Qt is told which Debian font to use in its place at the same pixel height:
// "MS Sans Serif" becomes Liberation Sans (Arial's metrics), else DejaVu Sans.
void Substitute_Missing_Fonts();

// A font by family and character height in pixels (without internal leading).
QFont Pixel_Font(const std::string& family, int char_height, bool bold);
