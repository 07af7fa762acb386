"""IAU constellation boundaries from KStars' cbounds.dat.

The file holds for each constellation (Serpens in two parts) a closed ring of points in J2000,
sampled along the official boundary lines, which run along hour circles and parallels of the
B1875.0 equinox. Precessing the points back to B1875 makes every edge a piece of an hour circle or
a parallel again, so a star precessed to B1875 is tested exactly: a ray along its hour circle to
the north pole crosses a ring an odd number of times when the star is inside (the ring round the
north pole, Ursa Minor's, counts the other way).
"""

import math

# Full names as cbounds.dat writes them, to the IAU abbreviations.
NAME_TO_ABBREV = {
    "Andromeda": "And", "Antlia": "Ant", "Apus": "Aps", "Aquila": "Aql", "Aquarius": "Aqr",
    "Ara": "Ara", "Aries": "Ari", "Auriga": "Aur", "Bootes": "Boo", "Caelum": "Cae",
    "Camelopardalis": "Cam", "Capricornus": "Cap", "Carina": "Car", "Cassiopeia": "Cas",
    "Centaurus": "Cen", "Cepheus": "Cep", "Cetus": "Cet", "Chamaeleon": "Cha", "Circinus": "Cir",
    "Canis Major": "CMa", "Canis Minor": "CMi", "Cancer": "Cnc", "Columba": "Col",
    "Coma Berenices": "Com", "Corona Australis": "CrA", "Corona Borealis": "CrB", "Crater": "Crt",
    "Crux": "Cru", "Corvus": "Crv", "Canes Venatici": "CVn", "Cygnus": "Cyg", "Delphinus": "Del",
    "Dorado": "Dor", "Draco": "Dra", "Equuleus": "Equ", "Eridanus": "Eri", "Fornax": "For",
    "Gemini": "Gem", "Grus": "Gru", "Hercules": "Her", "Horologium": "Hor", "Hydra": "Hya",
    "Hydrus": "Hyi", "Indus": "Ind", "Lacerta": "Lac", "Leo": "Leo", "Lepus": "Lep", "Libra": "Lib",
    "Leo Minor": "LMi", "Lupus": "Lup", "Lynx": "Lyn", "Lyra": "Lyr", "Mensa": "Men",
    "Microscopium": "Mic", "Monoceros": "Mon", "Musca": "Mus", "Norma": "Nor", "Octans": "Oct",
    "Ophiuchus": "Oph", "Orion": "Ori", "Pavo": "Pav", "Pegasus": "Peg", "Perseus": "Per",
    "Phoenix": "Phe", "Pictor": "Pic", "Piscis Austrinus": "PsA", "Pisces": "Psc", "Puppis": "Pup",
    "Pyxis": "Pyx", "Reticulum": "Ret", "Sculptor": "Scl", "Scorpius": "Sco", "Scutum": "Sct",
    "Serpens Caput": "Ser", "Serpens Cauda": "Ser", "Sextans": "Sex", "Sagitta": "Sge",
    "Sagittarius": "Sgr", "Taurus": "Tau", "Telescopium": "Tel", "Triangulum Australe": "TrA",
    "Triangulum": "Tri", "Tucana": "Tuc", "Ursa Major": "UMa", "Ursa Minor": "UMi", "Vela": "Vel",
    "Virgo": "Vir", "Volans": "Vol", "Vulpecula": "Vul",
}

B1875_JD = 2405889.258550475
J2000_JD = 2451545.0


def precession_to(jd):
    """IAU 1976 (Lieske) precession matrix from the J2000 equinox to the equinox of jd."""
    t = (jd - J2000_JD) / 36525.0
    arcsec = math.pi / (180.0 * 3600.0)
    zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t**3) * arcsec
    z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t**3) * arcsec
    theta = (2004.3109 * t - 0.42665 * t * t - 0.041833 * t**3) * arcsec
    cz, sz = math.cos(zeta), math.sin(zeta)
    cZ, sZ = math.cos(z), math.sin(z)
    ct, st = math.cos(theta), math.sin(theta)
    return [
        [cZ * ct * cz - sZ * sz, -cZ * ct * sz - sZ * cz, -cZ * st],
        [sZ * ct * cz + cZ * sz, -sZ * ct * sz + cZ * cz, -sZ * st],
        [st * cz, -st * sz, ct],
    ]


TO_B1875 = precession_to(B1875_JD)


