#pragma once

#include <string>

// The running program's own file. The system keeps the image that runs after its file has been
// replaced (as a package upgrade does, renaming a new file over the old) or deleted; opening
// Running_Image reaches that image, where opening the program's path would reach the new file,
// or nothing.

inline constexpr const char* Running_Image = "/proc/self/exe";

// The path the program was started from, as the bytes the system holds whatever their
// encoding, without the " (deleted)" that the kernel appends to it once the file has been
// replaced or deleted; empty when the system does not tell.
std::string Running_Program_Path();

// A name that opens the running program's own file: its path (Running_Program_Path), or, when
// the path is too long for the system to tell (a program deeper in folders than PATH_MAX, or one
// whose path grew past it by the kernel's " (deleted)"), the running image; empty when the
// system tells neither. The running image names the program only within this process.
std::string Running_Program_Name();

// What to open to read the file at path: the running image when path is the running program's
// path, so that the program reads what runs; else path itself.
std::string File_To_Open(const std::string& path);
