#pragma once

#include <cstdint>

// Where the pointer was at the last move over the picture, in the picture's own pixels. Every
// move records it, whatever buttons and keys are held, so a drag that pauses while a key is held
// resumes without a jump; nothing resets it at a press or a release.
extern std::int32_t Mouse_X_Old;
extern std::int32_t Mouse_Y_Old;
