/*
 * Checks the fixed shapes of the catalogue records: the capacity constants, the storage size of
 * the star and line tables, 1-based indexing at both levels, the bounded abbreviation text, and
 * the constellation table's rows, totals and case-folded alphabetical order.
 */
#include "catalogue/Uxmar_Unit_Variables.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

TEST(CatalogueRecords, CapacitiesAndConstants) {
    EXPECT_EQ(Max_Const, 88);
    EXPECT_EQ(Max_Stars, 400);
    EXPECT_EQ(Max_Lines, 27);
    EXPECT_EQ(Sphere_Radius, 2500.0f);
    // 35,200 star slots and 2,376 line slots, at fixed places: counted from the tables' own
    // storage, not from the constants.
    EXPECT_EQ(Const_Stars.Items.size() * Const_Stars[1].Stars.Items.size(), 35200u);
    EXPECT_EQ(Const_Lines.Items.size() * Const_Lines[1].Lines.Items.size(), 2376u);
    EXPECT_EQ(sizeof(Const_Stars), 88 * (8 + 400 * sizeof(Star_Type)));
    // 30408 is 8 + 400 times 76, so each Star_Type record takes 76 bytes.
    EXPECT_EQ(sizeof(Const_Stars), 88 * 30408u);
}

TEST(CatalogueRecords, OneBasedNumberingReachesEveryElement) {
    // Element 1 is the first stored, element 88 the last: no off-by-one at either end.
    EXPECT_EQ(&Const_Stars[1], &Const_Stars.Items.front());
    EXPECT_EQ(&Const_Stars[88], &Const_Stars.Items.back());
    EXPECT_EQ(&Const_Stars[1].Stars[400], &Const_Stars[1].Stars.Items.back());
    EXPECT_EQ(&Const_Lines[88].Lines[27], &Const_Lines[88].Lines.Items.back());
}

TEST(CatalogueRecords, AbbrevHoldsLengthAndUpToThreeCharacters) {
    // A value-initialized text views as empty.
    Abbrev_Text a{};
    EXPECT_EQ(a.View(), "");
    a.Assign("CVn");
    EXPECT_EQ(a.Length, 3);
    EXPECT_EQ(a.View(), "CVn");
    // View follows Length, and the third character is reset, so nothing is left over from "CVn".
    a.Assign("Ab");
    EXPECT_EQ(a.View(), "Ab");
    EXPECT_EQ(a.Chars[2], '\0');
    // Longer input is cut to its first three characters.
    a.Assign("Toolong");
    EXPECT_EQ(a.View(), "Too");
}

TEST(ConstellationTable, RowsAsWrittenWithTheirCounts) {
    struct Row {
        int k;
        const char* abbrev;
        int stars, lines;
    };
    const Row rows[] = {{1, "And", 220, 5},   {20, "CMa", 188, 17}, {21, "CMi", 61, 1},
                        {30, "CVn", 76, 1},   {31, "Cyg", 374, 9},  {35, "Equ", 23, 4},
                        {36, "Eri", 247, 27}, {49, "LMi", 46, 4},   {60, "Ori", 282, 21},
                        {88, "Vul", 97, 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.k);
        EXPECT_EQ(Constellation_Table[r.k].Abbrev, r.abbrev);
        EXPECT_EQ(Constellation_Table[r.k].Star_Count, r.stars);
        EXPECT_EQ(Constellation_Table[r.k].Line_Count, r.lines);
    }
    // All 88 rows are summed, and each row stays within the capacity constants.
    int stars = 0, lines = 0;
    for (int k = 1; k <= Max_Const; ++k) {
        stars += Constellation_Table[k].Star_Count;
        lines += Constellation_Table[k].Line_Count;
        EXPECT_LE(Constellation_Table[k].Star_Count, Max_Stars);
        EXPECT_LE(Constellation_Table[k].Line_Count, Max_Lines);
    }
    EXPECT_EQ(stars, 11648);
    EXPECT_EQ(lines, 673);
}

TEST(ConstellationTable, SortedAlphabeticallyWithoutRegardToCase) {
    auto folded = [](std::string_view s) {
        std::string out(s);
        // tolower gets the character as unsigned char, as a negative char value passed directly is
        // undefined.
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    for (int k = 2; k <= Max_Const; ++k)
        EXPECT_LT(folded(Constellation_Table[k - 1].Abbrev), folded(Constellation_Table[k].Abbrev))
            << k;
    // An order by character codes would put "CMa" before "Cae"; here it follows "Cir".
    EXPECT_EQ(Constellation_Table[19].Abbrev, "Cir");
    EXPECT_EQ(Constellation_Table[20].Abbrev, "CMa");
    EXPECT_EQ(Constellation_Table[29].Abbrev, "Crv");
    EXPECT_EQ(Constellation_Table[30].Abbrev, "CVn");
}
