/*
 * Storage for the main window's shared globals; each starts zero, false, null or empty until
 * start-up sets it.
 */
#include "Main_Window_Globals.h"

std::int32_t Swing_Counter = 0;
std::string Caption_Text;
TForm_Main* Form_Main = nullptr;
One_Based_Array<TCheckBox*, Max_Const> CheckBox_Const{};
std::array<TImage*, 2> Image_Buffer{};
std::uint8_t Buffer_Index = 0;
bool Stop_Swing = false;
std::uint8_t Language = 0;
