/*
 * Reads the fixed part of a version block and turns its flags and file type into values for
 * display. Each function accepts a null info and answers false or empty.
 */
#include "Fixed_File_Info.h"

#include "platform/system/Version_Resource.h"

#include <array>
#include <cstdio>

namespace {

// Indexed by the driver subtype: the position of each text is the subtype value it names.
constexpr std::array<const char*, 11> Driver_Texts = {
    "Unknown Driver",    "Printer Driver", "Keyboard Driver",      "Language Driver",
    "Display Driver",    "Mouse Driver",   "Network Driver",       "System Driver",
    "InstallableDriver", "Sound Driver",   "Communications Driver"};

constexpr std::array<const char*, 4> Font_Texts = {"Unknown Font", "Raster Font", "Vector Font",
                                                   "Truetype Font"};

template <std::size_t N>
std::string Subtype_Text(const std::array<const char*, N>& texts, std::uint32_t subtype) {
    // A subtype past the table's end gives an empty text instead of reading beyond the table.
    return subtype < N ? texts[subtype] : "";
}

} // namespace

const VS_FIXEDFILEINFO* Get_FixedFileInfo(const void* block) {
    void* info = nullptr;
    unsigned int length = 0;
    // The empty path names the root, whose value is the fixed part.
    if (VerQueryValueA(block, "", &info, &length) == 0)
        return nullptr;
    return static_cast<const VS_FIXEDFILEINFO*>(info);
}

bool Has_FileFlag(const VS_FIXEDFILEINFO* info, std::uint16_t flag) {
    if (!info)
        return false;
    const std::uint32_t wanted = flag;
    // Every bit of flag must be set in both mask and flags: with mask 0x3F and flags 0x01, flag
    // 0x01 is true, and with mask 0 it is false. For any non-null info, a flag of 0 is true.
    return (info->dwFileFlagsMask & info->dwFileFlags & wanted) == wanted;
}

std::string FileType_Text(const VS_FIXEDFILEINFO* info) {
    if (!info)
        return "";
    switch (info->dwFileType) {
    case VFT_UNKNOWN:
        return "Unknown";
    case VFT_APP:
        return "Application";
    case VFT_DLL:
        return "DLL";
    case VFT_DRV:
        return Subtype_Text(Driver_Texts, info->dwFileSubtype);
    case VFT_FONT:
        return Subtype_Text(Font_Texts, info->dwFileSubtype);
    case VFT_VXD: {
        char digits[9];
        // Eight upper-case, zero-padded hex digits; the nine bytes leave room for the terminator.
        std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(info->dwFileSubtype));
        return std::string("Virtual Defice Identifier = ") + digits;
    }
    case VFT_STATIC_LIB:
        return "Static-link Library";
    default:
        return "";
    }
}
