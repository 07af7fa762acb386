#include "Pixel_Store.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>

namespace {

constexpr std::size_t Line_Bytes = 64;
constexpr std::uint32_t Opaque_Black = 0xFF000000u;

std::atomic<Pixel_Store_Shortage> Shortage{Pixel_Store_Shortage::None};

// Every store is a run of private mappings of this one block of opaque black pixels. A page
// that is only read shares the block's page; the first write to it gives it a page of its own,
// a copy of black. So a new image is black without a pixel being written, and only the pages
// that drawing touches take memory. The block is a memfd rather than the system's zero pages
// because RGB32 black carries an opaque alpha byte (0xFF000000): zero pages would read as
// transparent black. Its 1 MiB trades the block's own memory, written once, against the number
// of mappings per store (a 5000 x 3000 picture is 58 of them, each a kernel map entry and a
// system call when the store is made).
constexpr std::size_t Black_Bytes = std::size_t(1) << 20;

int Black_Block() {
    static int fd = -1;
    static std::once_flag made;
    std::call_once(made, [] {
        const int f = memfd_create("uxmar-black", MFD_CLOEXEC);
        if (f < 0)
            return;
        void* p = MAP_FAILED;
        if (ftruncate(f, static_cast<off_t>(Black_Bytes)) == 0)
            p = mmap(nullptr, Black_Bytes, PROT_READ | PROT_WRITE, MAP_SHARED, f, 0);
        if (p == MAP_FAILED) {
            close(f);
            return;
        }
        auto* pixels = static_cast<std::uint32_t*>(p);
        for (std::size_t i = 0; i < Black_Bytes / 4; ++i)
            pixels[i] = Opaque_Black;
        munmap(p, Black_Bytes);
        fd = f;
    });
    return fd;
}

std::size_t Round_Up(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

struct Mapping {
    void* base;
    std::size_t bytes;
};

void Unmap_Pixels(void* info) {
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->base, mapping->bytes);
    delete mapping;
}

// bytes of black pixels in a mapping of their own, or MAP_FAILED.
void* Map_Black(std::size_t bytes) {
    // Reserve the whole range first, so that the pieces land side by side.
    void* base =
        mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED)
        return MAP_FAILED;
    const int black =
        Shortage.load(std::memory_order_relaxed) == Pixel_Store_Shortage::No_Black_Block
            ? -1
            : Black_Block();
    bool mapped = black >= 0;
    for (std::size_t at = 0; mapped && at < bytes; at += Black_Bytes) {
        const std::size_t part = std::min(Black_Bytes, bytes - at);
        mapped = mmap(static_cast<char*>(base) + at, part, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_FIXED, black, 0) != MAP_FAILED;
    }
    if (mapped)
        return base;
    // Without the block: plain memory, made black by hand.
    if (mmap(base, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) ==
        MAP_FAILED) {
        munmap(base, bytes);
        return MAP_FAILED;
    }
    auto* pixels = static_cast<std::uint32_t*>(base);
    for (std::size_t i = 0; i < bytes / 4; ++i)
        pixels[i] = Opaque_Black;
    return base;
}

} // namespace

QImage Make_Pixel_Image(int width, int height) {
    if (width <= 0 || height <= 0 ||
        Shortage.load(std::memory_order_relaxed) == Pixel_Store_Shortage::No_Memory)
        return {};
    const std::size_t stride = Round_Up(std::size_t(width) * 4, Line_Bytes);
    if (stride > std::size_t(std::numeric_limits<int>::max()) ||
        std::size_t(height) > std::numeric_limits<std::size_t>::max() / stride)
        return {};
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = Round_Up(stride * std::size_t(height), page);
    void* pixels = Map_Black(bytes);
    if (pixels == MAP_FAILED)
        return {};
    auto* mapping = new Mapping{pixels, bytes};
    QImage image(static_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(stride),
                 QImage::Format_RGB32, Unmap_Pixels, mapping);
    if (image.isNull()) {
        Unmap_Pixels(mapping);
        return {};
    }
    return image;
}

void Prepare_Pixel_Images() {
    Black_Block();
}

void Set_Pixel_Store_Shortage(Pixel_Store_Shortage shortage) {
    Shortage.store(shortage, std::memory_order_relaxed);
}
