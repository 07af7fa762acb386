"""Builds the star and figure-line tables: real stars chosen by the IAU boundaries, the given rows
in their places, and every fit to them recorded for the provenance report."""

import collections
import math
from dataclasses import dataclass, field
from fractions import Fraction

import given_rows
from decimals import Short_Decimal

MAG_LIMIT = Fraction(674, 100)
ABS_MAG_RANGE = (Fraction(-869, 100), Fraction(871, 100))
SPHERE_RADIUS = 2500
LY_PER_PC_ROUND = Fraction(326, 100)  # the tables' star distances: 3260 / parallax in mas
LY_PER_PC_EXACT = 3.261563777  # the figure-line ends: the exact length of a parsec
HIPPARCOS_EPOCH_YEARS = -8.75  # J1991.25 from J2000
BORROW_REACH = math.radians(1.0)  # how far outside its boundary a star may fill a short block


def star_dist(plx):
    """Star distance from a parallax in 0.01 mas: 3260/p to 0.1 ly, capped at the sphere."""
    value = LY_PER_PC_ROUND * 100000 / plx  # ly, exact
    if value > SPHERE_RADIUS:
        return Short_Decimal(SPHERE_RADIUS * 10, False, 1)
    return Short_Decimal.of(value, 1)


def end_dist(plx):
    """Line-end distance: the exact parsec, to 0.01 ly; the cap where the star is capped."""
    if LY_PER_PC_ROUND * 100000 / plx > SPHERE_RADIUS:
        return Short_Decimal(SPHERE_RADIUS * 100, False, 2)
    return Short_Decimal.of(LY_PER_PC_EXACT * 100000 / plx, 2)


def abs_mag(mag: Short_Decimal, plx):
    return Short_Decimal.of(float(mag.fraction()) + 5.0 * math.log10(plx / 100.0) - 10.0, 2)


@dataclass
class Star:
    """One Hipparcos record: a star, or one component of a multiple star under one HIP number."""
    hip: int
    component: int
    ra: float  # J1991.25, J2000 equinox, radians
    dec: float
    mag: Short_Decimal
    mag_source: str
    plx: int  # 0.01 mas
    home: str  # constellation by the IAU boundaries
    order: int  # place in the catalogue files: the tie-break among equal magnitudes
    source: str

    def name(self):
        return f"HIP {self.hip}" + (f" component {'ABCDEFGHIJKLMNOP'[self.component - 1]}"
                                    if self.component else "")


@dataclass
class Row:
    """One row of the star table and where it comes from."""
    mag: Short_Decimal
    hip: int
    abs_mag: Short_Decimal
    ra: Short_Decimal
    dec: Short_Decimal
    dist: Short_Decimal
    kind: str  # real, given, adjusted, borrowed
    star: Star = None
    plx: int = 0  # the parallax behind dist and abs_mag (0.01 mas), 0 for a given row
    notes: list = field(default_factory=list)


def usable(star):
    """A parallax is usable when it is positive and puts the absolute magnitude within the range
    the tables hold; a smaller one is lost in its measuring error."""
    if star.plx <= 0:
        return False
    m = abs_mag(star.mag, star.plx).fraction()
    return ABS_MAG_RANGE[0] <= m <= ABS_MAG_RANGE[1]


END_TOLERANCE = (0.0005, 0.06)  # relative, absolute (ly): an end against its star's distance


def end_fits(end: Short_Decimal, dist: Short_Decimal):
    """The relation between a line end's distance and its star's: the end is the star's distance
    measured with the exact parsec (0.05 % more), within the rounding of both; an end at a
    capped star is the cap itself."""
    if dist.units == SPHERE_RADIUS * 10:
        return end.units == SPHERE_RADIUS * 100
    expected = float(dist.fraction()) * LY_PER_PC_EXACT / 3.26
    return abs(float(end.fraction()) - expected) <= END_TOLERANCE[0] * expected + END_TOLERANCE[1]


