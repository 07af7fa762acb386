#pragma once

// Reads the system's font configuration and the font caches it names, as the first font a
// program asks for would. It needs nothing of Qt and may run on any thread; once it has
// returned, Qt's first font look-up finds the configuration ready.
void Load_Font_Configuration();
