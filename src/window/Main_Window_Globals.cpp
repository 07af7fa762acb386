/*
 * Defines the two main-window globals; the counter starts at zero.
 */
#include "Main_Window_Globals.h"

std::int32_t Swing_Counter = 0;
std::string Caption_Text;
