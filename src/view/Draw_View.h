#pragma once

// Draws one frame of the sky view into the back buffer that Buffer_Index names (hidden first),
// copies it into the visible picture Image1, whose bitmap takes the picture panel's size less
// its 2-pixel bevel, and flips Buffer_Index to the other buffer.
void Draw_View();
