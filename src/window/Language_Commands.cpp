// German and English captions of the nine texts that follow the language. The language menu is
// captioned in the other language, so a user can always find the way back.

#include "TForm_Main.h"
#include "platform/widgets/TButton.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMenuItem.h"
#include "state/Main_Window_Globals.h"

#include <array>
#include <variant>

namespace {

using Caption_Control =
    std::variant<TMenuItem * TForm_Main::*, TButton * TForm_Main::*, TLabel * TForm_Main::*>;

struct Caption_Row {
    Caption_Control Control;
    const char* German;
    const char* English;
};

const std::array<Caption_Row, 9> Caption_Table{{
    {&TForm_Main::Sprache1, "&Language", "&Sprache"},
    {&TForm_Main::File1, "&Datei", "&File"},
    {&TForm_Main::Exit1, "&Beenden", "E&xit"},
    {&TForm_Main::Help1, "&Hilfe", "&Help"},
    {&TForm_Main::Help2, "Uxmar &Hilfe", "Uxmar &Help"},
    {&TForm_Main::Version1, "Uxmar &Versionsinformationen", "Uxmar &Version informations"},
    {&TForm_Main::Button_Heliozentrisch, "Heliozentrisch", "Heliozentric"},
    {&TForm_Main::Label3, "Distanz zum Drehpunkt (Lj)", "Distance to rotation point (Ly)"},
    {&TForm_Main::Label2, "Rotationswinkel (rad)", "Rotation angle (rad)"},
}};

void Show_Captions(TForm_Main& form, bool english) {
    for (const Caption_Row& row : Caption_Table) {
        const char* text = english ? row.English : row.German;
        std::visit([&](auto member) { (form.*member)->SetCaption(text); }, row.Control);
    }
}

} // namespace

void TForm_Main::Opt_DeutschClick(TObject*) {
    Language = 0;
    Opt_Deutsch->SetChecked(true); // unchecks Opt_English: one radio group
    Show_Captions(*this, false);
}

void TForm_Main::Opt_EnglishClick(TObject*) {
    Language = 1;
    Opt_English->SetChecked(true);
    Show_Captions(*this, true);
}
