#include "Wayland_Display.h"

#include "Qt_Platform_Plugins.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

bool Socket_Accepts(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false; // libwayland refuses a name that long as well
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool accepted =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return accepted;
}

// Qt picks a plugin by the keys in its metadata, not by its file name; any file with "wayland"
// in its name counts, so that a plugin that might serve is never overlooked.
bool Wayland_Plugin_Installed() {
    for (const std::filesystem::path& folder : Platform_Plugin_Folders()) {
        std::error_code error;
        for (std::filesystem::directory_iterator file(folder, error), end; !error && file != end;
             file.increment(error))
            if (file->path().filename().string().find("wayland") != std::string::npos)
                return true;
    }
    return false;
}

} // namespace

std::string Wayland_Socket_Path(const char* wayland_display, const char* runtime_dir) {
    const std::string name = wayland_display ? wayland_display : "wayland-0";
    if (!name.empty() && name.front() == '/')
        return name;
    if (!runtime_dir || !*runtime_dir)
        return {};
    return std::string(runtime_dir) + "/" + name;
}

Wayland_Check Check_Wayland_Display() {
    // A socket handed down by the parent is libwayland's first choice; it cannot be looked at
    // without taking it over, so Qt decides.
    if (std::getenv("WAYLAND_SOCKET"))
        return {true, {}, {}};
    const char* name = std::getenv("WAYLAND_DISPLAY");
    const std::string path = Wayland_Socket_Path(name, std::getenv("XDG_RUNTIME_DIR"));
    if (path.empty())
        return {false, name ? name : "wayland-0", "XDG_RUNTIME_DIR is not set"};
    if (!Socket_Accepts(path))
        return {false, path, {}};
    // Looked for only where a compositor answers, so that no folder is read otherwise.
    if (!Wayland_Plugin_Installed())
        return {false, path, "Qt's Wayland plugin is not installed"};
    return {true, path, {}};
}
