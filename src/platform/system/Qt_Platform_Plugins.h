#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Qt's platform plugins as Qt's application finds them, asked before Qt starts.

// Where Qt looks for platform plugins: the folder named by QT_QPA_PLATFORM_PLUGIN_PATH, and the
// "platforms" folder of every library path (QT_PLUGIN_PATH's entries, Qt's own plugin folder,
// the program's folder).
std::vector<std::filesystem::path> Platform_Plugin_Folders();

// Whether a plugin in those folders, or one linked in, names the platform among its keys, as Qt
// matches them (ignoring case). Only the plugins' metadata is read; none is loaded.
bool Platform_Plugin_Installed(const std::string& platform);
