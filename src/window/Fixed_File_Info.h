#pragma once

#include "platform/system/Version_Block_Layout.h"

#include <cstdint>
#include <string>

// The fixed part of a version block: where it is, its file flags and its kind of file.

// The fixed part inside block (a buffer that GetFileVersionInfoA filled), or null when the block
// has none. The pointer lives as long as the block.
const VS_FIXEDFILEINFO* Get_FixedFileInfo(const void* block);

// True when flag is set both in the flags mask and in the flags; false for a null info.
bool Has_FileFlag(const VS_FIXEDFILEINFO* info, std::uint16_t flag);

// The kind of file by type and subtype ("Application", "Printer Driver", ...); empty for a null
// info and for a type or subtype without a name.
std::string FileType_Text(const VS_FIXEDFILEINFO* info);
