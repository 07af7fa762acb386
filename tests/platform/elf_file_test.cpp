/*
 * Tests the ELF section reader and the program check against in-memory copies of fixture files.
 * Memory wraps a byte vector as an Elf_Source, and Get and With read and patch header fields at
 * byte offsets. Section_Header_At and Segment_Header_At find the fields that the damage cases
 * patch. The fixture writes a program that carries a version block, and the tests pass the intact,
 * damaged, truncated or other fixture files to Read_Elf_Section, Is_Elf_Program and With_Elf_File.
 */
#include "platform/Version_Fixtures.h"
#include "platform/system/Elf_File.h"
#include "platform/system/Version_Block_Layout.h"

#include <QFile>
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstring>

namespace {

using Bytes = std::vector<unsigned char>;

// Throws when the file cannot be opened, so a missing fixture fails the test instead of being read
// as an empty file.
Bytes Read_All(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// The bytes as a file; the reader copies nothing it was not asked for.
Elf_Source Memory(const Bytes& bytes) {
    // The lambda captures bytes by reference, so the vector must outlive the source. The test is
    // written as count > size - offset so that offset + count cannot overflow: with size 100,
    // offset 96 and count 8, 8 > 4 refuses the read.
    return {bytes.size(), [&bytes](std::uint64_t offset, void* out, std::size_t count) {
                if (offset > bytes.size() || count > bytes.size() - offset)
                    return false;
                std::memcpy(out, bytes.data() + offset, count);
                return true;
            }};
}

// Uses the same name and size limit as the version reads under test, and gives nullopt when the
// section is absent or refused.
std::optional<Bytes> Version_Section(const Bytes& file) {
    return Read_Elf_Section(Memory(file), Version_Section_Name, Version_Block_Max_Size);
}

// Uses memcpy because header fields at arbitrary file offsets need not be aligned for T. There is
// no bounds check, so at + sizeof(T) must lie within the file.
template <typename T> T Get(const Bytes& file, std::size_t at) {
    T value;
    std::memcpy(&value, file.data() + at, sizeof value);
    return value;
}

// Takes the file by value and returns the patched copy, so each damage case gets its own copy and
// patches can nest.
template <typename T> Bytes With(Bytes file, std::size_t at, T value) {
    std::memcpy(file.data() + at, &value, sizeof value);
    return file;
}

// Where the header of the section called name lies in a well-formed 64-bit file.
std::size_t Section_Header_At(const Bytes& file, const char* name) {
    // Section names are offsets into the name table that e_shstrndx points to. There are no bounds
    // checks here, so only the intact fixture may be searched.
    const auto header = Get<Elf64_Ehdr>(file, 0);
    const auto names =
        Get<Elf64_Shdr>(file, header.e_shoff + header.e_shstrndx * sizeof(Elf64_Shdr));
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const std::size_t at = header.e_shoff + i * sizeof(Elf64_Shdr);
        const auto section = Get<Elf64_Shdr>(file, at);
        if (std::strcmp(
                reinterpret_cast<const char*>(file.data() + names.sh_offset + section.sh_name),
                name) == 0)
            return at;
    }
    throw std::runtime_error(std::string("no section ") + name);
}

// Returns the offset of the first program header whose p_type matches.
std::size_t Segment_Header_At(const Bytes& file, std::uint32_t type) {
    const auto header = Get<Elf64_Ehdr>(file, 0);
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        const std::size_t at = header.e_phoff + i * sizeof(Elf64_Phdr);
        if (Get<Elf64_Phdr>(file, at).p_type == type)
            return at;
    }
    throw std::runtime_error("no such segment");
}

// Each test gets a fresh folder and program, built from Program_Description and then read back as
// bytes.
class ElfFile : public ::testing::Test {
protected:
    Fixture_Folder folder;
    const Bytes block = Build_Version_Block(Program_Description());
    const Bytes program = Read_All(folder.Program_With_Block("with_block", block));
};

} // namespace

