#include "Version_Reading.h"

#include "platform/system/Version_Resource.h"

#include <cstdio>
#include <cstring>

std::string Get_VersionString(Version_Reading& reading, const std::string& key) {
    if (GetFileVersionInfoA(reading.File_Name.c_str(), reading.Handle,
                            static_cast<std::uint32_t>(reading.Block_Size),
                            reading.Block.data()) == 0)
        return "";
    if (VerQueryValueA(reading.Block.data(), "\\VarFileInfo\\Translation", &reading.Value,
                       &reading.Value_Length) == 0)
        return "";
    return Query_StringValue(reading, key);
}

std::string Query_StringValue(Version_Reading& reading, const std::string& key) {
    // A table shorter than one entry has no first entry to read.
    if (!reading.Value || reading.Value_Length < 4)
        return "";
    const auto* entry = static_cast<const unsigned char*>(reading.Value);
    const unsigned language = entry[0] | entry[1] << 8;
    const unsigned code_page = entry[2] | entry[3] << 8;
    char table[9];
    std::snprintf(table, sizeof table, "%04X%04X", language, code_page);
    reading.Sub_Block = std::string("\\StringFileInfo\\") + table + "\\" + key;
    if (VerQueryValueA(reading.Block.data(), reading.Sub_Block.c_str(), &reading.Value,
                       &reading.Value_Length) == 0)
        return "";
    // The text ends at its NUL; the length only keeps a value that lacks one from being read
    // past its end.
    const auto* text = static_cast<const char*>(reading.Value);
    return std::string(text, ::strnlen(text, reading.Value_Length));
}
