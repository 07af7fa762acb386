#pragma once

#include "platform/raster/TColor.h"

#include <QColor>

// The desktop's own colours, named as the class library names them (the system-colour flag and
// the colour's index), and shown in the colours of the running Qt style.
inline constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;

// A plain colour as it is, a system colour from the application's palette.
QColor Qt_Color(TColor color);
