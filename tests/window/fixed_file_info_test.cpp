/*
 * Tests three helpers over a version block. FileType_Text turns a type and subtype into text, and
 * Has_FileFlag tests one flag bit against both mask and flags. Get_FixedFileInfo finds the fixed
 * part inside a block, or gives nullptr when there is none. A null info pointer gives empty text
 * and false.
 */
#include "platform/Version_Fixtures.h"
#include "window/Fixed_File_Info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Only types 3, 4 and 5 read the subtype. A subtype past a type's table gives empty text, and type
// 5 prints the subtype as eight hex digits, e.g. 0x1A as "0000001A". Types 6 and 8 and up give
// empty text.
TEST(FixedFileInfo, FileTypeTextFollowsTheTypeAndSubtypeTable) {
    const struct {
        std::uint32_t Type, Subtype;
        const char* Text;
    } cases[] = {
        {0, 0, "Unknown"},
        {0, 0xFFFFFFFF, "Unknown"},
        {1, 0, "Application"},
        {1, 7, "Application"},
        {2, 3, "DLL"},
        {3, 0, "Unknown Driver"},
        {3, 1, "Printer Driver"},
        {3, 2, "Keyboard Driver"},
        {3, 3, "Language Driver"},
        {3, 4, "Display Driver"},
        {3, 5, "Mouse Driver"},
        {3, 6, "Network Driver"},
        {3, 7, "System Driver"},
        {3, 8, "InstallableDriver"},
        {3, 9, "Sound Driver"},
        {3, 10, "Communications Driver"},
        {3, 11, ""},
        {3, 0xFFFFFFFF, ""},
        {4, 0, "Unknown Font"},
        {4, 1, "Raster Font"},
        {4, 2, "Vector Font"},
        {4, 3, "Truetype Font"},
        {4, 4, ""},
        {5, 0x1A, "Virtual Defice Identifier = 0000001A"},
        {5, 0, "Virtual Defice Identifier = 00000000"},
        {5, 0xFFFFFFFF, "Virtual Defice Identifier = FFFFFFFF"},
        {6, 0, ""},
        {7, 0, "Static-link Library"},
        {7, 0x80000000, "Static-link Library"},
        {8, 0, ""},
        {0x80000001, 0, ""},
    };
    for (const auto& c : cases) {
        // Mask 0x3F and flags 0 throughout; only type and subtype vary.
        const VS_FIXEDFILEINFO info = Fixed_Info(0x3F, 0, c.Type, c.Subtype);
        EXPECT_EQ(FileType_Text(&info), c.Text) << c.Type << "/" << c.Subtype;
    }
    EXPECT_EQ(FileType_Text(nullptr), "");
}

// For example, mask 0x37 lacks 0x08, so flags 0x08 do not count. Flags 0xFFFF0000 hold no low
// bits, so 0x10 is clear even under a full mask.
TEST(FixedFileInfo, AFlagCountsOnlyWhenSetInBothTheMaskAndTheFlags) {
    const struct {
        std::uint32_t Mask, Flags;
        std::uint16_t Flag;
        bool Set;
    } cases[] = {
        {0x3F, 0x08, 0x08, true},
        {0x37, 0x08, 0x08, false},
        {0x3F, 0x00, 0x08, false},
        {0x3F, 0x3F, 0x01, true},
        {0x3F, 0x3F, 0x20, true},
        {0x01, 0x3F, 0x02, false},
        {0xFFFFFFFF, 0xFFFF0000, 0x10, false},
    };
    for (const auto& c : cases) {
        const VS_FIXEDFILEINFO info = Fixed_Info(c.Mask, c.Flags);
        EXPECT_EQ(Has_FileFlag(&info, c.Flag), c.Set) << c.Mask << " " << c.Flags << " " << c.Flag;
    }
    for (std::uint16_t flag : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20})
        EXPECT_FALSE(Has_FileFlag(nullptr, flag));
    // Clear flags do not change the type text.
    const VS_FIXEDFILEINFO program = Fixed_Info(0x3F, 0);
    EXPECT_EQ(FileType_Text(&program), "Application");
}

TEST(FixedFileInfo, IsFoundInTheBlockOrNot) {
    // The program description's block must yield a pointer that lies within the block's own bytes.
    std::vector<unsigned char> block = Build_Version_Block(Program_Description());
    const VS_FIXEDFILEINFO* info = Get_FixedFileInfo(block.data());
    ASSERT_NE(info, nullptr);
    EXPECT_GE(reinterpret_cast<const unsigned char*>(info), block.data());
    EXPECT_LT(reinterpret_cast<const unsigned char*>(info), block.data() + block.size());
    EXPECT_EQ(info->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(info->dwFileFlags, 0u);
    EXPECT_EQ(info->dwFileType, 1u);

    // An all-zero block of the same size, and a root whose binary value is empty, both give
    // nullptr.
    const std::vector<unsigned char> zeros(block.size(), 0);
    EXPECT_EQ(Get_FixedFileInfo(zeros.data()), nullptr);
    const std::vector<unsigned char> no_fixed_part =
        Write_Version_Block({"VS_VERSION_INFO", Version_Value_Binary, {}, {}});
    EXPECT_EQ(Get_FixedFileInfo(no_fixed_part.data()), nullptr);
}
