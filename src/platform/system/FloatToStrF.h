#pragma once

#include <string>

enum class TFloatFormat { ffFixed };

// Formats value as the class library does: with ffFixed, rounded first to `precision`
// significant digits (2..18) and then to `digits` decimals (0..18, half away from zero),
// a minus sign only before a value that is not shown as zero, at least one integer digit, no
// thousands separator, and the user's decimal separator. A value with more integer digits than
// `precision` is written with an exponent instead ("1.2345E+20").
std::string FloatToStrF(long double value, TFloatFormat format, int precision, int digits);

// The user's decimal separator as one 8-bit character; '.' where the locale's is not one.
char Decimal_Separator();
