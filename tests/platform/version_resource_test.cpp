/*
 * Tests GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA on fixture files. The size
 * call reports how large a buffer the file's block needs. The info call fills a buffer of at least
 * that size from the file. The query call then finds a value by path inside the filled buffer.
 * Files that lack a block, hold a damaged one, or are missing must make the first two calls fail
 * without writing to the buffer.
 */
#include "platform/Version_Fixtures.h"
#include "platform/system/Version_Resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class VersionCalls : public ::testing::Test {
protected:
    // A folder for each test's own files, beside the block expected from the program description.
    Fixture_Folder folder;
    const std::vector<unsigned char> block = Build_Version_Block(Program_Description());

    // The block of the file as the three calls give it, empty when a call fails.
    std::vector<unsigned char> Read_Block(const std::string& file) {
        // Seeded with 77 so the check below shows that the size call sets the handle to 0 rather
        // than leaving it alone.
        std::uint32_t handle = 77;
        const std::uint32_t size = GetFileVersionInfoSizeA(file.c_str(), &handle);
        EXPECT_EQ(handle, 0u);
        // A size of 0 marks failure, and then the info call is not attempted.
        if (size == 0)
            return {};
        std::vector<unsigned char> data(size, 0);
        if (GetFileVersionInfoA(file.c_str(), handle, size, data.data()) == 0)
            return {};
        return data;
    }

    static std::string Query_Text(const std::vector<unsigned char>& data, const char* path) {
        void* value = nullptr;
        unsigned int length = 0;
        if (VerQueryValueA(data.data(), path, &value, &length) == 0)
            return "<none>";
        return std::string(static_cast<const char*>(value),
                           ::strnlen(static_cast<const char*>(value), length));
    }
};

} // namespace

TEST_F(VersionCalls, ReadTheBlockOfTheProgramFromItsFile) {
    const std::vector<unsigned char> data = Read_Block(Fixture_Paths::Program);
    EXPECT_EQ(data, block);
    EXPECT_EQ(Query_Text(data, "\\StringFileInfo\\040904E4\\FileVersion"), "1.8.0.0");
    EXPECT_EQ(Query_Text(data, "\\StringFileInfo\\040904E4\\LegalCopyRight"),
              "(C) The Uxmar Project");
    EXPECT_EQ(Query_Text(data, "\\StringFileInfo\\040904E4\\SpecialBuild"), "<none>");

    void* value = nullptr;
    unsigned int length = 0;
    ASSERT_NE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", &value, &length), 0);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(std::memcmp(value, "\x09\x04\xE4\x04", 4), 0);
    // An empty path gives the fixed part, just as the block lookup does.
    ASSERT_NE(VerQueryValueA(data.data(), "", &value, &length), 0);
    EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(static_cast<const VS_FIXEDFILEINFO*>(value)->dwFileType, 1u);
}

TEST_F(VersionCalls, FindNothingWithoutTheSectionOrInAFileThatIsNoProgram) {
    // None of these hold a usable block: a stripped program, the small program, plain text, an
    // empty file, a missing file, and blocks whose lengths are damaged.
    const std::string cases[] = {
        folder.Without_Version_Section("stripped", Fixture_Paths::Program),
        Fixture_Paths::Small_Program,
        folder.Write("notes.txt", "FileVersion 1.8.0.0\n"),
        folder.Write("empty", ""),
        folder.Path("missing"),
        folder.Program_With_Block("broken_block", {0xFF, 0xFF, 0, 0, 0, 0}),
        folder.Program_With_Block("tiny_block", {4, 0}),
    };
    for (const std::string& file : cases) {
        std::uint32_t handle = 0;
        EXPECT_EQ(GetFileVersionInfoSizeA(file.c_str(), &handle), 0u) << file;
        // The 0xAA filler must come back unchanged, showing that a failing call writes nothing.
        std::vector<unsigned char> data(64, 0xAA);
        EXPECT_EQ(GetFileVersionInfoA(file.c_str(), 0, 64, data.data()), 0) << file;
        EXPECT_EQ(data, std::vector<unsigned char>(64, 0xAA)) << file;
    }
    EXPECT_EQ(GetFileVersionInfoSizeA(nullptr, nullptr), 0u);
}

TEST_F(VersionCalls, ReadTheFileAgainAtEveryCall) {
    const std::string file = folder.Program_With_Block("program", block);
    std::vector<unsigned char> data = Read_Block(file);
    ASSERT_EQ(data, block);

    Version_Description changed = Program_Description();
    // Strings[2] of the first table is FileVersion, as the query below shows. The file is
    // rewritten under the same name, so the second read succeeds only if nothing was kept from the
    // first call.
    changed.String_Tables[0].Strings[2].second = "1.9.0.0";
    folder.Program_With_Block("program", Build_Version_Block(changed));
    ASSERT_NE(
        GetFileVersionInfoA(file.c_str(), 0, static_cast<std::uint32_t>(data.size()), data.data()),
        0);
    EXPECT_EQ(Query_Text(data, "\\StringFileInfo\\040904E4\\FileVersion"), "1.9.0.0");
}

TEST_F(VersionCalls, LeaveABufferTooSmallForTheBlockUntouched) {
    const std::string file = folder.Program_With_Block("program", block);
    // One byte short of the block: the call fails and leaves every byte zero.
    std::vector<unsigned char> data(block.size() - 1, 0);
    EXPECT_EQ(
        GetFileVersionInfoA(file.c_str(), 0, static_cast<std::uint32_t>(data.size()), data.data()),
        0);
    EXPECT_EQ(data, std::vector<unsigned char>(block.size() - 1, 0));
    // A zero-filled buffer, as a reader allocates it, holds no block.
    EXPECT_EQ(Query_Text(data, ""), "<none>");
    // A null buffer fails, even with a size large enough for the block.
    EXPECT_EQ(GetFileVersionInfoA(file.c_str(), 0, 1000, nullptr), 0);
}

TEST_F(VersionCalls, QueryFailsCleanlyOnMissingArgumentsAndPaths) {
    // The value starts out pointing at itself and the length at 99, so the test can see that a
    // failed query resets both to null and 0.
    void* value = &value;
    unsigned int length = 99;
    EXPECT_EQ(VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\Nothing", &value, &length),
              0);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(length, 0u);
    // Each null argument on its own makes the query fail.
    EXPECT_EQ(VerQueryValueA(nullptr, "", &value, &length), 0);
    EXPECT_EQ(VerQueryValueA(block.data(), nullptr, &value, &length), 0);
    EXPECT_EQ(VerQueryValueA(block.data(), "", nullptr, &length), 0);
    EXPECT_EQ(VerQueryValueA(block.data(), "", &value, nullptr), 0);
}
