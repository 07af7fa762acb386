#include "Fill_VersionGrid.h"

#include "Get_FileVersionInfo.h"

#include "platform/TApplication.h"
#include "platform/TStringGrid.h"

#include <array>
#include <utility>

const char* const No_Yes[2] = {"No", "Yes"};

void Fill_VersionGrid(TStringGrid* grid) {
    Fill_VersionGrid_For_File(grid, Application->ExeName());
}

void Fill_VersionGrid_For_File(TStringGrid* grid, const std::string& file_name) {
    TFileVersionInfo info;
    Get_FileVersionInfo(file_name, info);
    // Each label is 16 characters. The special build comes before the private build in the
    // texts, after it in the flags.
    const std::array<std::pair<const char*, std::string>, 17> rows = {{
        {"FileType        ", info.FileType},
        {"CompanyName     ", info.CompanyName},
        {"FileDescription ", info.FileDescription},
        {"FileVersion     ", info.FileVersion},
        {"InternalName    ", info.InternalName},
        {"LegalCopyRight  ", info.LegalCopyRight},
        {"LegalTradeMarks ", info.LegalTradeMarks},
        {"OriginalFileName", info.OriginalFileName},
        {"ProductName     ", info.ProductName},
        {"ProductVersion  ", info.ProductVersion},
        {"SpecialBuildStr ", info.SpecialBuildStr},
        {"PrivateBuildStr ", info.PrivateBuildStr},
        {"FileFunction    ", info.FileFunction},
        {"DebugBuild      ", No_Yes[info.DebugBuild]},
        {"PreRelease      ", No_Yes[info.PreRelease]},
        {"PrivateBuild    ", No_Yes[info.PrivateBuild]},
        {"SpecialBuild    ", No_Yes[info.SpecialBuild]},
    }};
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const auto& [label, value] = rows[static_cast<std::size_t>(row)];
        grid->SetCells(0, row, label);
        grid->SetCells(1, row, value);
    }
}
