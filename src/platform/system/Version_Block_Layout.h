#pragma once

#include <cstddef>
#include <cstdint>

// A version-information block, as the version calls read it from a program file's
// version_resource section. All numbers are little-endian; every node starts at a multiple of 4
// bytes from the start of the block:
//
//   u16  length        bytes of the node: header, key, value and children (not the padding after)
//   u16  value_length  bytes of the value; a text value counts its terminating NUL
//   u16  type          0 binary value, 1 text value
//   char key[]         8-bit name, NUL-terminated
//   padding to 4
//   value[value_length]
//   padding to 4
//   children           nodes, each at the next multiple of 4, up to the end of the node
//
// The root's key is "VS_VERSION_INFO" and its value the fixed file information below. Its
// children are "StringFileInfo", with one table per translation named by eight hexadecimal
// digits (language, then code page) holding the text values, and "VarFileInfo" with the binary
// value "Translation": pairs of a 16-bit language and a 16-bit code page.

inline constexpr const char* Version_Section_Name = ".version_resource";
inline constexpr std::size_t Version_Node_Header_Size = 6;
inline constexpr std::size_t Version_Block_Max_Size = 0xFFFF;
inline constexpr std::uint16_t Version_Value_Binary = 0;
inline constexpr std::uint16_t Version_Value_Text = 1;

// The root value: the fixed part of the version information.
struct VS_FIXEDFILEINFO {
    std::uint32_t dwSignature;
    std::uint32_t dwStrucVersion;
    std::uint32_t dwFileVersionMS;
    std::uint32_t dwFileVersionLS;
    std::uint32_t dwProductVersionMS;
    std::uint32_t dwProductVersionLS;
    std::uint32_t dwFileFlagsMask;
    std::uint32_t dwFileFlags;
    std::uint32_t dwFileOS;
    std::uint32_t dwFileType;
    std::uint32_t dwFileSubtype;
    std::uint32_t dwFileDateMS;
    std::uint32_t dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

inline constexpr std::uint32_t VS_FFI_SIGNATURE = 0xFEEF04BD;
inline constexpr std::uint32_t VS_FFI_STRUCVERSION = 0x00010000;

inline constexpr std::uint16_t VS_FF_DEBUG = 0x01;
inline constexpr std::uint16_t VS_FF_PRERELEASE = 0x02;
inline constexpr std::uint16_t VS_FF_PATCHED = 0x04;
inline constexpr std::uint16_t VS_FF_PRIVATEBUILD = 0x08;
inline constexpr std::uint16_t VS_FF_INFOINFERRED = 0x10;
inline constexpr std::uint16_t VS_FF_SPECIALBUILD = 0x20;

inline constexpr std::uint32_t VFT_UNKNOWN = 0;
inline constexpr std::uint32_t VFT_APP = 1;
inline constexpr std::uint32_t VFT_DLL = 2;
inline constexpr std::uint32_t VFT_DRV = 3;
inline constexpr std::uint32_t VFT_FONT = 4;
inline constexpr std::uint32_t VFT_VXD = 5;
inline constexpr std::uint32_t VFT_STATIC_LIB = 7;
