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

// The path is taken as bytes, so a file in a folder whose name is not in the locale's encoding
// is found as well. The running program's own path names the program as it runs, also once its
// file has been replaced or deleted.
// SHGFI_TYPENAME: fills szTypeName with the type name from the desktop's MIME database, in the
// user's language and in the locale's 8-bit encoding (UTF-8 here, so that every script can be
// written), cut to the 80 bytes there at a character boundary, NUL-terminated when shorter, and
// returns nonzero; 0 for a file that does not exist. A position-independent program is named as
// a program, not as the shared library its ELF type suggests.
// SHGFI_EXETYPE: nonzero for an ELF program that the user may run, else 0.
// Any other flag, a file info shorter than the record or a null name gives 0.
std::uintptr_t SHGetFileInfoA(const char* path, std::uint32_t file_attributes, SHFILEINFOA* info,
                              unsigned int info_size, unsigned int flags);
