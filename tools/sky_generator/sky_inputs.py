"""Loads the public data the sky is made of."""

import collections
import json
import os
import re

import hip_catalogue
from decimals import Short_Decimal
from sky_builder import HIPPARCOS_EPOCH_YEARS, Star

CATALOGUE_FILES = ["stars_0_0v0_8.cat", "stars_1_0v0_8.cat"]


def read_constellation_table(path):
    """The 88 rows (abbreviation, stars, lines) of the program's own constellation table."""
    with open(path) as f:
        rows = [(m.group(1), int(m.group(2)), int(m.group(3)))
                for m in re.finditer(r'\{"(\w+)", (\d+), (\d+)\}', f.read())]
    if len(rows) != 88:
        raise SystemExit(f"{path}: expected 88 constellations, found {len(rows)}")
    return rows


def read_d3_magnitudes(path):
    features = json.load(open(path))["features"]
    return {int(f["id"]): f["properties"]["mag"] for f in features}


def load_stars(stellarium_stars, magnitudes, boundaries):
    """Every Hipparcos record to magnitude 7.5, moved to the Hipparcos epoch J1991.25, with its
    magnitude and its constellation."""
    records = []
    for name in CATALOGUE_FILES:
        records += [r for r in hip_catalogue.read_catalogue(os.path.join(stellarium_stars, name))
                    if r.hip > 0]
    motions = hip_catalogue.read_proper_motions(os.path.join(stellarium_stars, "hip_pm.dat"))
    records_of = collections.Counter(r.hip for r in records)
    stars = []
    without_motion = []
    for order, r in enumerate(records):
        pm = motions.get(r.hip)
        if pm is None:
            ra, dec = r.direction_at(HIPPARCOS_EPOCH_YEARS)
            without_motion.append(r.hip)
        else:
            ra, dec = hip_catalogue.move_to_epoch(r.ra2000, r.dec2000, pm[0], pm[1],
                                                  HIPPARCOS_EPOCH_YEARS)
        # A HIP number with one record takes the catalogue's V magnitude to 0.01; the components
        # of a multiple star keep their own magnitudes, which only the star files give (0.05).
        if records_of[r.hip] == 1 and r.hip in magnitudes:
            mag, source = Short_Decimal.of(magnitudes[r.hip], 2), "d3-celestial"
        else:
            mag, source = Short_Decimal.of(r.mag_coarse, 2), "stellarium"
        homes = boundaries.constellations_of(ra, dec)
        if len(homes) != 1:
            raise SystemExit(f"HIP {r.hip}: on the boundary of {homes}")
        stars.append(Star(r.hip, r.component, ra, dec, mag, source, r.plx, homes[0], order, r.source))
    return stars, without_motion