def plx_for_end(dist_text):
    """The parallaxes (0.01 mas) that fit a given line-end distance, the best fit first."""
    d = Short_Decimal.parse(dist_text, 2)
    if d.units == SPHERE_RADIUS * 100:
        return list(range(130, 0, -1))  # every parallax that caps the star, nearest the cap first
    target = float(d.fraction())
    guess = round(LY_PER_PC_EXACT * 100000 / target)
    found = [p for p in range(max(1, guess - 100), guess + 101) if end_fits(d, star_dist(p))]
    return sorted(found, key=lambda p: (abs(LY_PER_PC_EXACT * 100000 / p - target), p))


class Build_Error(Exception):
    pass


def require(condition, message):
    if not condition:
        raise Build_Error(message)


@dataclass
class Line:
    abbrev: str
    number: int
    hip1: int
    hip2: int
    given: tuple = None  # six decimal texts, or None


@dataclass
class Sky:
    table: list  # (abbrev, star count, line count) in constellation-number order
    blocks: dict  # abbrev -> [Row]
    lines: dict  # abbrev -> [(Line, end1, end2)], ends as (ra, dec, dist) Short_Decimals
    exceptions: list  # (category, text)
    line_notes: list


def _figure_lines(table, figures, primaries):
    """The figures of the file, fitted to the line counts and the given lines."""
    notes = []
    out = {}
    given_lines = {(a, n): vals for a, n, *vals in given_rows.GIVEN_LINES}
    for abbrev, _stars, count in table:
        pairs = list(figures[abbrev])
        if abbrev == "Ori":
            pairs = []
            for l, (ends, values) in enumerate(zip(given_rows.ORION_END_STARS, given_rows.GIVEN_ORION)):
                hips = [primaries.nearest(float(values[0]), float(values[1])).hip,
                        primaries.nearest(float(values[3]), float(values[4])).hip]
                pairs.append(tuple(hips))
            notes.append(("figure", "Ori: the 21 given lines replace the file's 23; every given end "
                          "lies on a real star's J1991.25 direction to 0.0001 rad"))
        elif abbrev == "Her":
            # Lines 15 and 17 are one segment stored twice; the file's line 17 moves to 18 and its
            # line 18 (86974-85693, which would join the two pieces) is left out.
            require(pairs[14] == (86974, 87933) and pairs[16] == (83207, 84380)
                    and pairs[17] == (86974, 85693), "Her figure of the file has changed")
            pairs = pairs[:16] + [(87933, 86974), pairs[16]]
            notes.append(("figure", "Her: line 17 is line 15 with its ends swapped (given); the "
                          "file's line 17 (HIP 83207-84380) becomes line 18 and its line 18 "
                          "(HIP 86974-85693) is left out"))
        elif abbrev == "Dra":
            require(len(pairs) == 15 and pairs[14] == (61281, 56211), "Dra figure of the file has changed")
            pairs = pairs[:14]
            notes.append(("figure", "Dra: the file's last line (HIP 61281-56211, to lambda Dra) is "
                          "left out to match the 14 lines; the figure stays one unbroken stroke"))
        require(len(pairs) == count, f"{abbrev}: {len(pairs)} figure lines, the table wants {count}")
        lines = []
        for n, (h1, h2) in enumerate(pairs, start=1):
            given = tuple(given_rows.GIVEN_ORION[n - 1]) if abbrev == "Ori" else given_lines.get((abbrev, n))
            lines.append(Line(abbrev, n, h1, h2, tuple(given) if given else None))
        out[abbrev] = lines
    return out, notes


class Primaries:
    """The brightest record of every HIP number, with a coarse grid for position look-ups."""

    def __init__(self, stars):
        self.by_hip = collections.defaultdict(list)
        for s in stars:
            self.by_hip[s.hip].append(s)
        for group in self.by_hip.values():
            group.sort(key=lambda s: (s.mag.fraction(), s.component, s.order))

    def __getitem__(self, hip):
        return self.by_hip[hip][0]

    def nearest(self, ra, dec):
        best = min((s for g in self.by_hip.values() for s in g[:1]),
                   key=lambda s: (math.remainder(s.ra - ra, 2 * math.pi) * math.cos(dec)) ** 2 + (s.dec - dec) ** 2)
        require(abs(math.remainder(best.ra - ra, 2 * math.pi)) < 0.0006 and abs(best.dec - dec) < 0.0006,
                f"no star at the given line end {ra} {dec}")
        return best


