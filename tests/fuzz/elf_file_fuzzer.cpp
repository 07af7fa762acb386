// Fuzzes the ELF reading with hostile files: the section lookup and the program test.

#include "platform/system/Elf_File.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size heap copy, so that AddressSanitizer sees any read past the file.
    const std::vector<unsigned char> file(data, data + size);
    const Elf_Source source{file.size(),
                            [&file](std::uint64_t offset, void* out, std::size_t count) {
                                if (offset > file.size() || count > file.size() - offset)
                                    return false;
                                std::memcpy(out, file.data() + offset, count);
                                return true;
                            }};
    const auto section = Read_Elf_Section(source, ".version_resource", 0xFFFF);
    if (section && section->size() > 0xFFFF)
        __builtin_trap();
    Is_Elf_Program(source);
    return 0;
}
