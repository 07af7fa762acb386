#pragma once

#include "Uxmar_On_X11.h"

#include <QImage>
#include <QPoint>

// Where the about panel's top-left corner lies on the screen: the first column and the first
// row, near the expected corner, that the panel covers over most of its length, where the
// picture around it is black.
inline QPoint Panel_Corner(const QImage& shot, QPoint expected) {
    const auto covered = [&](int x0, int y0, int dx, int dy, int n) {
        int lit = 0;
        for (int i = 0; i < n; ++i)
            lit += !Is(shot.pixel(x0 + i * dx, y0 + i * dy), 0, 0, 0);
        return lit >= n * 9 / 10;
    };
    QPoint corner(-1, -1);
    for (int x = expected.x() - 20; x <= expected.x() + 20 && corner.x() < 0; ++x)
        if (covered(x, expected.y() + 60, 0, 1, 340))
            corner.setX(x);
    for (int y = expected.y() - 20; y <= expected.y() + 20 && corner.y() < 0; ++y)
        if (covered(expected.x() + 30, y, 1, 0, 280))
            corner.setY(y);
    return corner;
}
