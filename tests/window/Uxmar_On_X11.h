#pragma once

#include "X11_Session.h"

#include <QImage>
#include <QProcessEnvironment>

// The real program on a private X display: how to start it there and how to read its window
// from the screen.

// The environment the program runs with on the session's display, through Qt's X11 platform.
QProcessEnvironment Program_Environment(const X11_Session& x11);

bool Is(QRgb p, int r, int g, int b);

// The window's client area starts below the menu bar; the picture panel's bevel is its first
// row, and the black picture begins right under it. -1 while no picture is on the screen.
int Client_Top(const QImage& shot);
