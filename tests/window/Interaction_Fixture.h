#pragma once

#include "Main_Window_Fixture.h"
#include "Real_Input.h"
#include "window/Mouse_Steering.h"

// The main window shown at the stored form's client area, as the user works it; the pointer has not
// yet been over the picture, as at program start.
class Interaction : public Main_Window {
protected:
    void SetUp() override {
        Main_Window::SetUp();
        Mouse_X_Old = 0;
        Mouse_Y_Old = 0;
        Show_With_Client(1016, 749);
        Redraws = 0;
    }
};