def to_b1875(ra, dec):
    """J2000 equatorial direction (radians) to B1875 right ascension in hours and declination in
    degrees."""
    v = (math.cos(ra) * math.cos(dec), math.sin(ra) * math.cos(dec), math.sin(dec))
    w = [sum(TO_B1875[i][j] * v[j] for j in range(3)) for i in range(3)]
    return (math.degrees(math.atan2(w[1], w[0])) / 15.0) % 24.0, math.degrees(math.asin(w[2]))


def read_rings(path):
    """The rings as the file gives them: list of (abbrev, [(ra, dec) in J2000 radians, ...])."""
    rings = []
    name = None
    points = []
    for line in open(path):
        if line.startswith(":"):
            if name:
                rings.append((NAME_TO_ABBREV[name], points))
            name = line[1:].strip()
            points = []
        elif line.strip():
            ra_h, dec_d, _flag = line.split()
            points.append((math.radians(float(ra_h) * 15.0), math.radians(float(dec_d))))
    rings.append((NAME_TO_ABBREV[name], points))
    return rings


def _unit_vector(ra, dec):
    return (math.cos(ra) * math.cos(dec), math.sin(ra) * math.cos(dec), math.sin(dec))


def _angle_to_arc(p, a, b):
    """Angular distance (radians) from unit vector p to the short great-circle arc a-b."""
    n = (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])
    nn = math.sqrt(sum(x * x for x in n))
    if nn > 0:
        n = tuple(x / nn for x in n)
        s = sum(x * y for x, y in zip(p, n))
        foot = tuple(x - s * y for x, y in zip(p, n))
        # the foot lies on the arc when it is on the inner side of both ends
        ca = sum(x * y for x, y in zip(_cross(a, foot), n))
        cb = sum(x * y for x, y in zip(_cross(foot, b), n))
        if ca >= 0 and cb >= 0:
            return math.asin(min(1.0, abs(s)))
    return min(math.acos(max(-1.0, min(1.0, sum(x * y for x, y in zip(p, q))))) for q in (a, b))


def _cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def read_boundaries(path):
    """Rings in B1875: list of (abbrev, [(ra_hours, dec_deg), ...])."""
    return [(a, [to_b1875(ra, dec) for ra, dec in pts]) for a, pts in read_rings(path)]


def _wrap_hours(d):
    return (d + 12.0) % 24.0 - 12.0


class Boundaries:
    BINS = 96  # quarter-hour bins of B1875 right ascension, to test only nearby edges

    def __init__(self, path):
        self.rings = []
        for abbrev, points in read_boundaries(path):
            winding = sum(_wrap_hours(b[0] - a[0]) for a, b in zip(points, points[1:]))
            north_pole_inside = abs(winding) > 12.0 and sum(p[1] for p in points) > 0
            bins = [[] for _ in range(self.BINS)]
            for (a_ra, a_dec), (b_ra, b_dec) in zip(points, points[1:]):
                span = _wrap_hours(b_ra - a_ra)
                if span == 0.0:
                    continue  # along an hour circle: never crosses one
                edge = (a_ra, a_dec, span, (b_dec - a_dec) / span)
                lo = min(a_ra, a_ra + span)
                first = math.floor(lo * self.BINS / 24.0)
                last = math.floor((lo + abs(span)) * self.BINS / 24.0)
                for k in range(first, last + 1):
                    bins[k % self.BINS].append(edge)
            self.rings.append((abbrev, bins, north_pole_inside))
        self.arcs = {}
        for abbrev, points in read_rings(path):
            v = [_unit_vector(ra, dec) for ra, dec in points]
            self.arcs.setdefault(abbrev, []).extend(zip(v, v[1:]))

    def distance_to(self, abbrev, ra, dec):
        """Angular distance (radians) from a J2000 direction to the boundary of a constellation."""
        p = _unit_vector(ra, dec)
        return min(_angle_to_arc(p, a, b) for a, b in self.arcs[abbrev])

    @staticmethod
    def _inside(edges, north_pole_inside, ra_h, dec_d):
        crossings = 0
        for a_ra, a_dec, span, slope in edges:
            along = _wrap_hours(ra_h - a_ra)
            # half-open in the direction of the edge, so a shared vertex is counted once
            if (0.0 <= along < span) if span > 0 else (span < along <= 0.0):
                if a_dec + slope * along > dec_d:
                    crossings += 1
        return (crossings % 2 == 1) != north_pole_inside

    def constellations_of(self, ra, dec):
        """All abbreviations whose area holds the J2000-equinox direction (ra, dec) in radians;
        exactly one for every point not on a boundary."""
        ra_h, dec_d = to_b1875(ra, dec)
        k = math.floor(ra_h * self.BINS / 24.0) % self.BINS
        return sorted({a for a, bins, np in self.rings if self._inside(bins[k], np, ra_h, dec_d)})
