#pragma once

#include <cstdint>

// What the desktop says about a file: its type name and whether it is a program.

struct SHFILEINFOA {
    void* hIcon{nullptr};
    int iIcon{0};
    std::uint32_t dwAttributes{0};
    char szDisplayName[260]{};
    char szTypeName[80]{};
};

inline constexpr unsigned int SHGFI_TYPENAME = 0x400;
inline constexpr unsigned int SHGFI_EXETYPE = 0x2000;

// SHGFI_TYPENAME: fills szTypeName with the type name from the desktop's MIME database (8-bit
// Latin-1 like every text of the class library, cut to the 80 characters there, NUL-terminated
// when shorter) and returns
// nonzero; 0 for a file that does not exist. A position-independent program is named as a
// program, not as the shared library its ELF type suggests.
// SHGFI_EXETYPE: nonzero for an ELF program that the user may run, else 0.
// Any other flag, a file info shorter than the record or a null name gives 0.
std::uintptr_t SHGetFileInfoA(const char* path, std::uint32_t file_attributes, SHFILEINFOA* info,
                              unsigned int info_size, unsigned int flags);
