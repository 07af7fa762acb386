#!/usr/bin/env python3
"""Generates src/catalogue/Builtin_Stars.cpp, Builtin_Lines.cpp and SKY_PROVENANCE.md from public
star data. Every rule the tables must keep is checked first, and the files are checked again as
written, beside the tree; nothing reaches the tree when a check fails.
Run it through tools/generate_sky.sh, which installs the sources."""

import argparse
import hashlib
import os
import signal
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import constellation_boundaries  # noqa: E402
import replace_files  # noqa: E402
import sky_builder  # noqa: E402
import sky_checks  # noqa: E402
import sky_inputs  # noqa: E402
import sky_rules  # noqa: E402
import stick_figures  # noqa: E402
import table_writer  # noqa: E402


def sha256(path):
    return hashlib.sha256(open(path, "rb").read()).hexdigest()


def require_reasons(rules, figures, reasons):
    """Stops on a departure from a rule or a figure that carries no reason, and warns about a
    reason kept for one that no longer departs, so that the list does not outlive the data."""
    for rid, what in sky_rules.stale_reasons(rules, figures, reasons):
        print(f"generate.py: warning: sky_rules.REASONS keeps a reason for `{rid}`, {what}",
              file=sys.stderr)
    unexplained = sky_rules.unexplained(rules, figures, reasons)
    if unexplained:
        sys.exit("generate.py: departures without a reason in sky_rules.REASONS, nothing written: "
                 + ", ".join(unexplained))


def publish(catalogue_dir, outputs, measured):
    """Writes the outputs (file name -> text) into a folder of their own beside the tables,
    measures the tables written there against the measurement of the built sky, and only then
    moves them into place, all of them or none; a file whose bytes do not change is left as it
    is. A target that is a symbolic link is written through. On any failure or stop the tree
    stays as it was and the folder is removed. Returns the names of the files replaced."""
    try:
        with replace_files.staging(catalogue_dir) as work:
            for name, text in outputs.items():
                with open(os.path.join(work, name), "w", newline="\n") as f:
                    f.write(text)
            # The report speaks of the tables as written: measure them again from the files.
            written = sky_rules.from_sources(catalogue_dir, tables_dir=work)
            if sky_rules.measure(written) != measured:
                sys.exit("generate.py: the written tables measure differently from the built sky, "
                         "nothing written")
            return replace_files.replace_together(catalogue_dir, work, list(outputs))
    except replace_files.Replace_Error as e:
        sys.exit(f"generate.py: {e}")
    except OSError as e:  # a full disk, a read-only folder: the tree is as it was
        sys.exit(f"generate.py: {os_error(e)}, nothing written")


def os_error(e):
    where = f"{e.filename}: " if e.filename else ""
    return f"{where}{e.strerror or e}"


def recover_leftovers(catalogue_dir):
    """A run killed while it moved its files in leaves them half replaced: the old ones go back
    before this run reads anything."""
    try:
        undone = replace_files.recover(catalogue_dir)
    except replace_files.Replace_Error as e:
        sys.exit(f"generate.py: {e}")
    except OSError as e:
        sys.exit(f"generate.py: {os_error(e)}, nothing written")
    for name in undone:
        print(f"generate.py: warning: a run stopped while it replaced the tables; put the old "
              f"files back from {os.path.join(catalogue_dir, name)}", file=sys.stderr)


def run(catalogue_dir, build):
    """Puts back what a killed run left, builds the outputs (build() returns them and the
    measurement of the built sky) and publishes them. A stop signal ends the run with one line
    and the signal's status, the old files in place; one that came after the new files were in
    place ends it as done."""
    stops = replace_files.Stops()
    with stops:
        try:
            try:
                recover_leftovers(catalogue_dir)
                outputs, measured = build()
                replaced = publish(catalogue_dir, outputs, measured)
            finally:
                stops.settle()
        except BaseException as e:
            if not stops.is_stop(e):
                raise
    if stops.taken is not None and not stops.replaced:
        print(f"generate.py: stopped by {signal.Signals(stops.taken).name}, nothing written",
              file=sys.stderr)
        end_by_signal(stops.taken)
    if stops.taken is not None:
        print(f"generate.py: wrote the tables to {catalogue_dir} (the stop by "
              f"{signal.Signals(stops.taken).name} came after they were in place)")
        return
    unchanged = [name for name in outputs if name not in replaced]
    print(f"generate.py: wrote {', '.join(replaced) or 'nothing'} to {catalogue_dir}"
          + (f" ({', '.join(unchanged)} unchanged)" if unchanged else ""))


def end_by_signal(signum):
    """Ends the process as the signal would, so that a calling shell sees the stop."""
    sys.stdout.flush()
    sys.stderr.flush()
    signal.signal(signum, signal.SIG_DFL)
    signal.pthread_sigmask(signal.SIG_UNBLOCK, {signum})
    os.kill(os.getpid(), signum)
    os._exit(128 + signum)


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
    run(args.catalogue_dir, lambda: build_outputs(args))


def build_outputs(args):
    """The three outputs of the sources, and the measurement of the built sky."""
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
    rules, target_figures = sky_rules.measure(sky_rules.from_sky(sky))
    require_reasons(rules, target_figures, sky_rules.REASONS)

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
            table_writer.target_section(rules, target_figures, sky_rules.REASONS)),
    }
    return outputs, (rules, target_figures)


if __name__ == "__main__":
    main()
