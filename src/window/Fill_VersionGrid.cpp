/*
 * Fills a two-column grid from a file's version information, one row for each labelled entry of
 * Version_Fields.
 */
#include "Fill_VersionGrid.h"

#include "Get_FileVersionInfo.h"
#include "Version_Fields.h"

#include "platform/widgets/TApplication.h"
#include "platform/widgets/TStringGrid.h"

const char* const No_Yes[2] = {"No", "Yes"};

void Fill_VersionGrid(TStringGrid* grid) {
    Fill_VersionGrid_For_File(grid, Application->ExeName());
}

void Fill_VersionGrid_For_File(TStringGrid* grid, const std::string& file_name) {
    TFileVersionInfo info;
    Get_FileVersionInfo(file_name, info);
    int row = 0;
    for (const Version_Field& field : Version_Fields) {
        // An entry without a label takes no row, so the rows stay contiguous from 0.
        if (!field.Label)
            continue;
        grid->SetCells(0, row, field.Label);
        // A text entry shows its string; a flag entry uses its value as the index into No_Yes.
        grid->SetCells(1, row, field.Text ? info.*field.Text : No_Yes[info.*field.Is_Set]);
        ++row;
    }
}
