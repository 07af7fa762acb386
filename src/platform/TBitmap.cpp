/*
 * Keeps a bitmap's size and its RGB32 pixels in step, and hands the pixels to the canvas as a raw
 * surface. SetSize builds a fresh black image, copies the shared top-left rectangle into it and
 * then notifies through Changed.
 */
#include "TBitmap.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr QRgb Opaque_Black = 0xFF000000u;
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size returns without any notification.
    if (width == m_width && height == m_height)
        return;
    QImage resized;
    if (width > 0 && height > 0) {
        resized = QImage(width, height, QImage::Format_RGB32);
        // A size Qt cannot allocate leaves a null image: the bitmap then shows and draws nothing.
        if (!resized.isNull()) {
            resized.fill(Opaque_Black);
            // Going from 100x50 to 80x60 keeps 80x50. A null old image has width 0, so nothing is
            // copied.
            const int keep_w = std::min(width, m_image.width());
            const int keep_h = std::min(height, m_image.height());
            for (int y = 0; y < keep_h; ++y)
                std::memcpy(resized.scanLine(y), m_image.constScanLine(y),
                            std::size_t(keep_w) * sizeof(QRgb));
        }
    }
    m_image = std::move(resized);
    // The requested size is stored even when the image stayed null, and Surface then returns an
    // empty surface.
    m_width = width;
    m_height = height;
    Changed();
}

Raster_Surface TBitmap::Surface() {
    if (m_image.isNull())
        return {};
    auto* pixels = reinterpret_cast<std::uint32_t*>(m_image.bits());
    // The stride is given in pixels: bytes per line divided by the 4 bytes of each pixel.
    return {pixels, m_image.width(), m_image.height(),
            static_cast<std::ptrdiff_t>(m_image.bytesPerLine() / 4)};
}
