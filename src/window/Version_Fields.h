#pragma once

#include "Fixed_File_Info.h"
#include "TFileVersionInfo.h"

#include <array>
#include <cstdint>
#include <string>

// One field of the version record: where the reader takes it from and how the about panel's grid
// shows it.
struct Version_Field {
    // The key of a string value of the version block; null for a field read from elsewhere.
    const char* Key;
    // The field's bit in the fixed part's file flags; 0 for a text.
    std::uint16_t Flag;
    // The 16-character label of the field's grid row; null for a field the grid leaves out.
    const char* Label;
    std::string TFileVersionInfo::*Text; // null for a flag
    bool TFileVersionInfo::*Is_Set;      // null for a text
};

// Every field of the record once. The keys come in the order the reader reads them, the labels
// in the order of the grid's rows. The type name comes from the shell and the kind of file from
// the fixed part; neither has a key. The special build comes before the private build in the
// texts, after it in the flags.
inline constexpr std::array<Version_Field, 20> Version_Fields{{
    {nullptr, 0, "FileType        ", &TFileVersionInfo::FileType, nullptr},
    {"CompanyName", 0, "CompanyName     ", &TFileVersionInfo::CompanyName, nullptr},
    {"FileDescription", 0, "FileDescription ", &TFileVersionInfo::FileDescription, nullptr},
    {"FileVersion", 0, "FileVersion     ", &TFileVersionInfo::FileVersion, nullptr},
    {"InternalName", 0, "InternalName    ", &TFileVersionInfo::InternalName, nullptr},
    {"LegalCopyRight", 0, "LegalCopyRight  ", &TFileVersionInfo::LegalCopyRight, nullptr},
    {"LegalTradeMarks", 0, "LegalTradeMarks ", &TFileVersionInfo::LegalTradeMarks, nullptr},
    {"OriginalFileName", 0, "OriginalFileName", &TFileVersionInfo::OriginalFileName, nullptr},
    {"ProductName", 0, "ProductName     ", &TFileVersionInfo::ProductName, nullptr},
    {"ProductVersion", 0, "ProductVersion  ", &TFileVersionInfo::ProductVersion, nullptr},
    {"Comments", 0, nullptr, &TFileVersionInfo::Comments, nullptr},
    {"SpecialBuild", 0, "SpecialBuildStr ", &TFileVersionInfo::SpecialBuildStr, nullptr},
    {"PrivateBuild", 0, "PrivateBuildStr ", &TFileVersionInfo::PrivateBuildStr, nullptr},
    {nullptr, 0, "FileFunction    ", &TFileVersionInfo::FileFunction, nullptr},
    {nullptr, VS_FF_DEBUG, "DebugBuild      ", nullptr, &TFileVersionInfo::DebugBuild},
    {nullptr, VS_FF_PRERELEASE, "PreRelease      ", nullptr, &TFileVersionInfo::PreRelease},
    {nullptr, VS_FF_PRIVATEBUILD, "PrivateBuild    ", nullptr, &TFileVersionInfo::PrivateBuild},
    {nullptr, VS_FF_SPECIALBUILD, "SpecialBuild    ", nullptr, &TFileVersionInfo::SpecialBuild},
    {nullptr, VS_FF_PATCHED, nullptr, nullptr, &TFileVersionInfo::Patched},
    {nullptr, VS_FF_INFOINFERRED, nullptr, nullptr, &TFileVersionInfo::InfoInferred},
}};