def _rounded_star_row(star, plx, kind):
    return Row(mag=star.mag, hip=star.hip, abs_mag=abs_mag(star.mag, plx),
               ra=_ra(star.ra, 3), dec=Short_Decimal.of(star.dec, 3), dist=star_dist(plx),
               kind=kind, star=star, plx=plx)


def _ra(ra, places):
    """Right ascension rounded, kept below 2 pi (a value that rounds up to it wraps to 0)."""
    d = Short_Decimal.of(ra, places)
    return Short_Decimal(0, False, places) if d.fraction() >= 2 * Fraction(math.pi) else d


def _row_plx_choices(mag, abs_text, dist_text):
    """Parallaxes (0.01 mas) that give a given row's distance, and its absolute magnitude within
    0.01 (the given rows hold that relation only to their rounding)."""
    m = Short_Decimal.parse(mag, 2)
    d = Short_Decimal.parse(dist_text, 1)
    a = Short_Decimal.parse(abs_text, 2)
    if d.units == SPHERE_RADIUS * 10:
        rng = range(1, 131)
    else:
        guess = round(326000 / float(d.fraction()))
        rng = range(max(1, guess - 200), guess + 201)
    exact = float(m.fraction()) - 10.0
    return {p for p in rng if star_dist(p) == d
            and abs(exact + 5.0 * math.log10(p / 100.0) - float(a.fraction())) <= 0.01 + 1e-9}


