"""Every rule the tables must keep, checked before anything is written."""

import collections
import math
from fractions import Fraction

import hand_fixed_rows
from decimals import Short_Decimal, float32_ok
from sky_builder import (MAG_LIMIT, SPHERE_RADIUS, abs_mag, end_fits, star_dist)

TWO_PI = Fraction(math.pi) * 2  # close enough to decide "below 2 pi" for 3- and 4-place values


class Check_Failed(Exception):
    pass


def _check(failures, condition, message):
    if not condition:
        failures.append(message)


def _f(text):
    return Fraction(text)


def check(sky):
    failures = []
    table = sky.table
    star_total = sum(len(b) for b in sky.blocks.values())
    line_total = sum(len(l) for l in sky.lines.values())
    _check(failures, star_total == 11648, f"{star_total} stars, not 11648")
    _check(failures, line_total == 673, f"{line_total} lines, not 673")
    hip_block = {}
    all_stars = []
    for abbrev, count, lines in table:
        rows = sky.blocks[abbrev]
        _check(failures, len(rows) == count, f"{abbrev}: {len(rows)} stars, not {count}")
        _check(failures, len(sky.lines[abbrev]) == lines, f"{abbrev}: {len(sky.lines[abbrev])} lines")
        for i, r in enumerate(rows, start=1):
            where = f"{abbrev} {i} (HIP {r.hip})"
            all_stars.append((abbrev, i, r))
            if i > 1:
                _check(failures, rows[i - 2].mag.fraction() <= r.mag.fraction(), f"{where}: Mag order")
            _check(failures, Fraction(-112, 100) <= r.mag.fraction() <= MAG_LIMIT, f"{where}: Mag range")
            _check(failures, 3 <= r.hip <= 118322, f"{where}: HIP range")
            _check(failures, Fraction(-869, 100) <= r.abs_mag.fraction() <= Fraction(871, 100),
                   f"{where}: AbsMag {r.abs_mag.text()} out of range")
            _check(failures, 0 <= r.ra.fraction() <= Fraction(6283, 1000) and not r.ra.negative,
                   f"{where}: RA range")
            _check(failures, Fraction(-1553, 1000) <= r.dec.fraction() <= Fraction(1558, 1000),
                   f"{where}: Dec range")
            _check(failures, Fraction(44, 10) <= r.dist.fraction() <= SPHERE_RADIUS, f"{where}: Dist range")
            _check(failures, r.mag.units != 0 and r.dist.units != 0, f"{where}: zero Mag or Dist")
            for value in (r.mag, r.abs_mag, r.ra, r.dec, r.dist):
                _check(failures, float32_ok(value), f"{where}: {value.text()} is no clean float")
            if r.kind != "fixed":
                _check(failures, r.dist == star_dist(r.plx), f"{where}: Dist is not 3260/p")
                _check(failures, r.abs_mag == abs_mag(r.mag, r.plx), f"{where}: AbsMag relation")
            hip_block.setdefault(r.hip, abbrev)
            _check(failures, hip_block[r.hip] == abbrev, f"HIP {r.hip} in {abbrev} and {hip_block[r.hip]}")
    for abbrev, number, mag, hip, absm, ra, dec, dist in hand_fixed_rows.FIXED_STARS:
        r = sky.blocks[abbrev][number - 1]
        got = (r.mag.text(), r.hip, r.abs_mag.text(), r.ra.text(), r.dec.text(), r.dist.text())
        want = (Short_Decimal.parse(mag, 2).text(), hip, Short_Decimal.parse(absm, 2).text(),
                Short_Decimal.parse(ra, 3).text(), Short_Decimal.parse(dec, 3).text(),
                Short_Decimal.parse(dist, 1).text())
        _check(failures, got == want, f"hand-fixed {abbrev} {number}: {got} != {want}")

    # Line ends against the star rows.
    by_direction = collections.defaultdict(list)
    for abbrev, i, r in all_stars:
        by_direction[(round(float(r.dec.fraction()), 3))].append(r)

    def star_near(ra, dec):
        found = []
        for key in (round(float(dec) - 0.001, 3), round(float(dec), 3), round(float(dec) + 0.001, 3)):
            for r in by_direction.get(key, []):
                d_ra = abs(r.ra.fraction() - ra)
                d_ra = min(d_ra, abs(d_ra - TWO_PI))
                if d_ra <= Fraction(5, 10000) and abs(r.dec.fraction() - dec) <= Fraction(5, 10000):
                    found.append(r)
        return found

    seen_pairs = collections.Counter()
    direction_dist = {}
    caps = 0
    for abbrev, _, count in table:
        for line, e1, e2 in sky.lines[abbrev]:
            where = f"{abbrev} line {line.number}"
            for end in (e1, e2):
                ra, dec, dist = end
                _check(failures, Fraction(366, 10000) <= ra.fraction() <= Fraction(62802, 10000),
                       f"{where}: RA {ra.text()} out of range")
                _check(failures, Fraction(-14603, 10000) <= dec.fraction() <= Fraction(1558, 1000),
                       f"{where}: Dec {dec.text()} out of range")
                _check(failures, Fraction(44, 10) <= dist.fraction() <= SPHERE_RADIUS,
                       f"{where}: Dist {dist.text()} out of range")
                _check(failures, ra.units and dec.units and dist.units, f"{where}: a zero end value")
                for value in end:
                    _check(failures, float32_ok(value), f"{where}: {value.text()} is no clean float")
                stars = star_near(ra.fraction(), dec.fraction())
                _check(failures, stars, f"{where}: no star within 0.0005 rad of {ra.text()} {dec.text()}")
                _check(failures, any(end_fits(dist, r.dist) for r in stars),
                       f"{where}: end distance {dist.text()} does not fit its star")
                key = (ra.text(), dec.text())
                direction_dist.setdefault(key, dist.text())
                _check(failures, direction_dist[key] == dist.text(),
                       f"{where}: direction {key} stored with two distances")
                caps += dist.units == SPHERE_RADIUS * 100
            _check(failures, (e1[0], e1[1]) != (e2[0], e2[1]), f"{where}: both ends at one star")
            seen_pairs[frozenset([(e1[0], e1[1]), (e2[0], e2[1])])] += 1
    doubles = [p for p, n in seen_pairs.items() if n > 1]
    _check(failures, len(doubles) == 1, f"{len(doubles)} segments stored twice, expected only Her 15/17")

    def fixed_line(abbrev, number, values):
        line, e1, e2 = sky.lines[abbrev][number - 1]
        got = tuple(x.text() for x in (*e1, *e2))
        want = tuple(Short_Decimal.parse(t, 2 if i % 3 == 2 else 4).text() for i, t in enumerate(values))
        _check(failures, got == want, f"hand-fixed {abbrev} line {number}: {got} != {want}")

    for number, values in enumerate(hand_fixed_rows.FIXED_ORION, start=1):
        fixed_line("Ori", number, values)
    for abbrev, number, *values in hand_fixed_rows.FIXED_LINES:
        fixed_line(abbrev, number, values)
    if failures:
        raise Check_Failed("\n".join(failures[:60]) + (f"\n... {len(failures)} failures" if len(failures) > 60 else ""))
    return {"line ends at the cap": caps, "distinct end directions": len(direction_dist)}
