// Fuzzes the version-block lookup with hostile blocks and paths.
// Input: one byte n (taken modulo 64), n bytes of a path, then the block.

#include "platform/system/Version_Block_Layout.h"
#include "platform/system/Version_Block_Parser.h"
#include "platform/system/Version_Resource.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

unsigned Touch(const unsigned char* data, std::size_t length) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < length; ++i)
        sum += data[i];
    return sum;
}

// Looks path up and checks that what is found lies inside the block and holds what it must.
void Look_Up(const std::vector<unsigned char>& block, const std::string& path) {
    Version_Value value;
    if (!Find_Version_Value(block.data(), block.size(), path, value))
        return;
    if (value.Data < block.data() || value.Length > block.size() ||
        value.Data + value.Length > block.data() + block.size())
        std::abort();
    if (value.Length == 0 && *value.Data != 0)
        std::abort();
    volatile unsigned sink = Touch(value.Data, value.Length);
    (void)sink;
}

// What the version reader does: the first translation names the table of the strings.
void Read_Like_The_Reader(const std::vector<unsigned char>& block) {
    Version_Value translation;
    if (!Find_Version_Value(block.data(), block.size(), "\\VarFileInfo\\Translation",
                            translation) ||
        translation.Length < 4)
        return;
    const unsigned char* entry = translation.Data;
    char table[9];
    std::snprintf(table, sizeof table, "%04X%04X", entry[0] | entry[1] << 8,
                  entry[2] | entry[3] << 8);
    for (const char* key : {"CompanyName", "FileVersion", "LegalCopyRight", "SpecialBuild"})
        Look_Up(block, std::string("\\StringFileInfo\\") + table + "\\" + key);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t path_length = std::min<std::size_t>(data[0] % 64, size - 1);
    const std::string path(reinterpret_cast<const char*>(data + 1), path_length);
    // An exact-size heap copy, so that AddressSanitizer sees any read past the block.
    const std::vector<unsigned char> block(data + 1 + path_length, data + size);

    for (const char* fixed_path : {"", "\\", "\\VarFileInfo\\Translation", "\\StringFileInfo",
                                   "\\StringFileInfo\\040904E4\\FileVersion"})
        Look_Up(block, fixed_path);
    Look_Up(block, path.c_str());
    Read_Like_The_Reader(block);

    // The public call, on a buffer that holds the whole block as GetFileVersionInfoA leaves it.
    if (Version_Block_Length(block.data(), block.size()) != 0) {
        void* value = nullptr;
        unsigned int length = 0;
        if (VerQueryValueA(block.data(), path.c_str(), &value, &length) != 0) {
            volatile unsigned sink = Touch(static_cast<const unsigned char*>(value), length);
            (void)sink;
        }
    }
    return 0;
}
