/*
 * Tests Find_Version_Value, which walks a block of nested nodes by a backslash path and gives back
 * a span inside the block. Also tests Write_Version_Block, which lays nodes out on four-byte
 * boundaries. Program_Block, built from the shared program description, is the intact reference
 * that the damage tests copy and alter. Look_Up runs every lookup on an exact-size heap copy and
 * checks that any span it finds lies inside that copy.
 */
#include "platform/Version_Fixtures.h"
#include "platform/system/Version_Block_Parser.h"
#include "platform/system/Version_Block_Writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Holds the outcome of one lookup: whether the path was found, and a copy of the value's bytes,
// left empty when it was not.
struct Lookup {
    bool Found{false};
    std::vector<unsigned char> Bytes;
};

// Looks up path in a heap copy of exactly the block's bytes, so that AddressSanitizer sees any
// read past them.
Lookup Look_Up(const std::vector<unsigned char>& block, const std::string& path) {
    std::vector<unsigned char> copy(block);
    Version_Value value;
    Lookup result;
    result.Found = Find_Version_Value(copy.data(), copy.size(), path, value);
    if (result.Found) {
        // The span must start at or after the copy's first byte and end at or before its last,
        // whatever the block says.
        EXPECT_GE(value.Data, copy.data());
        EXPECT_LE(value.Data + value.Length, copy.data() + copy.size());
        result.Bytes.assign(value.Data, value.Data + value.Length);
    }
    return result;
}

// Text values are stored with their terminating NUL, so the expected bytes include it: Text("1.0")
// is the four bytes '1', '.', '0', 0.
std::vector<unsigned char> Text(const std::string& text) {
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Built once for the whole file; tests that alter bytes work on copies.
const std::vector<unsigned char> Program_Block = Build_Version_Block(Program_Description());

} // namespace

TEST(VersionBlockLookup, FindsTheRootTheTranslationsAndTheStringsOfTheProgramBlock) {
    // An empty path, one backslash and two backslashes all name the root, whose value is the whole
    // fixed part.
    for (const char* root : {"", "\\", "\\\\"}) {
        const Lookup fixed = Look_Up(Program_Block, root);
        ASSERT_TRUE(fixed.Found) << root;
        ASSERT_EQ(fixed.Bytes.size(), sizeof(VS_FIXEDFILEINFO));
        VS_FIXEDFILEINFO info;
        std::memcpy(&info, fixed.Bytes.data(), sizeof info);
        EXPECT_EQ(info.dwSignature, VS_FFI_SIGNATURE);
        EXPECT_EQ(info.dwFileVersionMS, 0x00010008u);
        EXPECT_EQ(info.dwFileFlagsMask, 0x3Fu);
        EXPECT_EQ(info.dwFileType, 1u);
    }
    // The four bytes read as the little-endian words 0x0409 and 0x04E4, whose hex digits spell the
    // string table's name, 040904E4.
    EXPECT_EQ(Look_Up(Program_Block, "\\VarFileInfo\\Translation").Bytes,
              (std::vector<unsigned char>{0x09, 0x04, 0xE4, 0x04}));
    EXPECT_EQ(Look_Up(Program_Block, "\\StringFileInfo\\040904E4\\FileVersion").Bytes,
              Text("1.8.0.0"));
    EXPECT_EQ(Look_Up(Program_Block, "\\StringFileInfo\\040904E4\\ProductVersion").Bytes,
              Text("1.0.0.0"));
}

