#pragma once

// How many times the sky view has redrawn since the count was last reset. The test program is
// linked with Draw_View wrapped (-Wl,--wrap), so every call is counted and then drawn for real.
extern int Redraws;
