#pragma once

class TImage;

// Clears the picture (the fixed rectangle 0,0 - 4000,2000, black) and draws the figure lines of
// every checked constellation twice: in red with both ends on the 2500-light-year sphere, then
// in blue with each end at its own distance. A line is drawn only when both its ends are in
// front of the viewer.
void Draw_Lines(TImage* image);
