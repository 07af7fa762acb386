/*
 * Tests FloatToStrF's fixed format under a chosen default QLocale. It covers rounding, the sign of
 * zero, the decimal separator, the exponent fallback for huge values, and NaN and infinity.
 * Default_Locale_Guard sets the default locale for the scope of each test.
 */
#include "Default_Locale_Guard.h"
#include "platform/system/FloatToStrF.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// One fixed-format case: the value, the decimals asked for, and the text expected.
struct Fixed_Case {
    long double Value;
    int Digits;
    const char* Text;
};

TEST(FloatToStrF, FixedDecimalsRoundHalfAwayFromZeroWithoutThousandsSeparators) {
    const Default_Locale_Guard locale(QLocale::c());
    // With 0 decimals, 0.5 gives 1 and 2.5 gives 3: halves round away from zero, not to even.
    // -0.000004 with 5 decimals rounds to zero and shows no minus sign.
    const Fixed_Case cases[] = {
        {0.0L, 1, "0.0"},
        {-0.0L, 1, "0.0"}, // no sign before a value shown as zero
        {90.0L, 1, "90.0"},
        {-90.0L, 1, "-90.0"},
        {-0.1, 1, "-0.1"},
        {180.0L, 1, "180.0"},
        {0.00005, 5, "0.00005"},
        {-0.00005, 5, "-0.00005"},
        {-1.5708, 5, "-1.57080"},
        {1.5708, 5, "1.57080"},
        {2500.0L, 0, "2500"},
        {123456789.0L, 0, "123456789"},
        {0.5L, 0, "1"},
        {-0.5L, 0, "-1"},
        {2.5L, 0, "3"},
        {9.96L, 1, "10.0"},
        {-0.000004L, 5, "0.00000"},
        {0.000006L, 5, "0.00001"},
        // Sixteen significant digits first: 0.15 is stored a little below, and still shows 0.2.
        {0.15, 1, "0.2"},
        {1.0L / 3, 18, "0.333333333333333300"},
    };
    // 16 is the precision; the value is printed as a double on failure.
    for (const Fixed_Case& c : cases)
        EXPECT_EQ(FloatToStrF(c.Value, TFloatFormat::ffFixed, 16, c.Digits), c.Text)
            << static_cast<double>(c.Value) << " with " << c.Digits;
}

TEST(FloatToStrF, UsesTheUsersDecimalSeparatorAndAnExponentForHugeValues) {
    const Default_Locale_Guard locale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Decimal_Separator(), ',');
    EXPECT_EQ(FloatToStrF(-1.5708, TFloatFormat::ffFixed, 16, 5), "-1,57080");
    EXPECT_EQ(FloatToStrF(1500, TFloatFormat::ffFixed, 16, 0), "1500");
    // Switching to the C locale mid-test shows that the separator is read on each call. The huge
    // value is checked only at its start and exponent.
    QLocale::setDefault(QLocale::c());
    const std::string huge = FloatToStrF(1e20L, TFloatFormat::ffFixed, 16, 2);
    EXPECT_EQ(huge.substr(0, 2), "1.");
    EXPECT_EQ(huge.substr(huge.size() - 4), "E+20");
    // NAN and -INFINITY are floats, widened to long double.
    EXPECT_EQ(FloatToStrF(NAN, TFloatFormat::ffFixed, 16, 1), "NAN");
    EXPECT_EQ(FloatToStrF(-INFINITY, TFloatFormat::ffFixed, 16, 1), "-INF");
}

} // namespace
