#include "Redraw_Counter.h"

int Redraws = 0;

// The linker sends every call of Draw_View() from the other objects here.
extern "C" void __real__Z9Draw_Viewv();
extern "C" void __wrap__Z9Draw_Viewv() {
    ++Redraws;
    __real__Z9Draw_Viewv();
}
