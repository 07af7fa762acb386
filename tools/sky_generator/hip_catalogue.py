"""Reads the Hipparcos part of Stellarium's star catalogue (stars_N_0v0_8.cat files).

Each file is a header of eight little-endian uint32, the star counts of the 20*4^level zones of a
subdivided icosahedron, then 28-byte records. A record stores the star's J2000 direction as two
integer offsets on the tangent plane at its zone's centre. The geometry below is written from the
format description: icosahedron corners and triangle order, recursive 4-way subdivision through
the normalised edge midpoints, and per zone the centre and two tangent axes (east, north).
"""

import math
import struct
from dataclasses import dataclass

FILE_MAGIC = 0x835F040A
RECORD = struct.Struct("<IiiBBHiii")  # hip|component, x0, x1, b_v, mag, spectral, dx0, dx1, plx
MAX_POS_VAL = 0x7FFFFFFF


def _add(u, v):
    return (u[0] + v[0], u[1] + v[1], u[2] + v[2])


def _sub(u, v):
    return (u[0] - v[0], u[1] - v[1], u[2] - v[2])


def _scale(u, s):
    return (u[0] * s, u[1] * s, u[2] * s)


def _dot(u, v):
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]


def _cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def _unit(u):
    return _scale(u, 1.0 / math.sqrt(_dot(u, u)))


_G = 0.5 * (1.0 + math.sqrt(5.0))
_B = 1.0 / math.sqrt(1.0 + _G * _G)
_A = _B * _G
ICOSAHEDRON_CORNERS = [
    (_A, -_B, 0.0), (_A, _B, 0.0), (-_A, _B, 0.0), (-_A, -_B, 0.0),
    (0.0, _A, -_B), (0.0, _A, _B), (0.0, -_A, _B), (0.0, -_A, -_B),
    (-_B, 0.0, _A), (_B, 0.0, _A), (_B, 0.0, -_A), (-_B, 0.0, -_A),
]
# Zone numbering of the catalogue: the 20 faces in this order, each face's children 4i..4i+3.
ICOSAHEDRON_FACES = [
    (1, 0, 10), (0, 1, 9), (0, 9, 6), (9, 8, 6), (0, 7, 10), (6, 7, 0), (7, 6, 3), (6, 8, 3),
    (11, 10, 7), (7, 3, 11), (3, 2, 11), (2, 3, 8), (10, 11, 4), (2, 4, 11), (5, 4, 2), (2, 8, 5),
    (4, 1, 10), (4, 5, 1), (5, 9, 1), (8, 9, 5),
]


def zone_triangles(level):
    """The corner triples of all zones of one level, in zone-number order."""
    out = []

    def split(lev, c0, c1, c2):
        if lev == level:
            out.append((c0, c1, c2))
            return
        e0 = _unit(_add(c1, c2))
        e1 = _unit(_add(c2, c0))
        e2 = _unit(_add(c0, c1))
        split(lev + 1, c0, e2, e1)
        split(lev + 1, e2, c1, e0)
        split(lev + 1, e1, e0, c2)
        split(lev + 1, e0, e1, e2)

    for face in ICOSAHEDRON_FACES:
        split(0, *(ICOSAHEDRON_CORNERS[i] for i in face))
    return out


def zone_frames(level):
    """Per zone (centre, east axis, north axis), and the one position scale of the level."""
    frames = []
    scale = 0.0
    for c0, c1, c2 in zone_triangles(level):
        centre = _unit(_add(_add(c0, c1), c2))
        axis0 = _unit(_cross((0.0, 0.0, 1.0), centre))
        axis1 = _cross(centre, axis0)
        for corner in (c0, c1, c2):
            mu0 = _dot(_sub(corner, centre), axis0)
            mu1 = _dot(_sub(corner, centre), axis1)
            f = 1.0 / math.sqrt(1.0 - mu0 * mu0 - mu1 * mu1)
            scale = max(scale, abs(mu0) * f, abs(mu1) * f)
        frames.append((centre, axis0, axis1))
    return frames, scale / MAX_POS_VAL


@dataclass
class Catalogue_Record:
    hip: int
    component: int  # 0 for a single star, 1.. for the components A, B, ... of one HIP number
    ra2000: float  # radians, J2000 direction
    dec2000: float
    mag_coarse: float  # the file's magnitude (0.05 steps)
    plx: int  # parallax in 0.01 mas
    source: str  # file name and record index, for the provenance report
    tangent_motion: tuple  # (centre, axis0, axis1, x0, x1, dx0, dx1, scale) of the record

    def direction_at(self, years):
        """The direction moved by the file's own motion terms (tangent-plane rates in 0.1 mas/yr);
        only for the few stars that hip_pm.dat does not list."""
        centre, axis0, axis1, x0, x1, dx0, dx1, scale = self.tangent_motion
        step = math.radians(1e-4 / 3600.0) * years / scale
        v = _unit(_add(centre, _add(_scale(axis0, (x0 + step * dx0) * scale),
                                    _scale(axis1, (x1 + step * dx1) * scale))))
        return math.atan2(v[1], v[0]) % (2.0 * math.pi), math.asin(max(-1.0, min(1.0, v[2])))


def read_catalogue(path):
    data = open(path, "rb").read()
    magic, kind, major, minor, level, mag_min, mag_range, mag_steps = struct.unpack_from("<8I", data, 0)
    if magic != FILE_MAGIC or kind != 0 or (major, minor) != (0, 8):
        raise SystemExit(f"{path}: not a Hipparcos star catalogue of format 0.8")
    mag_min = mag_min - (1 << 32) if mag_min >= (1 << 31) else mag_min
    zones = 20 * 4**level
    sizes = struct.unpack_from(f"<{zones}I", data, 32)
    frames, scale = zone_frames(level)
    offset = 32 + 4 * zones
    records = []
    name = path.rsplit("/", 1)[-1]
    index = 0
    for zone, count in enumerate(sizes):
        centre, axis0, axis1 = frames[zone]
        for _ in range(count):
            hipc, x0, x1, _bv, mag, _sp, dx0, dx1, plx = RECORD.unpack_from(data, offset)
            offset += RECORD.size
            v = _unit(_add(centre, _add(_scale(axis0, x0 * scale), _scale(axis1, x1 * scale))))
            ra = math.atan2(v[1], v[0]) % (2.0 * math.pi)
            dec = math.asin(max(-1.0, min(1.0, v[2])))
            records.append(Catalogue_Record(
                hip=hipc & 0xFFFFFF, component=hipc >> 24, ra2000=ra, dec2000=dec,
                mag_coarse=(mag_min + mag * mag_range / mag_steps) / 1000.0, plx=plx,
                source=f"{name}#{index}",
                tangent_motion=(centre, axis0, axis1, x0, x1, dx0, dx1, scale)))
            index += 1
    if offset != len(data):
        raise SystemExit(f"{path}: {len(data) - offset} bytes after the last record")
    return records


def read_proper_motions(path):
    """hip_pm.dat: HIP, pmRA*cos(dec) and pmDec in mas/yr."""
    motions = {}
    for line in open(path):
        if line.startswith("#") or not line.strip():
            continue
        hip, pm_ra, pm_dec = line.split()
        motions[int(hip)] = (float(pm_ra), float(pm_dec))
    return motions


def move_to_epoch(ra, dec, pm_ra, pm_dec, years):
    """Linear proper motion on the sphere; over a few years the second-order terms stay far
    below the 0.0001 rad the tables keep."""
    k = math.radians(1.0 / 3.6e6) * years
    return (ra + pm_ra * k / math.cos(dec)) % (2.0 * math.pi), dec + pm_dec * k
