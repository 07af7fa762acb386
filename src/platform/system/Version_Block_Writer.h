#pragma once

#include "Version_Block_Layout.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes version-information blocks (layout in Version_Block_Layout.h): used by the build to
// give a program its block, and by tests to make blocks of their own.

struct Version_Node {
    std::string Key;
    std::uint16_t Type{Version_Value_Binary};
    std::vector<unsigned char> Value;
    std::vector<Version_Node> Children;
};

// The block for the tree under root. Throws std::length_error when a node would outgrow the
// 16-bit lengths, std::invalid_argument for a key with a NUL in it.
std::vector<unsigned char> Write_Version_Block(const Version_Node& root);

// A text value: the 8-bit text and its terminating NUL.
Version_Node Version_Text_Node(const std::string& key, const std::string& text);

struct Version_Translation {
    std::uint16_t Language{0};
    std::uint16_t Code_Page{0};
};

struct Version_String_Table {
    Version_Translation Translation;
    std::vector<std::pair<std::string, std::string>> Strings; // name, value, in stored order
};

// Everything a program's version block says.
struct Version_Description {
    VS_FIXEDFILEINFO Fixed{};
    std::vector<Version_String_Table> String_Tables;
    std::vector<Version_Translation> Translations;
};

// The name of a string table: language and code page as eight upper-case hexadecimal digits.
std::string Version_Table_Name(Version_Translation translation);

// The whole block: the root with the fixed part, "StringFileInfo" with the tables, and
// "VarFileInfo" with "Translation" (left out when there are no translations).
std::vector<unsigned char> Build_Version_Block(const Version_Description& description);
