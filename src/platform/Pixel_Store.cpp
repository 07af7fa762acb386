/*
 * Allocates RGB32 pixel memory itself and hands it to a QImage, together with a function that
 * frees it with std::free.
 */
#include "Pixel_Store.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::size_t Line_Bytes = 64;
constexpr std::size_t Huge_Page = std::size_t(2) << 20;

std::size_t Round_Up(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

void Free_Pixels(void* pixels) {
    std::free(pixels);
}

} // namespace

QImage Make_Pixel_Image(int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    // Pads each row to whole 64-byte lines: a width of 1000 gives 4000 bytes, rounded up to 4032.
    const std::size_t stride = Round_Up(std::size_t(width) * 4, Line_Bytes);
    // Rejects a stride above INT_MAX and a height whose total byte count would overflow size_t.
    if (stride > std::size_t(std::numeric_limits<int>::max()) ||
        std::size_t(height) > std::numeric_limits<std::size_t>::max() / stride)
        return {};
    const std::size_t bytes = stride * std::size_t(height);
    const std::size_t align = bytes >= Huge_Page ? Huge_Page : Line_Bytes;
    // aligned_alloc needs a size that is a multiple of the alignment, so the size is rounded up to
    // it.
    void* pixels = std::aligned_alloc(align, Round_Up(bytes, align));
    if (!pixels)
        return {};
    if (align == Huge_Page)
        madvise(pixels, Round_Up(bytes, align), MADV_HUGEPAGE); // a hint; fine if refused
    QImage image(static_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(stride),
                 QImage::Format_RGB32, Free_Pixels, pixels);
    if (image.isNull()) {
        std::free(pixels);
        return {};
    }
    // Every new image starts opaque black.
    image.fill(0xFF000000u);
    return image;
}
