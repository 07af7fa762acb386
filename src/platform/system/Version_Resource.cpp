/*
 * Reads a program file's version section through its ELF image and serves it through three calls:
 * the block's size, a copy of the block, and a lookup of one value inside a copied block. The two
 * file calls each read the section anew through Read_Version_Section. In both, the block's own
 * length, not the section's size, decides how many bytes count. VerQueryValueA works only on the
 * caller's buffer and never touches the file.
 */
#include "Version_Resource.h"

#include "Elf_File.h"
#include "Running_Program.h"
#include "Version_Block_Layout.h"
#include "Version_Block_Parser.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

std::optional<std::vector<unsigned char>> Read_Version_Section(const char* file_name) {
    // Stays unset when file_name is null or the callback never assigns a section.
    std::optional<std::vector<unsigned char>> section;
    if (file_name)
        With_Elf_File(File_To_Open(file_name), [&](const Elf_Source& source) {
            section = Read_Elf_Section(source, Version_Section_Name, Version_Block_Max_Size);
        });
    return section;
}

} // namespace

std::uint32_t GetFileVersionInfoSizeA(const char* file_name, std::uint32_t* handle) {
    if (handle)
        *handle = 0;
    const auto section = Read_Version_Section(file_name);
    if (!section)
        return 0;
    return static_cast<std::uint32_t>(Version_Block_Length(section->data(), section->size()));
}

int GetFileVersionInfoA(const char* file_name, std::uint32_t /*handle*/, std::uint32_t size,
                        void* data) {
    if (!data)
        return 0;
    const auto section = Read_Version_Section(file_name);
    if (!section)
        return 0;
    const std::size_t length = Version_Block_Length(section->data(), section->size());
    // A zero length marks a section without a well-formed block. A buffer too small gets nothing,
    // not a truncated copy: size 100 against a 120-byte block returns 0.
    if (length == 0 || length > size)
        return 0;
    // Only the block is copied; any section bytes past its length are left out.
    std::memcpy(data, section->data(), length);
    return 1;
}

int VerQueryValueA(const void* block, const char* sub_block, void** value, unsigned int* length) {
    // The outputs are cleared before any check, so every failure leaves them null and 0.
    if (value)
        *value = nullptr;
    if (length)
        *length = 0;
    if (!block || !sub_block || !value || !length)
        return 0;
    // The block's own length bounds the lookup: GetFileVersionInfoA wrote no more than its
    // buffer holds.
    const auto* bytes = static_cast<const unsigned char*>(block);
    Version_Value found;
    if (!Find_Version_Value(bytes, Version_Block_Length(bytes, Version_Block_Max_Size), sub_block,
                            found))
        return 0;
    *value = const_cast<unsigned char*>(found.Data);
    *length = static_cast<unsigned int>(found.Length);
    return 1;
}
