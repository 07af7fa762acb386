#pragma once

#include <cstdint>

// The version calls over a program file's version block (Version_Block_Layout.h), which the
// build puts into the file's version_resource section. Each call reads the file on disk afresh:
// a copy of the program without that section has no version information. The running
// program's own path reads the program as it runs, also once its file has been replaced or
// deleted. A section that does not hold a well-formed block reads as no version information;
// nonzero means success.

// The size in bytes of the file's version block, 0 when it has none. handle is set to 0.
std::uint32_t GetFileVersionInfoSizeA(const char* file_name, std::uint32_t* handle);

// Copies the whole version block into data, which has size bytes; 0, with data untouched, when
// the file has no block or the block does not fit. handle is not used.
int GetFileVersionInfoA(const char* file_name, std::uint32_t handle, std::uint32_t size,
                        void* data);

// Looks up sub_block ("\" for the fixed file information, "\VarFileInfo\Translation",
// "\StringFileInfo\<language><code page>\<name>"; names match without regard to case) in a block
// that GetFileVersionInfoA filled. On success value points at the value inside the block and
// length gives its bytes (a text value counts its NUL); on failure they are null and 0.
int VerQueryValueA(const void* block, const char* sub_block, void** value, unsigned int* length);
