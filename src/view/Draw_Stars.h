#pragma once

class TImage;

// Draws every star of every checked constellation that lies in front of the viewer as a white
// disc sized by its magnitude, over whatever the picture already holds.
void Draw_Stars(TImage* image);
