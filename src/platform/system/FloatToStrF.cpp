/*
 * Formats a long double in fixed notation. snprintf's %e first yields the value's first precision
 * significant digits and its decimal exponent. The value is then written either in exponent form
 * or as integer and fraction digits, after Round_Digits re-rounds the digit string to the
 * requested decimals.
 */
#include "FloatToStrF.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// A locale separator that is one character below U+0100 is used as its Latin-1 byte; any other
// falls back to '.'.
char Decimal_Separator() {
    const QString separator = QLocale().decimalPoint();
    if (separator.size() == 1 && separator[0].unicode() < 0x100)
        return static_cast<char>(separator[0].unicode());
    return '.';
}

namespace {

// Rounds the decimal digits in place to `keep` digits, half away from zero; a carry out of the
// first digit adds a digit in front and raises the exponent.
void Round_Digits(std::string& digits, int keep, int& exponent) {
    // Nothing lies past keep, so nothing is rounded.
    if (keep >= static_cast<int>(digits.size()))
        return;
    // The value lies wholly below the rounding place and becomes zero: 0.006 with 1 decimal has
    // exponent -3, so keep is -1.
    if (keep < 0) {
        digits.clear();
        return;
    }
    // With keep 0, only the first digit decides: 0.06 with 1 decimal drops "6", and the carry
    // below makes "1" with exponent -1, shown as 0.1.
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (!up)
        return;
    int i = keep - 1;
    for (; i >= 0; --i) {
        char& d = digits[static_cast<std::size_t>(i)];
        if (d != '9') {
            ++d;
            break;
        }
        d = '0';
    }
    // The carry ran off the front: "999" kept to 2 gives "99", rounds to "00", becomes "100", and
    // the exponent rises by one.
    if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++exponent;
    }
}

} // namespace

std::string FloatToStrF(long double value, TFloatFormat, int precision, int digits) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    precision = std::clamp(precision, 2, 18);
    digits = std::clamp(digits, 0, 18);
    const char separator = Decimal_Separator();
    const bool negative = std::signbit(value);

    // The value's first `precision` significant digits and its decimal exponent.
    std::string mantissa;
    int exponent = 0;
    if (value != 0) {
        char text[64];
        // precision - 1 digits after the point give precision significant digits: 1234.5678 with
        // precision 4 prints "1.235e+03", giving mantissa "1235" and exponent 3.
        std::snprintf(text, sizeof text, "%.*Le", precision - 1, std::fabs(value));
        const char* e = text;
        while (*e && *e != 'e')
            ++e;
        exponent = std::atoi(e + 1);
        for (const char* p = text; p != e; ++p)
            if (*p >= '0' && *p <= '9')
                mantissa += *p;
    }

    // exponent + 1 is the number of integer digits. For 1.2345E+20 at precision 5, 21 > 5 selects
    // exponent form.
    if (exponent + 1 > precision) {
        std::string out;
        if (negative)
            out += '-';
        out += mantissa.substr(0, 1);
        out += separator;
        out += mantissa.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%+d", exponent);
        return out + tail;
    }

    // Digits from the first significant one down to the last decimal shown.
    Round_Digits(mantissa, exponent + 1 + digits, exponent);
    const int int_digits = exponent + 1;
    // Positions before or after the kept digits read as '0', which supplies the leading zeros of
    // small values and the trailing zeros of short mantissas.
    const auto digit_at = [&](int pos) {
        return pos >= 0 && pos < static_cast<int>(mantissa.size())
                   ? mantissa[static_cast<std::size_t>(pos)]
                   : '0';
    };
    // A value below 1 (exponent < 0) keeps the single integer digit "0".
    std::string integer_part(1, '0');
    if (int_digits > 0) {
        integer_part.clear();
        for (int pos = 0; pos < int_digits; ++pos)
            integer_part += digit_at(pos);
    }
    std::string fraction;
    for (int place = 1; place <= digits; ++place)
        fraction += digit_at(int_digits + place - 1);

    // An empty or all-zero mantissa suppresses the minus sign, so -0.001 with 2 decimals prints
    // "0.00".
    const bool shown_as_zero =
        std::all_of(mantissa.begin(), mantissa.end(), [](char c) { return c == '0'; });
    std::string out;
    if (negative && !shown_as_zero)
        out += '-';
    out += integer_part;
    if (digits > 0) {
        out += separator;
        out += fraction;
    }
    return out;
}
