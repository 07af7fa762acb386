#include "TForm_Main.h"

#include "state/Main_Window_Globals.h"

TForm_Main::~TForm_Main() {
    // The boxes and buffers go with the form's controls; nothing may point at them afterwards.
    if (Form_Main == this) {
        Form_Main = nullptr;
        CheckBox_Const = {};
        Image_Buffer = {};
    }
}
