#pragma once

#include <string>

class TStringGrid;

// The texts of the grid's flag rows, by the flag's value.
extern const char* const No_Yes[2];

// Writes the version information of the program's own file into the grid's 34 cells: rows 0 to
// 16, the row's 16-character label in column 0 and its value in column 1. Column 1 of row 3 is
// the file version. The grid must have 2 columns and 17 rows.
void Fill_VersionGrid(TStringGrid* grid);

// The same for any file.
void Fill_VersionGrid_For_File(TStringGrid* grid, const std::string& file_name);
