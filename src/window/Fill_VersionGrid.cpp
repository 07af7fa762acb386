#include "Fill_VersionGrid.h"

#include "Get_FileVersionInfo.h"

#include "platform/TApplication.h"
#include "platform/TStringGrid.h"

#include <array>

const char* const No_Yes[2] = {"No", "Yes"};

namespace {

constexpr int Row_Count = 17;

constexpr std::array<const char*, Row_Count> Row_Labels = {
    "FileType        ", "CompanyName     ", "FileDescription ", "FileVersion     ",
    "InternalName    ", "LegalCopyRight  ", "LegalTradeMarks ", "OriginalFileName",
    "ProductName     ", "ProductVersion  ", "SpecialBuildStr ", "PrivateBuildStr ",
    "FileFunction    ", "DebugBuild      ", "PreRelease      ", "PrivateBuild    ",
    "SpecialBuild    "};

} // namespace

void Fill_VersionGrid(TStringGrid* grid) {
    Fill_VersionGrid_For_File(grid, Application->ExeName());
}

void Fill_VersionGrid_For_File(TStringGrid* grid, const std::string& file_name) {
    TFileVersionInfo info;
    Get_FileVersionInfo(file_name, info);
    // Special build before private build in the texts, private before special in the flags.
    const std::array<std::string, Row_Count> values = {
        info.FileType,         info.CompanyName,     info.FileDescription,
        info.FileVersion,      info.InternalName,    info.LegalCopyRight,
        info.LegalTradeMarks,  info.OriginalFileName, info.ProductName,
        info.ProductVersion,   info.SpecialBuildStr, info.PrivateBuildStr,
        info.FileFunction,     No_Yes[info.DebugBuild], No_Yes[info.PreRelease],
        No_Yes[info.PrivateBuild], No_Yes[info.SpecialBuild]};
    for (int row = 0; row < Row_Count; ++row) {
        grid->SetCells(0, row, Row_Labels[static_cast<std::size_t>(row)]);
        grid->SetCells(1, row, values[static_cast<std::size_t>(row)]);
    }
}
