#pragma once

#include <QImage>

// A black Format_RGB32 image whose rows start on 64-byte boundaries, so that the 16-pixel
// pieces the damage map counts are whole cache lines, and whose large buffers ask the kernel
// for huge pages, so that a frame's scattered writes do not run out of TLB entries. Null if the
// memory cannot be had.
QImage Make_Pixel_Image(int width, int height);
