#pragma once

#include "TFileVersionInfo.h"

#include <string>

// Fills info from the file: the shell's type name, then, for a program with version
// information, the twelve string values of the first translation, the file flags and the kind
// of file. Clears info first; whatever cannot be read stays empty or false.
void Get_FileVersionInfo(const std::string& file_name, TFileVersionInfo& info);
