"""The sky generator's last steps on a tiny sky of its own, without the star data: the written
tables are checked before they reach the tree, and the reasons for departures are kept in step
with the departures."""

import contextlib
import copy
import io
import os
import shutil
import stat
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # keep the generator's folder clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "tools", "sky_generator"))

import generate  # noqa: E402
import sky_builder  # noqa: E402
import sky_rules  # noqa: E402
import table_writer  # noqa: E402
from decimals import Short_Decimal  # noqa: E402

OUTPUTS = ("Builtin_Stars.cpp", "Builtin_Lines.cpp", "SKY_PROVENANCE.md")


def tiny_sky():
    """88 constellations of two stars and one line; Aps, whose second line the figures measure,
    three stars and two lines."""
    names = ["Aps"] + [f"C{n:02}" for n in range(1, 88)]
    table, blocks, lines = [], {}, {}
    for n, abbrev in enumerate(names):
        count = 3 if abbrev == "Aps" else 2
        rows = [sky_builder.Row(Short_Decimal.parse(f"{3 + k}.5", 2), 1000 * (n + 1) + k,
                                Short_Decimal.parse("1.25", 2),
                                Short_Decimal.parse(f"{0.07 * n + 0.01 * k:.3f}", 3),
                                Short_Decimal.parse(f"{0.01 * k - 0.4:.3f}", 3),
                                Short_Decimal.parse(f"{100 + 10 * k}.0", 1), "real")
                for k in range(count)]
        # Each end on its star: the star's direction and distance in the lines' finer steps.
        ends = [(Short_Decimal(r.ra.units * 10, r.ra.negative, 4),
                 Short_Decimal(r.dec.units * 10, r.dec.negative, 4),
                 Short_Decimal(r.dist.units * 10, r.dist.negative, 2)) for r in rows]
        blocks[abbrev] = rows
        lines[abbrev] = [(None, ends[k], ends[k + 1]) for k in range(count - 1)]
        table.append((abbrev, count, count - 1))
    return sky_builder.Sky(table, blocks, lines, [], [])


def outputs_of(sky):
    return {"Builtin_Stars.cpp": table_writer.star_source(sky),
            "Builtin_Lines.cpp": table_writer.line_source(sky),
            "SKY_PROVENANCE.md": "# Provenance of a tiny sky\n"}


class Publish_Test(unittest.TestCase):
    def setUp(self):
        self.sky = tiny_sky()
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        rows = [f'    {{"{a}", {s}, {n}}}, // {i}\n'
                for i, (a, s, n) in enumerate(self.sky.table, start=1)]
        self.write("Constellation_Table.cpp", "// a tiny table\n" + "".join(rows))
        for name in OUTPUTS:
            self.write(name, f"// the committed {name}\n")
        os.chmod(os.path.join(self.dir, "Builtin_Stars.cpp"), 0o640)

    def write(self, name, text):
        with open(os.path.join(self.dir, name), "w") as f:
            f.write(text)

    def tree(self):
        """Every entry below the catalogue folder with its mode and bytes."""
        out = {}
        for root, dirs, files in os.walk(self.dir):
            for name in dirs + files:
                path = os.path.join(root, name)
                content = None
                if name in files:
                    with open(path, "rb") as f:
                        content = f.read()
                mode = stat.S_IMODE(os.lstat(path).st_mode)
                out[os.path.relpath(path, self.dir)] = (mode, content)
        return out

    def measured(self, sky):
        return sky_rules.measure(sky_rules.from_sky(sky))

    def test_tables_that_measure_otherwise_leave_the_tree_as_it_was(self):
        # The writer turns one star's Dist into another value: the tables on file no longer
        # measure as the built sky.
        written = copy.deepcopy(self.sky)
        written.blocks["C05"][1].dist = Short_Decimal.parse("150.0", 1)
        before = self.tree()
        with self.assertRaises(SystemExit) as stop, contextlib.redirect_stderr(io.StringIO()):
            generate.publish(self.dir, outputs_of(written), self.measured(self.sky))
        self.assertNotIn(stop.exception.code, (None, 0))
        self.assertIn("measure differently", str(stop.exception.code))
        self.assertEqual(self.tree(), before)

    def test_tables_that_measure_as_built_replace_the_committed_ones(self):
        outputs = outputs_of(self.sky)
        before = self.tree()
        generate.publish(self.dir, outputs, self.measured(self.sky))
        after = self.tree()
        self.assertEqual(sorted(after), sorted(before), "a file left behind or lost")
        for name, text in outputs.items():
            self.assertEqual(after[name], (before[name][0], text.encode()), name)
        self.assertEqual(after["Constellation_Table.cpp"], before["Constellation_Table.cpp"])


class Reasons_Test(unittest.TestCase):
    RULES = [("rule-holds", "every row keeps it", []),
             ("rule-breaks", "every row keeps it", ["C01 2"])]
    FIGURES = [("figure-met", "a count", "3", "3"),
               ("figure-differs", "a count", "3", "4")]

    def run_reasons(self, reasons):
        """(exit message or None, warning lines) of the reasons check."""
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            try:
                generate.require_reasons(self.RULES, self.FIGURES, reasons)
                stopped = None
            except SystemExit as e:
                stopped = str(e.code)
        return stopped, [line for line in err.getvalue().splitlines() if "warning" in line]

    def test_reasons_against_departures(self):
        departs = {"rule-breaks": "why", "figure-differs": "why"}
        # (case, reasons, ids the warnings name, id the stop names)
        cases = [
            ("one reason per departure", departs, [], None),
            ("a reason for a rule that holds", {**departs, "rule-holds": "old"},
             ["rule-holds"], None),
            ("a reason for a figure that is met", {**departs, "figure-met": "old"},
             ["figure-met"], None),
            ("a reason for nothing measured", {**departs, "gone": "old"}, ["gone"], None),
            ("a departure without a reason", {"figure-differs": "why", "rule-holds": "old"},
             ["rule-holds"], "rule-breaks"),
        ]
        for case, reasons, warned, stop in cases:
            with self.subTest(case):
                stopped, warnings = self.run_reasons(reasons)
                self.assertEqual(len(warnings), len(warned), warnings)
                for rid, line in zip(warned, warnings):
                    self.assertIn(f"`{rid}`", line)
                if stop is None:
                    self.assertIsNone(stopped)
                else:
                    self.assertIn(stop, stopped or "")


if __name__ == "__main__":
    unittest.main()