TEST(VersionBlockLookup, MatchesNamesWithoutRegardToCaseButOnlyWhole) {
    const struct {
        const char* Path;
        bool Found;
    } cases[] = {
        {"\\StringFileInfo\\040904E4\\LegalCopyRight", true},
        {"\\stringfileinfo\\040904e4\\LEGALCOPYRIGHT", true},
        {"\\StringFileInfo\\040904E4\\OriginalFileName", true},
        {"StringFileInfo\\040904E4\\LegalTradeMarks", true},
        {"\\StringFileInfo\\040904E4\\LegalCopy", false},
        {"\\StringFileInfo\\040904E4\\LegalCopyrights", false},
        {"\\StringFileInfo\\040904E4\\SpecialBuild", false},
        {"\\StringFileInfo\\04090000\\FileVersion", false},
        {"\\VarFileInfo\\Translation\\More", false},
    };
    // Names match without regard to case, and the leading backslash may be left out. A shorter or
    // longer name does not match, nor does a path that goes on below a leaf value.
    for (const auto& c : cases)
        EXPECT_EQ(Look_Up(Program_Block, c.Path).Found, c.Found) << c.Path;
    EXPECT_EQ(Look_Up(Program_Block, "\\stringfileinfo\\040904e4\\LEGALCOPYRIGHT").Bytes,
              Text("(C) The Uxmar Project"));
}

TEST(VersionBlockLookup, GivesAValueStoredEmptyAsAnEmptyString) {
    for (const char* name : {"InternalName", "ProductName", "Comments"}) {
        const Lookup value =
            Look_Up(Program_Block, std::string("\\StringFileInfo\\040904E4\\") + name);
        ASSERT_TRUE(value.Found) << name;
        EXPECT_EQ(value.Bytes, Text("")) << name;
    }
    // A node without a value at all reads as an empty text too.
    std::vector<unsigned char> copy(Program_Block);
    Version_Value value;
    ASSERT_TRUE(Find_Version_Value(copy.data(), copy.size(), "\\StringFileInfo", value));
    EXPECT_EQ(value.Length, 0u);
    EXPECT_EQ(*value.Data, 0);
}

TEST(VersionBlockLookup, RefusesARootWithoutACompleteFixedPartButFindsItsChildren) {
    // A root value of 51 bytes, one short of the 52-byte fixed part: the root itself is refused,
    // but the walk still passes over it to the children.
    Version_Node root{
        "VS_VERSION_INFO",
        Version_Value_Binary,
        std::vector<unsigned char>(51, 0xAB),
        {Version_Node{
            "VarFileInfo",
            Version_Value_Text,
            {},
            {Version_Node{"Translation", Version_Value_Binary, {0x07, 0x04, 0xB0, 0x04}, {}}}}}};
    const std::vector<unsigned char> block = Write_Version_Block(root);
    EXPECT_FALSE(Look_Up(block, "").Found);
    EXPECT_FALSE(Look_Up(block, "\\").Found);
    EXPECT_TRUE(Look_Up(block, "\\VarFileInfo\\Translation").Found);
}

TEST(VersionBlockLookup, RefusesATextValueWithoutItsNul) {
    Version_Node table{"040904E4", Version_Value_Text, {}, {}};
    // Written without its NUL, so the lookup must refuse it. Its sibling, made by
    // Version_Text_Node, is still found.
    table.Children.push_back({"FileVersion", Version_Value_Text, {'1', '.', '8'}, {}});
    table.Children.push_back(Version_Text_Node("ProductVersion", "1.0"));
    Version_Node root{"VS_VERSION_INFO",
                      Version_Value_Binary,
                      std::vector<unsigned char>(sizeof(VS_FIXEDFILEINFO), 0),
                      {Version_Node{"StringFileInfo", Version_Value_Text, {}, {table}}}};
    const std::vector<unsigned char> block = Write_Version_Block(root);
    EXPECT_FALSE(Look_Up(block, "\\StringFileInfo\\040904E4\\FileVersion").Found);
    EXPECT_EQ(Look_Up(block, "\\StringFileInfo\\040904E4\\ProductVersion").Bytes, Text("1.0"));
}

// Where the program block's parts lie, for the damage below.
constexpr std::size_t String_Table_Start = 0x64;
// As the writer test shows, a node starts with its length, followed at +2 by its value length and
// at +4 by its value type, each a little-endian 16-bit word.
constexpr std::size_t First_String_Start = 0x74;

