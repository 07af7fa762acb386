#pragma once

#include <functional>

// Every read of a file's version block in this test program passes here first: the program is
// linked with GetFileVersionInfoA wrapped (-Wl,--wrap), so a test can count the reads and change
// the file on disk between them. Each call still reads the file for real.
extern int Version_Block_Reads;
// Called with the number of the read (counting from 1 since the count was last reset) before
// the file is read; empty by default.
extern std::function<void(int read)> Before_Version_Block_Read;
