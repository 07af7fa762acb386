"""The built-in sky's target ranges, relations and figures, measured on the tables.

The targets are written down here by hand, from the design of the tables; the sources do not yield
them. Every rule is a target each row (or block, or line end) should keep; measuring it gives the
places that break it. Every figure is a target count or place; measuring it gives this sky's own
value. The generator writes the result into the provenance report: a rule that breaks, or a figure
that differs, must carry a reason below, or nothing is written. tests/catalogue/
sky_departures_test.cpp measures the same list on the compiled tables and compares it with the
report, so the report and the tables cannot drift apart.

Run by itself on the committed tables:  python3 tools/sky_generator/sky_rules.py src/catalogue
"""

import collections
import math
import os
import re
import sys
from fractions import Fraction

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from decimals import Short_Decimal, float32_ok  # noqa: E402

CAP = Fraction(2500)
PARSEC_ROUND = 3.26
PARSEC_EXACT = 3.261563777


def _fr(text):
    return Fraction(text)


class Sky_Tables:
    """The rows as the tables hold them: star blocks of (Mag, HIP, AbsMag, RA, Dec, Dist) and
    figure lines of (end 1, end 2), each end (RA, Dec, Dist); values are Short_Decimals."""

    def __init__(self, table, stars, lines):
        self.table = table  # (abbrev, star count, line count), constellation-number order
        self.stars = stars  # abbrev -> [(mag, hip, absm, ra, dec, dist)]
        self.lines = lines  # abbrev -> [(e1, e2)]

    def all_stars(self):
        for abbrev, _, _ in self.table:
            for j, s in enumerate(self.stars[abbrev], start=1):
                yield abbrev, j, s

    def all_lines(self):
        for abbrev, _, _ in self.table:
            for n, (e1, e2) in enumerate(self.lines[abbrev], start=1):
                yield abbrev, n, e1, e2


def _near(star, end):
    """An end lies in the direction of a star: RA and Dec each within 0.0005 rad."""
    d_ra = abs(star[3].fraction() - end[0].fraction())
    d_ra = min(d_ra, abs(d_ra - 2 * Fraction(math.pi)))
    return d_ra <= Fraction(5, 10000) and abs(star[4].fraction() - end[1].fraction()) <= Fraction(5, 10000)


def _expected_end(star_dist):
    return float(star_dist.fraction()) * PARSEC_EXACT / PARSEC_ROUND


class _Ends:
    """Every line end with the star of the star table it stands on: of the stars in its
    direction, the one whose distance fits the end best."""

    def __init__(self, sky):
        by_dec = collections.defaultdict(list)
        for abbrev, j, s in sky.all_stars():
            by_dec[s[4].units * (-1 if s[4].negative else 1)].append((abbrev, j, s))
        self.ends = []  # (abbrev, line, end number, end, (star abbrev, star number, star))
        for abbrev, n, e1, e2 in sky.all_lines():
            for k, e in ((1, e1), (2, e2)):
                dec_units = round(e[1].fraction() * 1000)
                found = [c for key in (dec_units - 1, dec_units, dec_units + 1)
                         for c in by_dec.get(key, []) if _near(c[2], e)]
                star = min(found, key=lambda c: abs(float(e[2].fraction()) - _expected_end(c[2][5])),
                           default=None)
                self.ends.append((abbrev, n, k, e, star))


def _radius(mag):
    """The drawn disc radius of a magnitude: 6.75 - m, at least 0.5, truncated."""
    return int(max(Fraction(675, 100) - mag.fraction(), Fraction(1, 2)))


def _xyz(e):
    ra, dec, d = float(e[0]), float(e[1]), float(e[2])
    return (d * math.cos(dec) * math.cos(ra), d * math.cos(dec) * math.sin(ra), d * math.sin(dec))


def _sky_angle(e1, e2):
    a, b = _xyz((e1[0], e1[1], Fraction(1))), _xyz((e2[0], e2[1], Fraction(1)))
    return math.acos(max(-1.0, min(1.0, sum(x * y for x, y in zip(a, b)))))


def _places(items, limit=6):
    items = list(items)
    text = ", ".join(items[:limit])
    return text + (f" and {len(items) - limit} more" if len(items) > limit else "")


# Each rule: (id, target, function(sky, ends) -> list of places that break it).
def _star_rule(test):
    return lambda sky, ends: [f"{a} {j}" for a, j, s in sky.all_stars() if not test(*s)]


def _between(value, low, high):
    return _fr(low) <= value.fraction() <= _fr(high)


def _block_first(sky, ends):
    return [f"{a} 1 ({sky.stars[a][0][0].text()})" for a, _, _ in sky.table
            if not _between(sky.stars[a][0][0], "-1.12", "5.07")]


