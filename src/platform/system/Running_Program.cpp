#include "Running_Program.h"

#include <cerrno>
#include <climits>
#include <optional>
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

// The running program's path; empty when the system does not tell it, none when the system
// knows the file but its path is too long to be told.
std::optional<std::string> Path_As_Told() {
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(Running_Image, path.data(), path.size());
    if (length < 0 && errno == ENAMETOOLONG)
        return std::nullopt;
    // A path that fills the buffer may have been cut short.
    if (length >= 0 && static_cast<std::size_t>(length) >= path.size())
        return std::nullopt;
    if (length <= 0)
        return std::string();
    path.resize(static_cast<std::size_t>(length));
    // A program may itself be named with the mark at its end: then the path still leads to it.
    if (path.ends_with(Deleted_Mark) && !Is_Running_Image(path))
        path.resize(path.size() - Deleted_Mark.size());
    return path;
}

} // namespace

std::string Running_Program_Path() {
    return Path_As_Told().value_or(std::string());
}

std::string Running_Program_Name() {
    return Path_As_Told().value_or(Running_Image);
}

std::string File_To_Open(const std::string& path) {
    return !path.empty() && path == Running_Program_Path() ? Running_Image : path;
}
