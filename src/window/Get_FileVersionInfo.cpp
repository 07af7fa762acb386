#include "Get_FileVersionInfo.h"

#include "Fixed_File_Info.h"
#include "Version_Reading.h"

#include "platform/Shell_File_Info.h"
#include "platform/Version_Resource.h"

#include <cstring>

void Get_FileVersionInfo(const std::string& file_name, TFileVersionInfo& info) {
    info = TFileVersionInfo{};
    Version_Reading reading;
    reading.File_Name = file_name;

    if (SHGetFileInfoA(file_name.c_str(), 0, &reading.File_Info, sizeof reading.File_Info,
                       SHGFI_TYPENAME) != 0) {
        const char* name = reading.File_Info.szTypeName;
        info.FileType.assign(name, ::strnlen(name, sizeof reading.File_Info.szTypeName));
    }
    if (SHGetFileInfoA(file_name.c_str(), 0, &reading.File_Info, sizeof reading.File_Info,
                       SHGFI_EXETYPE) == 0)
        return;
    reading.Block_Size =
        static_cast<std::int32_t>(GetFileVersionInfoSizeA(file_name.c_str(), &reading.Handle));
    if (reading.Block_Size <= 0)
        return;
    reading.Block.assign(static_cast<std::size_t>(reading.Block_Size), 0);

    info.CompanyName = Get_VersionString(reading, "CompanyName");
    info.FileDescription = Get_VersionString(reading, "FileDescription");
    info.FileVersion = Get_VersionString(reading, "FileVersion");
    info.InternalName = Get_VersionString(reading, "InternalName");
    info.LegalCopyRight = Get_VersionString(reading, "LegalCopyRight");
    info.LegalTradeMarks = Get_VersionString(reading, "LegalTradeMarks");
    info.OriginalFileName = Get_VersionString(reading, "OriginalFileName");
    info.ProductName = Get_VersionString(reading, "ProductName");
    info.ProductVersion = Get_VersionString(reading, "ProductVersion");
    info.Comments = Get_VersionString(reading, "Comments");
    info.SpecialBuildStr = Get_VersionString(reading, "SpecialBuild");
    info.PrivateBuildStr = Get_VersionString(reading, "PrivateBuild");

    const VS_FIXEDFILEINFO* fixed = Get_FixedFileInfo(reading.Block.data());
    info.DebugBuild = Has_FileFlag(fixed, VS_FF_DEBUG);
    info.PreRelease = Has_FileFlag(fixed, VS_FF_PRERELEASE);
    info.PrivateBuild = Has_FileFlag(fixed, VS_FF_PRIVATEBUILD);
    info.SpecialBuild = Has_FileFlag(fixed, VS_FF_SPECIALBUILD);
    info.Patched = Has_FileFlag(fixed, VS_FF_PATCHED);
    info.InfoInferred = Has_FileFlag(fixed, VS_FF_INFOINFERRED);
    info.FileFunction = FileType_Text(fixed);
}