def _block_last(sky, ends):
    return [f"{a} {len(sky.stars[a])} ({sky.stars[a][-1][0].text()})" for a, _, _ in sky.table
            if not _between(sky.stars[a][-1][0], "6.67", "6.74")]


def _order(sky, ends):
    return [f"{a} {j}" for a, _, _ in sky.table for j in range(2, len(sky.stars[a]) + 1)
            if sky.stars[a][j - 1][0].fraction() < sky.stars[a][j - 2][0].fraction()]


def _relation_within(m, h, am, ra, dec, d):
    if d.fraction() >= CAP:
        return True
    return abs(float(m.fraction() - am.fraction()) - 5 * math.log10(float(d.fraction()) / 32.6)) <= 0.012 + 1e-9


def _parallaxes(d):
    """The parallaxes p (0.01 mas) with 3260 / p rounded to 0.1 equal to d."""
    lo = math.floor(326000 / (float(d.fraction()) + 0.05)) - 1
    hi = math.ceil(326000 / (float(d.fraction()) - 0.05)) + 1
    return [p for p in range(max(lo, 1), hi + 1)
            if Short_Decimal.of(Fraction(326000, p) / 1, 1) == Short_Decimal(d.units, False, 1)
            and Fraction(326000, p) < CAP]


def _dist_from_parallax(m, h, am, ra, dec, d):
    return d.fraction() >= CAP or bool(_parallaxes(d))


def _absmag_from_parallax(m, h, am, ra, dec, d):
    if d.fraction() >= CAP or d.fraction() < 300:
        return True
    ps = _parallaxes(d)
    if len(ps) != 1:
        return False
    return abs(float(m.fraction()) + 5 * math.log10(ps[0] / 100) - 10 - float(am.fraction())) <= 0.01 + 1e-9


def _cap_difference(sky, ends):
    """The capped stars outside 9.43 .. 10.93, the largest difference first."""
    out = [(s[0].fraction() - s[2].fraction(), a, j) for a, j, s in sky.all_stars()
           if s[5].fraction() == CAP and not _fr("9.43") <= s[0].fraction() - s[2].fraction() <= _fr("10.93")]
    out.sort(key=lambda t: -t[0])
    return [f"{a} {j} ({Short_Decimal.of(v, 2).text()})" for v, a, j in out]


def _gap(m, h, am, ra, dec, d):
    return not (_fr("2469.7") < d.fraction() < CAP)


def _hip_blocks(sky, ends):
    first = {}
    out = []
    for a, j, s in sky.all_stars():
        first.setdefault(s[1], a)
        if first[s[1]] != a:
            out.append(f"{a} {j} (HIP {s[1]}, also in {first[s[1]]})")
    return out


def _hip_groups(sky):
    for a, _, _ in sky.table:
        groups = collections.defaultdict(list)
        for j, s in enumerate(sky.stars[a], start=1):
            groups[s[1]].append((j, s))
        for hip, g in groups.items():
            if len(g) > 1:
                yield a, hip, g


def _hip_group_dec(sky, ends):
    return [f"{a} HIP {hip}" for a, hip, g in _hip_groups(sky) if len({s[4] for _, s in g}) > 1]


def _hip_group_ra(sky, ends):
    return [f"{a} HIP {hip}" for a, hip, g in _hip_groups(sky)
            if max(s[3].fraction() for _, s in g) - min(s[3].fraction() for _, s in g) > Fraction(1, 1000)]


def _end_rule(test):
    def rule(sky, ends):
        return [f"{a} line {n} end {k}" for a, n, k, e, star in ends.ends if not test(e, star)]
    return rule


def _end_within(e, star):
    return star is not None


def _end_close(e, star):
    return star is None or abs(e[2].fraction() - star[2][5].fraction()) <= _fr("1.21")


def _end_cap(e, star):
    return star is None or (e[2].fraction() == CAP) == (star[2][5].fraction() == CAP)


def _one_value_per_direction(sky, ends):
    seen = {}
    out = []
    for a, n, k, e, _ in ends.ends:
        seen.setdefault((e[0], e[1]), e[2])
        if seen[(e[0], e[1])] != e[2]:
            out.append(f"{a} line {n} end {k}")
    return out


def _degenerate(sky, ends):
    return [f"{a} line {n}" for a, n, e1, e2 in sky.all_lines() if (e1[0], e1[1]) == (e2[0], e2[1])]


def _double_segments(sky, ends):
    pairs = collections.defaultdict(list)
    for a, n, e1, e2 in sky.all_lines():
        pairs[frozenset([e1, e2])].append(f"{a} {n}")
    return [" and ".join(v) for v in pairs.values() if len(v) > 1 and v != ["Her 15", "Her 17"]]


def _line_value(test):
    return lambda sky, ends: [f"{a} line {n}" for a, n, e1, e2 in sky.all_lines()
                              if not all(test(e) for e in (e1, e2))]


