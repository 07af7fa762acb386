#include "Qt_Platforms.h"

#include <algorithm>
#include <string_view>

std::vector<std::string> Qt_Platforms_Tried(const char* qpa_platform, const char* wayland_display,
                                            const char* session_type) {
    std::string_view list = "xcb";
    if (qpa_platform && *qpa_platform)
        list = qpa_platform;
    else if (wayland_display || (session_type && std::string_view(session_type) == "wayland"))
        list = "wayland;xcb";
    std::vector<std::string> platforms;
    while (!list.empty()) {
        std::string_view entry = list.substr(0, list.find(';'));
        list.remove_prefix(std::min(list.size(), entry.size() + 1));
        // Qt splits the entry at ':' and skips the empty pieces: the first piece left is the
        // name, and an entry of colons alone names nothing.
        entry.remove_prefix(std::min(entry.size(), entry.find_first_not_of(':')));
        if (entry.empty())
            continue;
        std::string name(entry.substr(0, entry.find(':')));
        // Qt lowers the whole name; only ASCII names can match a platform that is asked about.
        for (char& c : name)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        platforms.push_back(std::move(name));
    }
    return platforms;
}
