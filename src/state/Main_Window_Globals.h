#pragma once

#include "records/Catalogue_Records.h"

#include <array>
#include <cstdint>
#include <string>

class TCheckBox;
class TImage;
class TForm_Main;

// Globals of the main window that the catalogue and the sky view reach as well.

// Frame counter of the swing animation; never reset by the swing, so a later swing goes on
// where the last one stopped. The catalogue's start-up sets it to 0.
extern std::int32_t Swing_Counter;

// Text of the window caption, set at every activation; emptied at program end.
extern std::string Caption_Text;

// The one main form; set before its creation handler runs.
extern TForm_Main* Form_Main;

// The constellation check boxes, numbered like the catalogue; a constellation is drawn exactly
// when its box is checked.
extern One_Based_Array<TCheckBox*, Max_Const> CheckBox_Const;

// The two off-screen pictures, and the index of the one the next frame is drawn into.
extern std::array<TImage*, 2> Image_Buffer;
extern std::uint8_t Buffer_Index;

// The request to end a running swing: set by the exit command, the close handler and a stop of
// the swing; cleared when a swing starts.
extern bool Stop_Swing;

// The interface language: 0 German, 1 English. Every start is German.
extern std::uint8_t Language;
