"""Exact rounding to the short decimals the tables hold, and their C++ spelling.

A value is kept as an integer count of its column's step (0.01 for magnitudes, 0.001 rad for a
star's angles, ...) together with its sign, so that a value that rounds to zero from below stays
a negative zero, as the tables write it ("-0.0").
"""

import math
import struct
from dataclasses import dataclass
from fractions import Fraction


@dataclass(frozen=True)
class Short_Decimal:
    units: int  # the value in steps of 10**-places, without sign
    negative: bool
    places: int

    @staticmethod
    def of(value, places):
        """Round half away from zero; value is a float, Fraction or int, taken exactly."""
        exact = Fraction(value) * 10**places
        negative = exact < 0
        magnitude = abs(exact)
        units = math.floor(magnitude + Fraction(1, 2))
        return Short_Decimal(units, negative, places)

    @staticmethod
    def parse(text, places):
        negative = text.startswith("-")
        exact = abs(Fraction(text)) * 10**places
        if exact.denominator != 1:
            raise ValueError(f"{text} has more than {places} places")
        return Short_Decimal(int(exact), negative, places)

    def fraction(self):
        v = Fraction(self.units, 10**self.places)
        return -v if self.negative else v

    def text(self):
        """Shortest spelling with at least one digit after the point: 2.05, 97.5, 2500.0, -0.0."""
        whole, frac = divmod(self.units, 10**self.places)
        digits = str(frac).rjust(self.places, "0").rstrip("0") or "0"
        return ("-" if self.negative else "") + f"{whole}.{digits}"

    def __float__(self):
        return float(self.fraction()) if self.units else (-0.0 if self.negative else 0.0)


def nearest_float32(value: Fraction):
    """The IEEE single nearest to an exact rational (ties to even), as a Python float."""
    if value == 0:
        return 0.0
    sign = -1 if value < 0 else 1
    a = abs(value)
    e = math.floor(math.log2(a.numerator) - math.log2(a.denominator))
    while Fraction(2) ** e > a:
        e -= 1
    while Fraction(2) ** (e + 1) <= a:
        e += 1
    ulp = Fraction(2) ** (max(e, -126) - 23)
    q = a / ulp
    n = math.floor(q)
    rest = q - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return sign * float(n * ulp)


def through_double_float32(value: Fraction):
    return struct.unpack("<f", struct.pack("<f", float(value)))[0]


def float32_ok(d: Short_Decimal):
    """Both conversions agree and the result is a normal finite float (or zero)."""
    direct = nearest_float32(d.fraction())
    if direct != through_double_float32(d.fraction()):
        return False
    return direct == 0.0 or 2.0**-126 <= abs(direct) < 3.4e38