TEST(VersionBlockLookup, FailsOnDamagedStructure) {
    // Copies Program_Block and overwrites bytes from offset at, so each case damages exactly one
    // field.
    const auto damaged = [](std::size_t at, std::vector<unsigned char> bytes) {
        std::vector<unsigned char> block(Program_Block);
        std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(at));
        return block;
    };
    const std::string company = "\\StringFileInfo\\040904E4\\CompanyName";
    ASSERT_TRUE(Look_Up(Program_Block, company).Found);
    const struct {
        const char* What;
        std::vector<unsigned char> Block;
    } cases[] = {
        {"root shorter than its header", damaged(0, {5, 0})},
        {"root longer than the block", damaged(0, {0xFF, 0xFF})},
        {"child longer than its parent", damaged(String_Table_Start, {0xF0, 0x7F})},
        {"child shorter than a header", damaged(First_String_Start, {3, 0})},
        {"key without its NUL", damaged(First_String_Start, {10, 0})},
        {"value past the node", damaged(First_String_Start + 2, {0x40, 0})},
        {"unknown value type", damaged(First_String_Start + 4, {7, 0})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Look_Up(c.Block, company).Found) << c.What;
    // Every shorter prefix, down to the empty block, must fail even for the root, because the
    // root's stated length then exceeds the bytes given.
    for (std::size_t size = 0; size < Program_Block.size(); ++size) {
        const std::vector<unsigned char> prefix(
            Program_Block.begin(), Program_Block.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(Look_Up(prefix, "").Found) << size;
    }
}

TEST(VersionBlockLookup, NeverReadsPastTheBlockWhateverAByteSays) {
    // Every byte set to a few telling values, every path looked up: what is found lies inside
    // the block, and AddressSanitizer watches the exact-size copies for any read past them.
    const char* paths[] = {"", "\\VarFileInfo\\Translation",
                           "\\StringFileInfo\\040904E4\\CompanyName",
                           "\\StringFileInfo\\040904E4\\Comments", "\\StringFileInfo\\040904E4\\X"};
    // That makes five values at each offset, times five paths. Nothing is asserted beyond
    // Look_Up's own bounds checks and the sanitizer.
    for (std::size_t at = 0; at < Program_Block.size(); ++at)
        for (unsigned char byte : {0x00, 0x01, 0x06, 0x7F, 0xFF}) {
            std::vector<unsigned char> block(Program_Block);
            block[at] = byte;
            for (const char* path : paths)
                Look_Up(block, path);
        }
}

TEST(VersionBlockWriter, LaysNodesOutOnFourByteBoundaries) {
    const std::vector<unsigned char> block =
        Write_Version_Block({"A", Version_Value_Text, {'x', 0}, {Version_Text_Node("BC", "y")}});
    // Each length covers the node's children but not the padding after it.
    const std::vector<unsigned char> expected = {
        26, 0, 2, 0, 1, 0, 'A', 0,   'x', 0, 0, 0,          // root: header, key, value, padding
        14, 0, 2, 0, 1, 0, 'B', 'C', 0,   0, 0, 0, 'y', 0}; // child: header, key, padding, value
    EXPECT_EQ(block, expected);
    // Formats the two 16-bit words as eight upper-case, zero-padded hex digits.
    EXPECT_EQ(Version_Table_Name({0x0407, 0x04B0}), "040704B0");
    EXPECT_EQ(Version_Table_Name({0x0009, 0x0000}), "00090000");
}

TEST(VersionBlockWriter, RefusesWhatTheLayoutCannotHold) {
    // A key with an embedded NUL cannot be stored as a NUL-ended key. A text of 70000 characters
    // overflows the 16-bit length field.
    EXPECT_THROW(Write_Version_Block({std::string("A\0B", 3), Version_Value_Text, {}, {}}),
                 std::invalid_argument);
    EXPECT_THROW(Write_Version_Block(Version_Text_Node("Big", std::string(70000, 'x'))),
                 std::length_error);
}