def build(stars, table, figures, boundaries):
    exceptions = []
    primaries = Primaries(stars)
    lines, line_notes = _figure_lines(table, figures, primaries)
    abbrevs = [a for a, _, _ in table]
    # Every HIP number belongs to the block of its brightest record, so that no number is split.
    home_of_hip = {hip: group[0].home for hip, group in primaries.by_hip.items()}

    # Given star rows and the records they stand for.
    given_by_block = collections.defaultdict(dict)
    given_record = {}
    used = collections.Counter()
    for abbrev, number, mag, hip, absm, ra, dec, dist in given_rows.GIVEN_STARS:
        group = primaries.by_hip.get(hip, [])
        k = used[hip]
        used[hip] += 1
        star = group[k] if k < len(group) else None
        row = Row(Short_Decimal.parse(mag, 2), hip, Short_Decimal.parse(absm, 2),
                  Short_Decimal.parse(ra, 3), Short_Decimal.parse(dec, 3),
                  Short_Decimal.parse(dist, 1), "given", star)
        if star is None:
            row.notes.append(f"a second row of HIP {hip} with the same values; the catalogue has "
                             "one record for it")
        else:
            require(home_of_hip[hip] == abbrev, f"given row {abbrev} {number}: HIP {hip} lies in "
                    f"{home_of_hip[hip]}")
            given_record[id(star)] = (abbrev, number, row)
        row.plx_choices = _row_plx_choices(mag, absm, dist)
        require(row.plx_choices, f"given row {abbrev} {number}: no parallax gives its Dist and AbsMag")
        given_by_block[abbrev][number] = row

    # End values fixed by given lines, per star.
    given_ends = collections.defaultdict(set)
    for abbrev in abbrevs:
        for line in lines[abbrev]:
            if line.given:
                v = line.given
                given_ends[line.hip1].add((v[0], v[1], v[2]))
                given_ends[line.hip2].add((v[3], v[4], v[5]))
    for hip, ends in given_ends.items():
        require(len(ends) == 1, f"HIP {hip}: given lines disagree about its end: {sorted(ends)}")

    figure_hips = {h for a in abbrevs for l in lines[a] for h in (l.hip1, l.hip2)}
    # Rows of figure stars.
    figure_rows = {}
    for hip in sorted(figure_hips):
        star = primaries[hip]
        constraint = None
        if hip in given_ends:
            (ra_t, dec_t, dist_t), = given_ends[hip]
            constraint = plx_for_end(dist_t)
            require(constraint, f"HIP {hip}: no parallax gives the end distance {dist_t}")
        if id(star) in given_record:
            row = given_record[id(star)][2]
            if constraint is not None:
                both = [p for p in constraint if p in row.plx_choices]
                require(both, f"HIP {hip}: given row and given line end disagree on the distance")
                row.plx = both[0]
            else:
                row.plx = sorted(row.plx_choices, key=lambda p: (abs(p - star.plx), p))[0]
            figure_rows[hip] = row
            continue
        if constraint is not None:
            plx = star.plx if star.plx in constraint else constraint[0]
        elif usable(star):
            plx = star.plx
        else:
            plx = max(star.plx, 1)
            while abs_mag(star.mag, plx).fraction() < ABS_MAG_RANGE[0]:
                plx += 1
        row = _rounded_star_row(star, plx, "real" if plx == star.plx else "adjusted")
        if plx != star.plx:
            why = ("its given line ends fix the distance" if constraint is not None
                   else "its own parallax is not usable")
            row.notes.append(f"parallax {star.plx / 100:.2f} -> {plx / 100:.2f} mas ({why}): "
                             f"Dist {star_dist(star.plx).text() if star.plx > 0 else 'none'} -> "
                             f"{row.dist.text()}")
        if hip in given_ends:
            (ra_t, dec_t, _), = given_ends[hip]
            for name, value, text in (("RA", row.ra, ra_t), ("Dec", row.dec, dec_t)):
                if abs(value.fraction() - Fraction(text)) > Fraction(5, 10000):
                    fixed = Short_Decimal.of(Fraction(text), 3)
                    row.notes.append(f"{name} {value.text()} -> {fixed.text()} to lie within "
                                     f"0.0005 rad of its given line end")
                    if name == "RA":
                        row.ra = fixed
                    else:
                        row.dec = fixed
                    row.kind = "adjusted"
        figure_rows[hip] = row

    # Natural selection per block.
    selected_hips = {}
    blocks = {}
    shortfall = {}
    for abbrev, count, _ in table:
        fixed = []
        for number, row in given_by_block[abbrev].items():
            fixed.append(row)
        for hip, row in figure_rows.items():
            if row.kind != "given" and home_of_hip[hip] == abbrev:
                fixed.append(row)
        taken = {id(r.star) for r in fixed if r.star is not None}
        pool = [s for s in stars
                if home_of_hip[s.hip] == abbrev and id(s) not in taken and id(s) not in given_record
                and s.mag.fraction() <= MAG_LIMIT and usable(s)]
        pool.sort(key=lambda s: (s.mag.fraction(), s.order))
        need = count - len(fixed)
        require(need >= 0, f"{abbrev}: {len(fixed)} fixed rows exceed its {count} stars")
        chosen = [_rounded_star_row(s, s.plx, "real") for s in pool[:need]]
        if len(chosen) < need:
            shortfall[abbrev] = need - len(chosen)
        blocks[abbrev] = fixed + chosen
        for r in blocks[abbrev]:
            selected_hips.setdefault(r.hip, abbrev)
            require(selected_hips[r.hip] == abbrev, f"HIP {r.hip} in {abbrev} and {selected_hips[r.hip]}")

    # Filling a short block: first the unselected stars just across its boundary (up to
    # BORROW_REACH), nearest first; then its own next-brightest stars, held at the magnitude limit.
    leftovers = [s for s in stars
                 if s.hip not in selected_hips and s.mag.fraction() <= MAG_LIMIT and usable(s)]
    for abbrev, count, _ in table:
        if abbrev not in shortfall:
            continue
        k = shortfall[abbrev]
        ranked = sorted(((boundaries.distance_to(abbrev, s.ra, s.dec), s.order, s) for s in leftovers
                         if s.hip not in selected_hips), key=lambda t: (t[0], t[1]))
        filled = 0
        for distance, _, s in ranked:
            if filled == k or distance > BORROW_REACH:
                break
            row = _rounded_star_row(s, s.plx, "borrowed")
            row.notes.append(f"from {s.home}, {math.degrees(distance):.2f} deg outside the boundary")
            blocks[abbrev].append(row)
            selected_hips[s.hip] = abbrev
            filled += 1
        fainter = sorted((s for s in stars if home_of_hip[s.hip] == abbrev and s.hip not in selected_hips
                          and s.mag.fraction() > MAG_LIMIT and usable(s)),
                         key=lambda s: (s.mag.fraction(), s.order))
        for s in fainter[:k - filled]:
            row = _rounded_star_row(s, s.plx, "adjusted")
            row.mag = Short_Decimal(674, False, 2)
            row.abs_mag = abs_mag(row.mag, s.plx)
            row.notes.append(f"Mag {s.mag.text()} -> 6.74, the limit, to fill the block")
            blocks[abbrev].append(row)
            selected_hips[s.hip] = abbrev
            filled += 1
        require(filled == k, f"{abbrev}: cannot fill {k} missing stars")
        exceptions.append(("shortfall", f"{abbrev}: {k} star(s) short of {count} with Mag <= 6.74"))

    # Order: given rows at their numbers, the rest by magnitude around them; a neighbour whose
    # magnitude would break the order takes the given row's magnitude.
    for abbrev, count, _ in table:
        rows = blocks[abbrev]
        given = given_by_block[abbrev]
        free = sorted((r for r in rows if r.kind != "given" or r not in given.values()),
                      key=lambda r: (r.mag.fraction(), r.star.order if r.star else 0))
        free = [r for r in free if not any(r is g for g in given.values())]
        ordered = []
        it = iter(free)
        for number in range(1, count + 1):
            ordered.append(given[number] if number in given else next(it))
        for number, g in sorted(given.items()):
            i = number - 2
            while i >= 0 and not any(ordered[i] is x for x in given.values()) and ordered[i].mag.fraction() > g.mag.fraction():
                _nudge(ordered[i], g.mag, f"{abbrev} {number}")
                i -= 1
            i = number
            while i < count and not any(ordered[i] is x for x in given.values()) and ordered[i].mag.fraction() < g.mag.fraction():
                _nudge(ordered[i], g.mag, f"{abbrev} {number}")
                i += 1
        blocks[abbrev] = ordered

    # Line ends: one value triple per star, the given one where a given line fixes it.
    end_of = {}
    for hip in figure_hips:
        row = figure_rows[hip]
        if hip in given_ends:
            (ra_t, dec_t, dist_t), = given_ends[hip]
            end_of[hip] = (Short_Decimal.parse(ra_t, 4), Short_Decimal.parse(dec_t, 4),
                           Short_Decimal.parse(dist_t, 2))
        else:
            star = primaries[hip]
            ra4 = _ra(star.ra, 4)
            dec4 = Short_Decimal.of(star.dec, 4)
            for name, value, at in (("RA", ra4, row.ra), ("Dec", dec4, row.dec)):
                if abs(value.fraction() - at.fraction()) > Fraction(5, 10000):
                    exceptions.append(("line end", f"HIP {hip}: end {name} {value.text()} moved "
                                       f"to its star row's {at.text()}"))
                    if name == "RA":
                        ra4 = Short_Decimal(at.units * 10, at.negative, 4)
                    else:
                        dec4 = Short_Decimal(at.units * 10, at.negative, 4)
            end_of[hip] = (ra4, dec4, end_dist(row.plx))
    line_rows = {a: [(l, end_of[l.hip1], end_of[l.hip2]) for l in lines[a]] for a in abbrevs}
    for abbrev in abbrevs:
        for l, e1, e2 in line_rows[abbrev]:
            if l.given:
                texts = tuple(x.text() for x in (*e1, *e2))
                want = tuple(Short_Decimal.parse(t, 4 if i % 3 < 2 else 2).text()
                             for i, t in enumerate(l.given))
                require(texts == want, f"{abbrev} line {l.number}: {texts} != given {want}")
    return Sky(table, blocks, line_rows, exceptions, line_notes), figure_rows


def _nudge(row, mag, why):
    old = row.mag
    row.mag = mag
    if row.plx:
        row.abs_mag = abs_mag(mag, row.plx)
    row.kind = "adjusted" if row.kind == "real" else row.kind
    row.notes.append(f"Mag {old.text()} -> {mag.text()} to keep the given row {why} in its place")
