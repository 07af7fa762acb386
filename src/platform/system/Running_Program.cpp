#include "Running_Program.h"

#include <climits>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the kernel appends to the path of a program whose file is gone from it.
constexpr std::string_view Deleted_Mark = " (deleted)";

bool Is_Running_Image(const std::string& path) {
    struct stat file {};
    struct stat image {};
    return ::stat(path.c_str(), &file) == 0 && ::stat(Running_Image, &image) == 0 &&
           file.st_dev == image.st_dev && file.st_ino == image.st_ino;
}

} // namespace

std::string Running_Program_Path() {
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(Running_Image, path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    // A program may itself be named with the mark at its end: then the path still leads to it.
    if (path.ends_with(Deleted_Mark) && !Is_Running_Image(path))
        path.resize(path.size() - Deleted_Mark.size());
    return path;
}

std::string File_To_Open(const std::string& path) {
    return !path.empty() && path == Running_Program_Path() ? Running_Image : path;
}