TEST_F(ElfFile, ReadsTheVersionSectionOfAProgramAndOfTheRealOne) {
    EXPECT_EQ(Version_Section(program), block);
    // The real program carries the block of version_info.json, which the tests' description
    // repeats.
    EXPECT_EQ(Version_Section(Read_All(Fixture_Paths::Program)), block);
    // The small program has no version section.
    EXPECT_EQ(Version_Section(Read_All(Fixture_Paths::Small_Program)), std::nullopt);
    // A limit one byte below the block's size refuses the section rather than cutting it short.
    EXPECT_EQ(Read_Elf_Section(Memory(program), Version_Section_Name, block.size() - 1),
              std::nullopt);
    // Names must match exactly, so this other name finds nothing.
    EXPECT_EQ(Read_Elf_Section(Memory(program), ".version", Version_Block_Max_Size), std::nullopt);
}

TEST_F(ElfFile, FindsNothingInDamagedHeaders) {
    // Header offsets of the version section and of the name table, used to damage fields in those
    // two entries.
    const std::size_t version = Section_Header_At(program, Version_Section_Name);
    const auto header = Get<Elf64_Ehdr>(program, 0);
    const std::size_t names = header.e_shoff + header.e_shstrndx * sizeof(Elf64_Shdr);
    // Each case changes one header field, or two where noted, in a fresh copy. What is printed
    // when a case fails.
    const struct {
        const char* What;
        Bytes File;
    } cases[] = {
        {"not ELF", With<std::uint8_t>(program, EI_MAG1, 'X')},
        {"big-endian", With<std::uint8_t>(program, EI_DATA, ELFDATA2MSB)},
        {"unknown class", With<std::uint8_t>(program, EI_CLASS, 9)},
        {"section table past the end",
         With<std::uint64_t>(program, offsetof(Elf64_Ehdr, e_shoff), program.size())},
        {"section table offset overflowing",
         With<std::uint64_t>(program, offsetof(Elf64_Ehdr, e_shoff), ~std::uint64_t{0} - 8)},
        {"no section table", With<std::uint64_t>(program, offsetof(Elf64_Ehdr, e_shoff), 0)},
        {"entries too small", With<std::uint16_t>(program, offsetof(Elf64_Ehdr, e_shentsize), 8)},
        {"entries of size 0", With<std::uint16_t>(program, offsetof(Elf64_Ehdr, e_shentsize), 0)},
        {"too many sections", With<std::uint16_t>(program, offsetof(Elf64_Ehdr, e_shnum), 0xFEFF)},
        {"huge count in section 0",
         With<std::uint64_t>(With<std::uint16_t>(program, offsetof(Elf64_Ehdr, e_shnum), 0),
                             header.e_shoff + offsetof(Elf64_Shdr, sh_size), ~std::uint64_t{0})},
        {"name table index out of range",
         With<std::uint16_t>(program, offsetof(Elf64_Ehdr, e_shstrndx), header.e_shnum)},
        {"name table past the end",
         With<std::uint64_t>(program, names + offsetof(Elf64_Shdr, sh_offset), program.size())},
        {"name table without file contents",
         With<std::uint32_t>(program, names + offsetof(Elf64_Shdr, sh_type), SHT_NOBITS)},
        {"name past the name table",
         With<std::uint32_t>(program, version + offsetof(Elf64_Shdr, sh_name), 0xFFFFFF)},
        {"contents past the end",
         With<std::uint64_t>(program, version + offsetof(Elf64_Shdr, sh_offset),
                             program.size() - 4)},
        {"contents overflowing",
         With<std::uint64_t>(program, version + offsetof(Elf64_Shdr, sh_size), ~std::uint64_t{0})},
        {"section without file contents",
         With<std::uint32_t>(program, version + offsetof(Elf64_Shdr, sh_type), SHT_NOBITS)},
    };
    // Every damaged copy must read as having no version section.
    for (const auto& c : cases)
        EXPECT_EQ(Version_Section(c.File), std::nullopt) << c.What;
}