def _block_sizes(sky, ends):
    return [f"{a} ({len(sky.stars[a])})" for a, _, _ in sky.table if not 23 <= len(sky.stars[a]) <= 374]


def _line_counts(sky, ends):
    return [f"{a} ({len(sky.lines[a])})" for a, _, _ in sky.table if not 1 <= len(sky.lines[a]) <= 27]


RULES = [
    ("block-size", "a block holds 23 .. 374 stars", _block_sizes),
    ("line-count", "a figure holds 1 .. 27 lines", _line_counts),
    ("mag-range", "Mag lies within -1.12 .. 6.74", _star_rule(lambda m, *_: _between(m, "-1.12", "6.74"))),
    ("hip-range", "HIP lies within 3 .. 118322", _star_rule(lambda m, h, *_: 3 <= h <= 118322)),
    ("absmag-range", "AbsMag lies within -8.69 .. 8.71",
     _star_rule(lambda m, h, am, *_: _between(am, "-8.69", "8.71"))),
    ("ra-range", "RA lies within 0 .. 6.283, never negative",
     _star_rule(lambda m, h, am, ra, *_: _between(ra, "0", "6.283") and not ra.negative)),
    ("dec-range", "Dec lies within -1.553 .. 1.558",
     _star_rule(lambda m, h, am, ra, dec, d: _between(dec, "-1.553", "1.558"))),
    ("dist-range", "Dist lies within 4.4 .. 2500.0",
     _star_rule(lambda m, h, am, ra, dec, d: _between(d, "4.4", "2500"))),
    ("star-values", "every star value is the 32-bit float nearest to its short decimal, normal or "
     "zero; no Mag, HIP or Dist is zero",
     _star_rule(lambda m, h, am, ra, dec, d: all(float32_ok(v) for v in (m, am, ra, dec, d))
                and m.units and h and d.units)),
    ("mag-order", "along the star numbers of a block Mag never decreases", _order),
    ("first-star-mag", "the first star of a block has a Mag within -1.12 .. 5.07", _block_first),
    ("last-star-mag", "the last star of a block has a Mag within 6.67 .. 6.74", _block_last),
    ("dist-gap", "no Dist lies between 2469.7 and 2500.0", _star_rule(_gap)),
    ("mag-dist-relation", "below the cap, Mag - AbsMag equals 5 log10(Dist / 32.6) within 0.012",
     _star_rule(_relation_within)),
    ("dist-parallax", "below the cap, Dist is 3260 / p rounded to 0.1, p a multiple of 0.01 mas",
     _star_rule(_dist_from_parallax)),
    ("absmag-parallax", "from 300 ly to below the cap, AbsMag equals Mag + 5 log10(p) - 10 within "
     "0.01, p the one parallax of Dist", _star_rule(_absmag_from_parallax)),
    ("cap-mag-absmag", "at the cap, Mag - AbsMag lies within 9.43 .. 10.93", _cap_difference),
    ("hip-one-block", "a HIP number never stands in two constellations", _hip_blocks),
    ("hip-group-dec", "the rows of one HIP number in a block share their Dec", _hip_group_dec),
    ("hip-group-ra", "the rows of one HIP number in a block differ in RA by at most 0.001", _hip_group_ra),
    ("line-ra-range", "line RA lies within 0.0366 .. 6.2802",
     _line_value(lambda e: _between(e[0], "0.0366", "6.2802"))),
    ("line-dec-range", "line Dec lies within -1.4603 .. 1.558",
     _line_value(lambda e: _between(e[1], "-1.4603", "1.558"))),
    ("line-dist-range", "line Dist lies within 4.4 .. 2500", _line_value(lambda e: _between(e[2], "4.4", "2500"))),
    ("line-values", "every line value is the 32-bit float nearest to its short decimal, normal, "
     "never zero", _line_value(lambda e: all(float32_ok(v) and v.units for v in e))),
    ("end-on-star", "every end lies within 0.0005 rad in RA and Dec of a star", _end_rule(_end_within)),
    ("end-dist-star", "an end's Dist differs from its star's by at most 1.21 ly", _end_rule(_end_close)),
    ("end-cap-star", "an end stores 2500 exactly where its star's Dist is 2500", _end_rule(_end_cap)),
    ("end-one-value", "no direction is stored with two distances", _one_value_per_direction),
    ("line-two-stars", "no line has both ends at one star", _degenerate),
    ("one-double-segment", "no two lines join the same two ends, but Her 15 and 17", _double_segments),
]


def _count(n):
    return str(n)


def _stars_where(sky, test):
    return [f"{a} {j}" for a, j, s in sky.all_stars() if test(s)]


