// The about panel and the window caption: both show the program file's own version, read
// afresh from the file at every use.

#include "Fill_VersionGrid.h"
#include "TForm_Main.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TPanel.h"
#include "platform/widgets/TStringGrid.h"
#include "state/Main_Window_Globals.h"

namespace {
// Column 1, row 3 of the grid holds the "FileVersion" string as stored.
std::string File_Version_Cell(const TStringGrid* grid) {
    return grid->Cells(1, 3);
}
} // namespace

void TForm_Main::Version1Click(TObject*) {
    // Centred on the window's outer size; C++ division truncates toward zero like div.
    Panel_About->SetTop((Height() - Panel_About->Height()) / 2);
    Panel_About->SetLeft((Width() - Panel_About->Width()) / 2);
    Panel_About->SetVisible(true);
    Fill_VersionGrid(StringGrid_VersionsInfo);
    Label_Uxmar->SetCaption("Uxmar " + File_Version_Cell(StringGrid_VersionsInfo));
}

void TForm_Main::Button_About_OKClick(TObject*) {
    Panel_About->SetVisible(false);
}

void TForm_Main::FormActivate(TObject*) {
    Fill_VersionGrid(StringGrid_VersionsInfo);
    Caption_Text = "Uxmar " + File_Version_Cell(StringGrid_VersionsInfo);
    SetCaption(Caption_Text);
}
