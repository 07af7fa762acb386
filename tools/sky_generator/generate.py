#!/usr/bin/env python3
"""Generates src/catalogue/Builtin_Stars.cpp, Builtin_Lines.cpp and SKY_PROVENANCE.md from public
star data. Every rule the tables must keep is checked first; nothing is written when one fails.
Run it through tools/generate_sky.sh, which installs the sources."""

import argparse
import hashlib
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import constellation_boundaries  # noqa: E402
import sky_builder  # noqa: E402
import sky_checks  # noqa: E402
import sky_inputs  # noqa: E402
import sky_rules  # noqa: E402
import stick_figures  # noqa: E402
import table_writer  # noqa: E402


def sha256(path):
    return hashlib.sha256(open(path, "rb").read()).hexdigest()


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--stellarium-stars", default="/usr/share/stellarium/stars/default")
    ap.add_argument("--figures", default="/usr/share/stellarium/skycultures/western/constellationship.fab")
    ap.add_argument("--boundaries", default="/usr/share/kstars/cbounds.dat")
    ap.add_argument("--d3-stars", required=True, help="d3-celestial's data/stars.8.json")
    ap.add_argument("--catalogue-dir", required=True, help="src/catalogue of the repository")
    ap.add_argument("--stellarium-version", required=True)
    ap.add_argument("--kstars-version", required=True)
    ap.add_argument("--d3-version", required=True)
    args = ap.parse_args()

    table = sky_inputs.read_constellation_table(os.path.join(args.catalogue_dir, "Constellation_Table.cpp"))
    boundaries = constellation_boundaries.Boundaries(args.boundaries)
    stars, without_motion = sky_inputs.load_stars(
        args.stellarium_stars, sky_inputs.read_d3_magnitudes(args.d3_stars), boundaries)
    figures = stick_figures.read_figures(args.figures, [a for a, _, _ in table])
    try:
        sky, _ = sky_builder.build(stars, table, figures, boundaries)
        stats = sky_checks.check(sky)
    except (sky_builder.Build_Error, sky_checks.Check_Failed) as e:
        sys.exit(f"generate.py: the sky breaks its rules, nothing written:\n{e}")
    rules, stated_figures = sky_rules.measure(sky_rules.from_sky(sky))
    unexplained = sky_rules.unexplained(rules, stated_figures)
    if unexplained:
        sys.exit("generate.py: departures without a reason in sky_rules.REASONS, nothing written: "
                 + ", ".join(unexplained))

    cat_files = sky_inputs.CATALOGUE_FILES + ["hip_pm.dat"]
    sources = [
        f"Debian stellarium-data {args.stellarium_version} (GPL-2+; star data from ESA's Hipparcos "
        "catalogue, ESA SP-1200, 1997): " + ", ".join(
            f"`stars/default/{n}` (sha256 {sha256(os.path.join(args.stellarium_stars, n))[:16]})"
            for n in cat_files)
        + f", `skycultures/western/constellationship.fab` (sha256 {sha256(args.figures)[:16]})",
        f"Debian kstars-data {args.kstars_version} (GPL-2+): `cbounds.dat`, the IAU constellation "
        f"boundaries (sha256 {sha256(args.boundaries)[:16]})",
        f"npm d3-celestial {args.d3_version} (BSD-3-Clause, Copyright (c) 2015, Olaf Frohn; "
        f"magnitudes from Hipparcos): `data/stars.8.json` (sha256 {sha256(args.d3_stars)[:16]})",
    ]
    stats = dict(stats)
    if without_motion:
        stats["stars without a hip_pm.dat motion (file's own motion used)"] = len(without_motion)
    outputs = {
        "Builtin_Stars.cpp": table_writer.star_source(sky),
        "Builtin_Lines.cpp": table_writer.line_source(sky),
        "SKY_PROVENANCE.md": table_writer.provenance(
            sky, sources, sky.line_notes, stats,
            table_writer.stated_section(rules, stated_figures, sky_rules.REASONS)),
    }
    for name, text in outputs.items():
        with open(os.path.join(args.catalogue_dir, name), "w", newline="\n") as f:
            f.write(text)
    # The report speaks of the tables as written: measure them again from the files.
    if sky_rules.measure(sky_rules.from_sources(args.catalogue_dir)) != (rules, stated_figures):
        sys.exit("generate.py: the written tables measure differently from the built sky")
    print(f"generate.py: wrote {', '.join(outputs)} to {args.catalogue_dir}")


if __name__ == "__main__":
    main()