def _extreme(sky, column, largest):
    """The stars that hold the largest (smallest) value of a column, and the value."""
    values = [s[column] for _, _, s in sky.all_stars()]
    best = (max if largest else min)(values, key=lambda v: v.fraction())
    return ", ".join(_stars_where(sky, lambda s: s[column].fraction() == best.fraction())) + f" ({best.text()})"


def _figure_pieces(sky, ends):
    """The figures that fall into more than one piece."""
    out = []
    for a, _, _ in sky.table:
        parent = {}

        def find(x):
            while parent.setdefault(x, x) != x:
                x = parent[x]
            return x
        for e1, e2 in sky.lines[a]:
            parent[find(e1)] = find(e2)
        roots = {find(x) for x in list(parent)}
        if len(roots) > 1:
            out.append(f"{a} ({len(roots)})")
    return ", ".join(out)


def _strokes(sky):
    """How each line after the first of its figure begins: continues, branches, closes, apart."""
    kinds = collections.Counter()
    for a, _, _ in sky.table:
        earlier = set()
        previous = None
        for e1, e2 in sky.lines[a]:
            if previous is not None:
                kinds["continues" if e1 == previous[1] else "branches" if e1 in earlier
                      else "closes" if e2 in earlier else "apart"] += 1
            earlier |= {e1, e2}
            previous = (e1, e2)
    return kinds


def _one_stroke(sky):
    return sum(1 for a, _, _ in sky.table if len(sky.lines[a]) > 1
               and all(sky.lines[a][i][0] == sky.lines[a][i - 1][1] for i in range(1, len(sky.lines[a]))))


def _end_orientation(ends, which):
    by_line = collections.defaultdict(dict)
    for a, n, k, e, star in ends.ends:
        by_line[(a, n)][k] = star[2][0].fraction() if star else None
    n = 0
    for m in by_line.values():
        if m[1] is None or m[2] is None:
            continue
        n += (which == "brighter" and m[1] < m[2]) or (which == "fainter" and m[1] > m[2]) or \
            (which == "equal" and m[1] == m[2])
    return n


def _line_extreme(sky, measure, largest, value_format=None):
    values = [(measure(e1, e2), f"{a} {n}") for a, n, e1, e2 in sky.all_lines()]
    best = max(values) if largest else min(values)
    return best[1] + (f" ({value_format.format(best[0])})" if value_format else "")


def _half_steps(ends, sign):
    """End coordinates exactly half a star-table step from their star's: the star's value the
    larger (sign 1) or the smaller (-1)."""
    n = 0
    for *_, e, star in ends.ends:
        if star:
            for k in (3, 4):
                diff = star[2][k].fraction() - e[k - 3].fraction()
                n += diff == sign * Fraction(5, 10000)
    return n


def _largest_excess(ends):
    best = max((abs(e[2].fraction() - star[2][5].fraction()), f"{a} {n} end {k}")
               for a, n, k, e, star in ends.ends if star)
    return f"{best[1]} ({Short_Decimal.of(best[0], 2).text()})"


def _shared_stars(sky, ends):
    figures_of = collections.defaultdict(set)
    for a, n, k, e, star in ends.ends:
        if star:
            figures_of[(star[0], star[1])].add(a)
    order = {a: i for i, (a, _, _) in enumerate(sky.table)}
    shared = sorted((k for k, v in figures_of.items() if len(v) > 1), key=lambda k: (order[k[0]], k[1]))
    return ", ".join(f"{a} {j}" for a, j in shared)


