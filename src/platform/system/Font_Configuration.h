#pragma once

// Reads the system's font configuration and the font caches it names, as the first font a
// program asks for would. It needs nothing of Qt and may run on any thread; once it has
// returned, Qt's first font look-up finds the configuration ready.
void Load_Font_Configuration();

// Reads Qt's list of the installed fonts, as its first font look-up would. It needs the
// application object, and may run on any thread meanwhile: Qt's font list is thread-safe, and a
// look-up on the user-interface thread waits for a reading under way rather than starting its
// own.
void Load_Font_List();
