#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads what the version and shell calls need from an ELF file: one section's contents and
// whether the file is a program the loader can start. Only little-endian ELF files are read.
// Every offset and count the file gives is checked against the file's size before it is used,
// so a truncated or hostile file reads as having nothing, never as a crash.

// Reads count bytes at offset into out; false when they are not all there.
using Elf_Reader = std::function<bool(std::uint64_t offset, void* out, std::size_t count)>;

struct Elf_Source {
    std::uint64_t Size{0};
    Elf_Reader Read;
};

// The contents of the first section called name, when it has file contents of at most
// max_size bytes.
std::optional<std::vector<unsigned char>>
Read_Elf_Section(const Elf_Source& source, std::string_view name, std::size_t max_size);

// True for a program: a fixed-address executable, or a position-independent one (which says
// ET_DYN like a shared library, but asks for a program interpreter or is marked as PIE).
bool Is_Elf_Program(const Elf_Source& source);

// Runs use on the regular file at path; false, without calling use, when it cannot be opened
// as one (a missing file, a directory, a pipe).
bool With_Elf_File(const std::string& path, const std::function<void(const Elf_Source&)>& use);
