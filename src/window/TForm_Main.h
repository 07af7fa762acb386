#pragma once

#include "platform/TForm.h"

class TPanel;
class TImage;
class TCheckBox;

// The main window: one member per control of its stored form, and the event handlers.
class TForm_Main : public TForm {
public:
    using TForm::TForm;

    TPanel* Panel_Bild{nullptr};
    TImage* Image1{nullptr};
};