def _length(e1, e2):
    a, b = _xyz(e1), _xyz(e2)
    return math.sqrt((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2 + (a[2] - b[2]) ** 2)


def _mag_bin(sky, low, high):
    return _count(sum(1 for _, _, s in sky.all_stars() if _fr(low) <= s[0].fraction() < _fr(high)))


def _dist_bin(sky, low, high):
    return _count(sum(1 for _, _, s in sky.all_stars() if _fr(low) <= s[5].fraction() < _fr(high)))


def _equal_runs(sky):
    pairs, longest = 0, 1
    for a, _, _ in sky.table:
        run = 1
        rows = sky.stars[a]
        for j in range(1, len(rows)):
            run = run + 1 if rows[j][0] == rows[j - 1][0] else 1
            pairs += run > 1
            longest = max(longest, run)
    return pairs, longest


def _hip_figures(sky):
    counts = collections.Counter(s[1] for _, _, s in sky.all_stars())
    groups = list(_hip_groups(sky))
    return {
        "hip-different": _count(len(counts)),
        "hip-rows-repeating": _count(sum(len(g) - 1 for _, _, g in groups)),
        "hip-groups-two": _count(sum(len(g) == 2 for _, _, g in groups)),
        "hip-groups-three": _count(sum(len(g) == 3 for _, _, g in groups)),
        "hip-blocks-repeating": _count(len({a for a, _, _ in groups})),
        "hip-groups-ra-differs": _count(sum(len({s[3] for _, s in g}) > 1 for _, _, g in groups)),
        "hip-groups-mag-differs": _count(sum(len({s[0] for _, s in g}) > 1 for _, _, g in groups)),
        "hip-groups-absmag-differs": _count(sum(len({s[2] for _, s in g}) > 1 for _, _, g in groups)),
        "hip-groups-dist-differs": _count(sum(len({s[5] for _, s in g}) > 1 for _, _, g in groups)),
        "hip-groups-equal-neighbours": _count(sum(
            len(g) == 2 and g[1][0] == g[0][0] + 1 and g[0][1] == g[1][1] for _, _, g in groups)),
        "hip-groups-neighbours": _count(sum(
            all(g[i][0] == g[i - 1][0] + 1 for i in range(1, len(g))) for _, _, g in groups)),
    }


def _zeros(sky, negative):
    return _count(sum(1 for _, _, s in sky.all_stars() for v in (s[0], s[2], s[3], s[4], s[5])
                      if v.units == 0 and v.negative == negative))


def _same_position(sky):
    n = 0
    for a, _, _ in sky.table:
        at = collections.defaultdict(set)
        for s in sky.stars[a]:
            at[(s[3], s[4])].add(s[1])
        n += sum(1 for hips in at.values() if len(hips) > 1)
    return _count(n)


def _end_star_name(ends, abbrev, line, k):
    for a, n, kk, e, star in ends.ends:
        if (a, n, kk) == (abbrev, line, k):
            return f"{star[0]} {star[1]}" if star else "none"
    return "none"


# Each figure: (id, what it measures, target value, function(sky, ends) -> this sky's value),
# values as the text the report and the test compare.
def _figures(sky, ends):
    cap_stars = _count(sum(1 for _, _, s in sky.all_stars() if s[5].fraction() == CAP))
    below = max(s[5].fraction() for _, _, s in sky.all_stars() if s[5].fraction() < CAP)
    pairs, longest = _equal_runs(sky)
    hips = _hip_figures(sky)
    strokes = _strokes(sky)
    own = sum(1 for a, n, k, e, star in ends.ends if star and star[0] == a)
    close = sum(1 for a, n, k, e, star in ends.ends
                if star and abs(e[2].fraction() - star[2][5].fraction()) <= Fraction(5, 100))
    crossing = [f"{a} {n}" for a, n, e1, e2 in sky.all_lines()
                if abs(e1[0].fraction() - e2[0].fraction()) > Fraction(math.pi)]
    aps2 = sky.lines["Aps"][1]
    radius = collections.Counter(_radius(s[0]) for _, _, s in sky.all_stars())
    out = [
        ("cap-stars", "stars with Dist exactly 2500.0", "214", cap_stars),
        ("largest-below-cap", "the largest Dist below the cap", "2469.7", Short_Decimal.of(below, 1).text()),
        ("largest-below-cap-stars", "stars at the largest Dist below the cap", "4",
         _count(sum(1 for _, _, s in sky.all_stars() if s[5].fraction() == below))),
        ("nearest-stars", "the stars with the smallest Dist", "Cen 1, Cen 3 (4.4)", _extreme(sky, 5, False)),
        ("dist-below-10", "stars nearer than 10 ly", "3", _dist_bin(sky, "0", "10")),
        ("dist-10-100", "stars from 10 to below 100 ly", "673", _dist_bin(sky, "10", "100")),
        ("dist-100-1000", "stars from 100 to below 1000 ly", "9379", _dist_bin(sky, "100", "1000")),
        ("dist-1000-2500", "stars from 1000 to below 2500 ly", "1379", _dist_bin(sky, "1000", "2500")),
        ("dist-whole", "distances that are whole numbers", "1587",
         _count(sum(1 for _, _, s in sky.all_stars() if s[5].units % 10 == 0))),
        ("mag-negative", "the stars with a negative Mag", "Car 1, Cen 1, CMa 1",
         ", ".join(_stars_where(sky, lambda s: s[0].negative and s[0].units))),
    ]
    for low, high, target in (("-2", "-1", "1"), ("-1", "0", "2"), ("0", "1", "10"), ("1", "2", "36"),
                              ("2", "3", "125"), ("3", "4", "355"), ("4", "5", "1107"),
                              ("5", "6", "3444"), ("6", "6.75", "6568")):
        out.append((f"mag-from-{low}", f"stars with Mag from {low} to below {high}", target,
                    _mag_bin(sky, low, high)))
    out += [
        ("mag-faintest", "stars with the faintest Mag, 6.74", "13",
         _count(sum(1 for _, _, s in sky.all_stars() if s[0].fraction() == _fr("6.74")))),
        ("mag-equal-pairs", "neighbouring stars of a block that share their Mag", "4057", _count(pairs)),
        ("mag-equal-longest", "the longest run of stars sharing one Mag", "10", _count(longest)),
        ("absmag-largest", "the star with the largest AbsMag", "Mic 55 (8.71)", _extreme(sky, 2, True)),
        ("absmag-smallest", "the star with the smallest AbsMag", "Cyg 1 (-8.69)", _extreme(sky, 2, False)),
        ("dec-smallest", "the star with the smallest Dec", "Oct 12 (-1.553)", _extreme(sky, 4, False)),
        ("dec-largest", "the star with the largest Dec", "UMi 1 (1.558)", _extreme(sky, 4, True)),
        ("hip-different", "different HIP numbers", "11273", hips["hip-different"]),
        ("hip-rows-repeating", "rows that repeat a HIP number of their block", "375", hips["hip-rows-repeating"]),
        ("hip-groups-two", "HIP numbers that stand twice in a block", "371", hips["hip-groups-two"]),
        ("hip-groups-three", "HIP numbers that stand three times in a block", "2", hips["hip-groups-three"]),
        ("hip-blocks-repeating", "blocks in which a HIP number repeats", "76", hips["hip-blocks-repeating"]),
        ("hip-groups-ra-differs", "HIP groups whose RA differs (by 0.001)", "3", hips["hip-groups-ra-differs"]),
        ("hip-groups-mag-differs", "HIP groups whose Mag differs", "350", hips["hip-groups-mag-differs"]),
        ("hip-groups-absmag-differs", "HIP groups whose AbsMag differs", "354", hips["hip-groups-absmag-differs"]),
        ("hip-groups-dist-differs", "HIP groups whose Dist differs", "291", hips["hip-groups-dist-differs"]),
        ("hip-groups-equal-neighbours", "HIP groups that are two neighbouring rows equal in all six values",
         "8", hips["hip-groups-equal-neighbours"]),
        ("hip-groups-neighbours", "HIP groups whose rows are neighbours in their block", "46",
         hips["hip-groups-neighbours"]),
        ("same-position", "positions in a block held by stars of different HIP numbers", "47",
         _same_position(sky)),
        ("zeros-negative", "star values held as negative zero", "17", _zeros(sky, True)),
        ("zeros-positive", "star values held as positive zero", "12", _zeros(sky, False)),
    ]
    for r, target in enumerate(("7748", "2672", "834", "269", "94", "20", "9", "2")):
        out.append((f"radius-{r}", f"stars drawn with radius {r}", target, _count(radius.get(r, 0))))
    out += [
        ("mag-5.75", "stars with Mag exactly 5.75 (radius 1)", "43",
         _count(sum(1 for _, _, s in sky.all_stars() if s[0].fraction() == _fr("5.75")))),
        ("end-positions", "distinct end positions", "690", _count(len({e for *_, e, _ in ends.ends}))),
        ("ends-at-cap", "line ends that store 2500", "15",
         _count(sum(1 for *_, e, _ in ends.ends if e[2].fraction() == CAP))),
        ("ends-own-block", "line ends on a star of the line's own constellation", "1339", _count(own)),
        ("ends-close", "line ends within 0.05 ly of their star's Dist", "368", _count(close)),
        ("end1-brighter", "lines whose end 1 is on the brighter star", "369",
         _count(_end_orientation(ends, "brighter"))),
        ("end1-fainter", "lines whose end 1 is on the fainter star", "303", _count(_end_orientation(ends, "fainter"))),
        ("end1-equal", "lines whose ends are on stars of equal Mag", "1", _count(_end_orientation(ends, "equal"))),
        ("half-step-star-larger", "end coordinates exactly 0.0005 rad from their star's, the star's the larger",
         "116", _count(_half_steps(ends, 1))),
        ("half-step-star-smaller", "end coordinates exactly 0.0005 rad from their star's, the star's the smaller",
         "102", _count(_half_steps(ends, -1))),
        ("largest-end-excess", "the end farthest from its star's Dist, and by how much", "CMa 7 end 2 (1.21)",
         _largest_excess(ends)),
        ("stars-of-two-figures", "stars that ends of two figures stand on", "And 1, Pup 1, Pup 5, Tau 2",
         _shared_stars(sky, ends)),
        ("figures-apart", "figures in more than one piece (pieces)", "Cru (2), Her (2), Ser (2)",
         _figure_pieces(sky, ends)),
        ("strokes-continue", "lines that begin where the previous line ends", "459", _count(strokes["continues"])),
        ("strokes-branch", "lines that begin at another earlier end", "106", _count(strokes["branches"])),
        ("strokes-close", "lines that begin at a new star and end at an earlier one", "9", _count(strokes["closes"])),
        ("strokes-apart", "lines that touch no earlier end", "11", _count(strokes["apart"])),
        ("one-stroke-figures", "figures of several lines that are one unbroken stroke", "34", _count(_one_stroke(sky))),
        ("lines-across-ra-0", "lines whose ends lie on both sides of RA 0",
         "Peg 1, Peg 12, Psc 13, Scl 1, Scl 2, Tuc 2, Tuc 3, UMi 1", ", ".join(crossing)),
        ("nearest-end", "the line with the nearest end", "Cen 1",
         _line_extreme(sky, lambda e1, e2: min(e1[2].fraction(), e2[2].fraction()), False)),
        ("longest-line", "the longest line in space (ly)", "CMa 4 (2491.5)",
         _line_extreme(sky, _length, True, "{:.1f}")),
        ("shortest-line", "the shortest line in space (ly)", "Phe 9 (1.85)",
         _line_extreme(sky, _length, False, "{:.2f}")),
        ("shortest-on-sky", "the shortest line on the sky (rad)", "CrA 2 (0.0082)",
         _line_extreme(sky, _sky_angle, False, "{:.4f}")),
        ("aps-2-ends", "the distances at the ends of Aps line 2", "156.88, 156.88",
         f"{aps2[0][2].text()}, {aps2[1][2].text()}"),
        ("cma-10-end-2", "the star at end 2 of CMa line 10", "CMa 188", _end_star_name(ends, "CMa", 10, 2)),
        ("cet-12-end-1", "the star at end 1 of Cet line 12", "Cet 205", _end_star_name(ends, "Cet", 12, 1)),
        ("mon-4-end-2", "the star at end 2 of Mon line 4", "Ori 88", _end_star_name(ends, "Mon", 4, 2)),
    ]
    return out


REAL_STARS = ("the rows not fixed by hand are real Hipparcos stars chosen by the IAU boundaries, "
              "at their own parallaxes; nothing fits them to the target count")
REAL_MAGS = ("real Hipparcos magnitudes: 0.01 steps for a single star, 0.05 steps for a component "
             "of a multiple star")
# Why a rule may break or a figure differ here. A departure without a reason stops the generator.
REASONS = {
    "first-star-mag": "Hipparcos gives Men's brightest star (HIP 29271) V 5.08; the real magnitude "
    "stays, though 5.07 would draw the same disc",
    "last-star-mag": "these blocks reach their star count with real stars brighter than 6.67; "
    "raising real magnitudes to 6.67 would misstate them",
    "dist-gap": "CMa 167 (HIP 30426) has the parallax 1.31 mas, 3260 / 1.31 = 2488.5 ly, below the "
    "cap; nothing in the rules empties the gap, and moving the star to the cap would move it in the view",
    "cap-mag-absmag": "AbsMag comes from the star's parallax (its own; for Phe 2 and Sgr 14 the "
    "one listed below); 10.93 stands for 0.65 mas (about 5,003 ly), and these capped stars have "
    "smaller parallaxes, down to 0.13 mas. AbsMag is read by nothing in the program; clamping it "
    "would misstate the star",
    "cap-stars": "real parallaxes: this many selected stars have 3260 / p beyond 2500 ly",
    "largest-below-cap": "CMa 167 at 2488.5 ly (rule dist-gap)",
    "largest-below-cap-stars": "CMa 167 alone (rule dist-gap)",
    "dist-10-100": REAL_STARS, "dist-100-1000": REAL_STARS, "dist-1000-2500": REAL_STARS,
    "dist-whole": REAL_STARS,
    "mag-faintest": "short blocks are filled with stars held at the limit 6.74 (rows 'adjusted'), "
    "and real stars of 6.74 end other blocks",
    "mag-equal-pairs": REAL_MAGS,
    "absmag-largest": "real data: Mic 53 (HIP 105090) is a near dwarf at 12.9 ly; the range "
    "-8.69 .. 8.71 holds",
    "hip-different": "a HIP number repeats where Stellarium's star files hold several components "
    "under it (and in the hand-fixed Her 28), less often than the target count has it",
    "hip-rows-repeating": "as hip-different", "hip-groups-two": "as hip-different",
    "hip-blocks-repeating": "as hip-different", "hip-groups-ra-differs": "as hip-different",
    "zeros-negative": "AbsMag (19) and Dec (5) values that round to zero from below; the Dec of "
    "Aqr 10 and 19 is fixed by hand",
    "mag-5.75": REAL_MAGS,
    "ends-at-cap": "every end at a capped star stores the cap (rule end-cap-star), and more "
    "stars are capped here",
    "ends-close": REAL_STARS, "end1-brighter": REAL_MAGS, "end1-fainter": REAL_MAGS,
    "shortest-line": "real distances: Phe 9 joins ends at 77.66 and 84.72 ly (7.32 ly); Boo 8 "
    "joins 36.71 and 37.17 ly (3.27 ly)",
    "aps-2-ends": "the two ends lie on two stars with their own real parallaxes; one distance at "
    "both would misstate one of them",
    "hip-groups-mag-differs": "as hip-different", "hip-groups-absmag-differs": "as hip-different",
    "hip-groups-dist-differs": "the components under one HIP number share its parallax, so "
    "their Dist differs only where a row was fitted or fixed by hand (Car 3, Hya 300, Ori 7, 11, "
    "21)",
    "hip-groups-equal-neighbours": "as hip-different",
    "hip-groups-neighbours": "as hip-different",
    "half-step-star-larger": "an end's direction is its star's J1991.25 position rounded to "
    "0.0001 rad, and the star row's is the same position rounded to 0.001 rad (the ends fixed "
    "by hand aside)",
    "half-step-star-smaller": "as half-step-star-larger",
    "largest-end-excess": "an end is its star's own parallax with the exact parsec, within the "
    "rounding of both (the ends fixed by hand aside); the rule end-dist-star holds",
    "cma-10-end-2": "the star ranks elsewhere by its real Mag (the list of line ends below)",
    "cet-12-end-1": "the star ranks elsewhere by its real Mag (the list of line ends below)",
}
for _low in ("0", "1", "2", "3", "4", "5", "6"):
    REASONS[f"mag-from-{_low}"] = REAL_MAGS
for _r in range(6):
    REASONS[f"radius-{_r}"] = REAL_MAGS + " (the radius follows from Mag)"


def unexplained(rules, figures, reasons=REASONS):
    """The departures that carry no reason."""
    return ([rid for rid, _, places in rules if places and rid not in reasons]
            + [fid for fid, _, target, here in figures if target != here and fid not in reasons])


def stale_reasons(rules, figures, reasons=REASONS):
    """The reasons kept for what does not depart: (id, why the reason is stale)."""
    departs = ({rid for rid, _, places in rules if places}
               | {fid for fid, _, target, here in figures if target != here})
    measured = {rid for rid, _, _ in rules} | {fid for fid, _, _, _ in figures}
    return [(rid, "which no longer departs" if rid in measured else "which names no rule or figure")
            for rid in reasons if rid not in departs]


def measure(sky):
    """(rules, figures): rules as (id, target, places that break it), figures as (id, what it
    measures, target, here)."""
    ends = _Ends(sky)
    rules = [(rid, text, fn(sky, ends)) for rid, text, fn in RULES]
    return rules, _figures(sky, ends)


def from_sky(sky):
    """The tables of a built sky (sky_builder.Sky)."""
    stars = {a: [(r.mag, r.hip, r.abs_mag, r.ra, r.dec, r.dist) for r in sky.blocks[a]] for a, _, _ in sky.table}
    lines = {a: [(e1, e2) for _, e1, e2 in sky.lines[a]] for a, _, _ in sky.table}
    return Sky_Tables(sky.table, stars, lines)


def from_sources(catalogue_dir, tables_dir=None):
    """The tables as committed in Builtin_Stars.cpp and Builtin_Lines.cpp, or as written into
    tables_dir, numbered by the constellation table of catalogue_dir."""
    import sky_inputs
    table = sky_inputs.read_constellation_table(os.path.join(catalogue_dir, "Constellation_Table.cpp"))
    row = re.compile(r"^\s*\{([^}]*)\},$", re.M)

    def values(name):
        with open(os.path.join(tables_dir or catalogue_dir, name)) as f:
            return [[t.strip().rstrip("f") for t in m.group(1).split(",")] for m in row.finditer(f.read())]
    star_rows = iter(values("Builtin_Stars.cpp"))
    line_rows = iter(values("Builtin_Lines.cpp"))
    stars, lines = {}, {}
    for abbrev, count, line_count in table:
        stars[abbrev] = []
        for _ in range(count):
            m, h, am, ra, dec, d = next(star_rows)
            stars[abbrev].append((Short_Decimal.parse(m, 2), int(h), Short_Decimal.parse(am, 2),
                                  Short_Decimal.parse(ra, 3), Short_Decimal.parse(dec, 3),
                                  Short_Decimal.parse(d, 1)))
        lines[abbrev] = []
        for _ in range(line_count):
            v = next(line_rows)
            e = [Short_Decimal.parse(t, 2 if i % 3 == 2 else 4) for i, t in enumerate(v)]
            lines[abbrev].append((tuple(e[:3]), tuple(e[3:])))
    return Sky_Tables(table, stars, lines)


if __name__ == "__main__":
    rules, figures = measure(from_sources(sys.argv[1]))
    for rid, text, places in rules:
        print(f"rule {rid}: {len(places)} {_places(places)}")
    for fid, text, target, here in figures:
        print(f"figure {fid}: target {target} here {here}{'' if target == here else '   <-- differs'}")
