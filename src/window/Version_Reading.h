#pragma once

#include "platform/system/Shell_File_Info.h"

#include <cstdint>
#include <string>
#include <vector>

// The working state of one reading of a file's version information; it lives for one call of
// Get_FileVersionInfo and is shared by the steps below.
struct Version_Reading {
    std::string File_Name;
    std::uint32_t Handle{0};
    std::int32_t Block_Size{0};
    std::vector<unsigned char> Block;
    // Receives both the translation table and then the string value of each lookup.
    void* Value{nullptr};
    unsigned int Value_Length{0};
    std::string Sub_Block;
    SHFILEINFOA File_Info{};
};

// Reads the block from the file again, looks up its translation table and returns the value of
// key under the first translation; empty when any of these fails.
std::string Get_VersionString(Version_Reading& reading, const std::string& key);

// The value of key under the first entry of the translation table that reading.Value points
// at; empty when there is no such value. Leaves reading.Value at the string value.
std::string Query_StringValue(Version_Reading& reading, const std::string& key);