// Sizes step by 1 up to 128 and by 61 after that. This covers every byte of the file header and
// samples the rest. Is_Elf_Program is called only so that it runs on each prefix; its answer is
// not checked.
TEST_F(ElfFile, FindsNothingInAnyTruncatedCopy) {
    // The section table lies at the end, so no shorter copy has the section.
    for (std::size_t size = 0; size < program.size(); size += size < 128 ? 1 : 61) {
        const Bytes prefix(program.begin(), program.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(Version_Section(prefix), std::nullopt) << size;
        Is_Elf_Program(Memory(prefix));
    }
}

TEST_F(ElfFile, TellsProgramsFromLibrariesAndOtherFiles) {
    EXPECT_TRUE(Is_Elf_Program(Memory(Read_All(Fixture_Paths::Program))));
    // Shows why the PIE mark matters: the toolchain's programs are ET_DYN, just as libraries are.
    EXPECT_EQ(Get<Elf64_Ehdr>(program, 0).e_type, ET_DYN) << "the toolchain builds PIE programs";
    EXPECT_TRUE(Is_Elf_Program(Memory(program)));
    const Bytes fixed = Read_All(Fixture_Paths::Small_Fixed_Program);
    EXPECT_EQ(Get<Elf64_Ehdr>(fixed, 0).e_type, ET_EXEC);
    EXPECT_TRUE(Is_Elf_Program(Memory(fixed)));
    // A shared library is ET_DYN without the marks of a program, so it is refused.
    EXPECT_FALSE(Is_Elf_Program(Memory(Read_All(Fixture_Paths::Library))));
    EXPECT_FALSE(Is_Elf_Program(Memory(Bytes{'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h'})));
    EXPECT_FALSE(Is_Elf_Program(Memory(Bytes{})));

    // Without its interpreter a PIE program is still told by its PIE mark...
    const Bytes no_interpreter =
        With<std::uint32_t>(program, Segment_Header_At(program, PT_INTERP), PT_NOTE);
    EXPECT_TRUE(Is_Elf_Program(Memory(no_interpreter)));
    // ...and without that too it reads as a library.
    const Bytes unmarked =
        With<std::uint32_t>(no_interpreter, Segment_Header_At(program, PT_DYNAMIC), PT_NOTE);
    // Same PT_DYNAMIC lookup on the original offsets, since only segment types, not positions,
    // changed.
    EXPECT_FALSE(Is_Elf_Program(Memory(unmarked)));
    // An overflowing program-header offset or an entry size of 0 must also give false, not a read
    // past the bytes.
    EXPECT_FALSE(Is_Elf_Program(Memory(
        With<std::uint64_t>(no_interpreter, offsetof(Elf64_Ehdr, e_phoff), ~std::uint64_t{0}))));
    EXPECT_FALSE(Is_Elf_Program(
        Memory(With<std::uint16_t>(no_interpreter, offsetof(Elf64_Ehdr, e_phentsize), 0))));
}

TEST_F(ElfFile, OpensOnlyRegularFiles) {
    int calls = 0;
    const auto count = [&](const Elf_Source&) { ++calls; };
    // Missing paths, the empty name and a FIFO all fail without calling the callback.
    EXPECT_FALSE(With_Elf_File(folder.Path("missing"), count));
    EXPECT_FALSE(With_Elf_File(folder.Path(""), count));
    const std::string pipe = folder.Path("pipe");
    // A FIFO opened for reading could block until a writer appears; this check expects a quick
    // false instead.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(With_Elf_File(pipe, count)) << "and does not wait for a writer";
    EXPECT_EQ(calls, 0);

    std::optional<Bytes> section;
    // The callback receives a source over the open file, and the section read through it matches
    // the in-memory read.
    EXPECT_TRUE(With_Elf_File(folder.Path("with_block"), [&](const Elf_Source& source) {
        section = Read_Elf_Section(source, Version_Section_Name, Version_Block_Max_Size);
    }));
    EXPECT_EQ(section, block);
}
