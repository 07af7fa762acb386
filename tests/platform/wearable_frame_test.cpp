// Which frames a window manager may state (left, right, top, bottom, any 32-bit values, from any
// client) a window of a given outer size can wear: those that leave it a client area of at least
// 1 x 1.

#include "platform/system/Window_Manager.h"

#include <QSize>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Frame_Case {
    const char* What;
    std::uint32_t Sides[4]; // left, right, top, bottom
    QSize Outer;
    bool Wearable;
};

constexpr std::uint32_t All = 0xFFFFFFFF, Least_Negative = 0x80000000;

const Frame_Case Cases[] = {
    {"openbox's frame", {1, 1, 20, 4}, {1024, 807}, true},
    {"no frame", {0, 0, 0, 0}, {1024, 807}, true},
    {"1 pixel left across", {1023, 0, 0, 0}, {1024, 807}, true},
    {"1 pixel left down", {0, 0, 800, 6}, {1024, 807}, true},
    {"nothing left across", {1024, 0, 0, 0}, {1024, 807}, false},
    {"nothing left down", {0, 0, 0, 807}, {1024, 807}, false},
    {"less than nothing across", {640, 640, 512, 512}, {1024, 807}, false},
    {"less than nothing down", {1, 1, 500, 400}, {1024, 807}, false},
    // Sums that a 32-bit addition would wrap round to a width or height that fits.
    {"2^32 - 1 and 2 across: 1 in 32 bits", {All, 2, 20, 4}, {1024, 807}, false},
    {"2 and 2^32 - 1 across", {2, All, 20, 4}, {1024, 807}, false},
    {"2^32 - 1 and 2 down", {1, 1, All, 2}, {1024, 807}, false},
    {"2^31 on either side: 0 in 32 bits",
     {Least_Negative, Least_Negative, 0, 0},
     {1024, 807},
     false},
    {"2^32 - 1 on every side", {All, All, All, All}, {1024, 807}, false},
    {"openbox's frame on the smallest window that can wear it", {1, 1, 20, 4}, {3, 25}, true},
    {"openbox's frame on a window 1 pixel too narrow", {1, 1, 20, 4}, {2, 25}, false},
    {"openbox's frame on a window 1 pixel too low", {1, 1, 20, 4}, {3, 24}, false},
    {"openbox's frame on a window of a negative height", {1, 1, 20, 4}, {1024, -1}, false},
};

TEST(Wearable_Frame, AFrameCountsOnlyWhereItLeavesAClientAreaOfAtLeastOnePixel) {
    for (const Frame_Case& c : Cases) {
        const QMargins frame = Wearable_Frame(c.Sides, c.Outer);
        if (c.Wearable) {
            EXPECT_EQ(frame,
                      QMargins(int(c.Sides[0]), int(c.Sides[2]), int(c.Sides[1]), int(c.Sides[3])))
                << c.What;
        } else {
            EXPECT_TRUE(frame.isNull()) << c.What << ": " << frame.left() << ", " << frame.right()
                                        << ", " << frame.top() << ", " << frame.bottom();
        }
    }
}

} // namespace
