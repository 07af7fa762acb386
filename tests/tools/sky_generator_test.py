"""The sky generator's last steps on a tiny sky of its own, without the star data: the written
tables are checked before they reach the tree, they reach it all together or not at all, and
the reasons for departures are kept in step with the departures."""

import contextlib
import copy
import io
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

sys.dont_write_bytecode = True  # keep the generator's folder clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "tools", "sky_generator"))

import generate  # noqa: E402
import replace_files  # noqa: E402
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


def snapshot(root):
    """Every entry below root: a link as its target, a folder as its mode, a file as its mode
    and bytes."""
    out = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            mode = stat.S_IMODE(os.lstat(path).st_mode)
            if os.path.islink(path):
                out[os.path.relpath(path, root)] = ("link", os.readlink(path))
            elif os.path.isdir(path):
                out[os.path.relpath(path, root)] = ("folder", mode)
            else:
                with open(path, "rb") as f:
                    out[os.path.relpath(path, root)] = (mode, f.read())
    return out


def in_child(fn):
    """Runs fn in a forked copy of this process: (what fn returned, or None, and the signal
    that ended the child, or None). A child that a signal kills takes no clean-up with it."""
    read_end, write_end = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(read_end)
        code = 0
        try:
            result = fn()
        except BaseException as e:  # the parent reports it
            result = f"{type(e).__name__}: {getattr(e, 'code', e)}"
            code = 1
        os.write(write_end, str(result).encode())
        os._exit(code)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as f:
        result = f.read().decode()
    _, status = os.waitpid(pid, 0)
    return (result or None), (os.WTERMSIG(status) if os.WIFSIGNALED(status) else None)


def on_rename(plan):
    """A stand-in for os.replace that hands the k-th move of a staged output into the tree to
    plan[("move", k)], and the k-th return of an old file to plan[("restore", k)] (k counted
    from 1), each with the real rename to do or not; other renames go through untouched."""
    real_replace = os.replace
    seen = {"move": 0, "restore": 0}

    def replace(src, dst, **kw):
        folder = os.path.basename(os.path.dirname(src))
        if folder.startswith(replace_files.STAGING_PREFIX) and os.path.basename(src) in OUTPUTS:
            kind = "move"
        elif folder == replace_files.BACKUPS:
            kind = "restore"
        else:
            return real_replace(src, dst, **kw)
        seen[kind] += 1
        action = plan.get((kind, seen[kind]))
        if action is None:
            return real_replace(src, dst, **kw)
        return action(lambda: real_replace(src, dst, **kw))
    return mock.patch.object(os, "replace", replace)


def on_move(k, action):
    return on_rename({("move", k): action})


def move_then_signal(signum):
    def action(move):
        move()
        os.kill(os.getpid(), signum)
    return action


def fail_instead(move):
    raise OSError(5, "Input/output error (injected)")


class Replace_Test(unittest.TestCase):
    """The three outputs reach the tree together or not at all, whatever stops the run, and a
    target that is a link is written through. The lines' table is a link out of the catalogue
    folder, as a developer may keep it."""

    def setUp(self):
        self.sky = tiny_sky()
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        self.dir = os.path.join(self.root, "catalogue")
        self.outputs = outputs_of(self.sky)
        self.measured = sky_rules.measure(sky_rules.from_sky(self.sky))
        self.build_tree()

    def build_tree(self):
        for name in ("catalogue", "elsewhere"):
            shutil.rmtree(os.path.join(self.root, name), ignore_errors=True)
            os.mkdir(os.path.join(self.root, name))
        rows = [f'    {{"{a}", {s}, {n}}}, // {i}\n'
                for i, (a, s, n) in enumerate(self.sky.table, start=1)]
        self.write("catalogue/Constellation_Table.cpp", "// a tiny table\n" + "".join(rows))
        self.write("catalogue/Builtin_Stars.cpp", "// the committed stars\n", 0o640)
        self.write("elsewhere/lines.cpp", "// the committed lines\n", 0o604)
        os.symlink("../elsewhere/lines.cpp", os.path.join(self.dir, "Builtin_Lines.cpp"))
        self.write("catalogue/SKY_PROVENANCE.md", "# the committed provenance\n")

    def published(self, before):
        """The tree `before` with the outputs in place: written through the link, modes kept."""
        after = dict(before)
        for name, path in [("Builtin_Stars.cpp", "catalogue/Builtin_Stars.cpp"),
                           ("Builtin_Lines.cpp", "elsewhere/lines.cpp"),
                           ("SKY_PROVENANCE.md", "catalogue/SKY_PROVENANCE.md")]:
            after[path] = (before[path][0], self.outputs[name].encode())
        return after

    def write(self, name, text, mode=0o644):
        path = os.path.join(self.root, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, mode)

    def publish(self):
        generate.publish(self.dir, self.outputs, self.measured)

    def test_outputs_are_written_through_a_link(self):
        before = snapshot(self.root)
        self.publish()
        after = snapshot(self.root)
        self.assertEqual(after["catalogue/Builtin_Lines.cpp"], ("link", "../elsewhere/lines.cpp"))
        self.assertEqual(after, self.published(before))

    def test_a_failed_or_stopped_run_leaves_the_tree_as_it_was(self):
        # (case, the k-th move and what happens there, how the run ends)
        cases = [
            ("an error on the last move", 3, fail_instead, "OSError"),
            ("an error on the first move", 1, fail_instead, "OSError"),
            ("Ctrl-C between the first two moves", 1, move_then_signal(signal.SIGINT),
             "KeyboardInterrupt"),
            ("SIGTERM between the last two moves", 2, move_then_signal(signal.SIGTERM),
             "SystemExit: stopped by SIGTERM"),
            ("SIGHUP right after the last move", 3, move_then_signal(signal.SIGHUP),
             "SystemExit: stopped by SIGHUP"),
            ("Ctrl-C twice: again as the old files go back", 2, move_then_signal(signal.SIGINT),
             "KeyboardInterrupt"),
            ("an error on the last move, Ctrl-C as the old files go back", 3, fail_instead,
             "KeyboardInterrupt"),
        ]
        before = snapshot(self.root)
        for case, k, action, ending in cases:
            with self.subTest(case):
                self.build_tree()
                plan = {("move", k): action}
                if "as the old files go back" in case:
                    plan[("restore", 1)] = move_then_signal(signal.SIGINT)

                def run():
                    with on_rename(plan):
                        self.publish()
                result, killed_by = in_child(run)
                self.assertIsNone(killed_by, f"killed by signal {killed_by}")
                self.assertTrue((result or "").startswith(ending), result)
                self.assertEqual(snapshot(self.root), before)

    def test_a_folder_where_a_file_should_be_stops_the_run_before_any_move(self):
        for case, path in [("the last output", "catalogue/SKY_PROVENANCE.md"),
                           ("behind a link", "elsewhere/lines.cpp")]:
            with self.subTest(case):
                path = os.path.join(self.root, path)
                with open(path, "rb") as f:
                    kept = f.read()
                os.remove(path)
                os.mkdir(path)
                with open(os.path.join(path, "notes"), "w") as f:
                    f.write("kept\n")
                try:
                    before = snapshot(self.root)
                    with self.assertRaises(SystemExit) as stop:
                        self.publish()
                    self.assertIn("is not a file, nothing replaced", str(stop.exception.code))
                    self.assertEqual(snapshot(self.root), before)
                finally:
                    shutil.rmtree(path)
                    with open(path, "wb") as f:
                        f.write(kept)

    def test_a_hangup_that_the_caller_ignores_does_not_stop_the_run(self):
        before = snapshot(self.root)

        def run():
            signal.signal(signal.SIGHUP, signal.SIG_IGN)  # as under nohup
            with on_move(1, move_then_signal(signal.SIGHUP)):
                self.publish()
            return "published"
        self.assertEqual(in_child(run), ("published", None))
        self.assertEqual(snapshot(self.root), self.published(before))

    def test_a_second_run_at_the_same_time_stops_and_leaves_the_first_alone(self):
        for case, second_run in [("the generator", lambda: generate.recover_leftovers(self.dir)),
                                 ("a publish", self.publish)]:
            with self.subTest(case), replace_files.staging(self.dir) as work:
                before = snapshot(self.root)
                with self.assertRaises(SystemExit) as stop:
                    second_run()
                self.assertIn("another run", str(stop.exception.code))
                self.assertEqual(snapshot(self.root), before)
                self.assertTrue(os.path.isdir(work))

    def run_generator_without_sources(self):
        """The generator's own run up to its first source, which is missing."""
        missing = os.path.join(self.root, "missing")
        argv = ["generate.py", "--catalogue-dir", self.dir, "--stellarium-stars", missing,
                "--figures", missing, "--boundaries", missing, "--d3-stars", missing,
                "--stellarium-version", "0", "--kstars-version", "0", "--d3-version", "0"]
        with mock.patch.object(sys, "argv", argv), self.assertRaises(FileNotFoundError):
            generate.main()

    def test_a_killed_run_is_undone_by_the_next_run(self):
        before = snapshot(self.root)
        # (the next run, the tree it leaves, whether it says what it undid)
        next_runs = [("the generator, before it reads a source", self.run_generator_without_sources,
                      before, True),
                     ("a publish", self.publish, self.published(before), False)]
        for k in (1, 2, 3):
            for case, next_run, expected, warns in next_runs:
                with self.subTest(case, killed_after_move=k):
                    self.build_tree()

                    def run():
                        with on_move(k, move_then_signal(signal.SIGKILL)):
                            self.publish()
                    _, killed_by = in_child(run)
                    self.assertEqual(killed_by, signal.SIGKILL)
                    left = [n for n in os.listdir(self.dir)
                            if n.startswith(replace_files.STAGING_PREFIX)]
                    self.assertEqual(len(left), 1, "the killed run's folder")
                    self.assertNotIn(snapshot(self.root), (before, expected),
                                     "the kill came before a move")
                    err = io.StringIO()
                    with contextlib.redirect_stderr(err):
                        next_run()
                    self.assertEqual(snapshot(self.root), expected)
                    if warns:
                        self.assertIn(left[0], err.getvalue())

    def test_the_staging_folder_is_ignored_by_git(self):
        repo = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        probe = os.path.join("src", "catalogue", replace_files.STAGING_PREFIX + "k2x9_q",
                             "Builtin_Stars.cpp")
        try:
            found = subprocess.run(["git", "-C", repo, "check-ignore", "--no-index", "-q", probe])
        except FileNotFoundError:
            self.skipTest("no git")
        if found.returncode == 128:
            self.skipTest("not a git checkout")
        self.assertEqual(found.returncode, 0, f"{probe} is not ignored")


class Killed_Replace_Test(unittest.TestCase):
    """A run killed at any step of a replace, and the next run killed at any step of putting
    things back: the run after finds every target old or every target new, and no staging
    folder. Targets: a plain file, a link out of the folder, one that does not exist yet."""

    NAMES = ("a", "b", "c")
    STEPS = ("mkdir", "rmdir", "link", "unlink", "replace", "rename", "chmod")

    def setUp(self):
        self.root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.root)
        self.dir = os.path.join(self.root, "folder")

    def reset(self):
        for name in ("folder", "elsewhere"):
            shutil.rmtree(os.path.join(self.root, name), ignore_errors=True)
            os.mkdir(os.path.join(self.root, name))
        with open(os.path.join(self.dir, "a"), "w") as f:
            f.write("old a")
        os.chmod(os.path.join(self.dir, "a"), 0o600)
        with open(os.path.join(self.root, "elsewhere", "b"), "w") as f:
            f.write("old b")
        os.symlink("../elsewhere/b", os.path.join(self.dir, "b"))

    def contents(self):
        """The targets' contents, read through the link; None for a missing one."""
        out = []
        for name in self.NAMES:
            try:
                with open(os.path.join(self.dir, name)) as f:
                    out.append(f.read())
            except FileNotFoundError:
                out.append(None)
        return tuple(out)

    def journal_left(self):
        left = [n for n in os.listdir(self.dir) if n.startswith(replace_files.STAGING_PREFIX)]
        return any(os.path.exists(os.path.join(self.dir, n, replace_files.JOURNAL)) for n in left)

    def replace_run(self):
        with replace_files.staging(self.dir) as work:
            for name in self.NAMES:
                with open(os.path.join(work, name), "w") as f:
                    f.write(f"new {name}")
            replace_files.replace_together(self.dir, work, self.NAMES)

    def killed_at(self, step, fn):
        """Runs fn in a child killed just before its step-th change to the file system; whether
        the kill came."""
        def run():
            count = [0]

            def counted(real):
                def call(*args, **kw):
                    count[0] += 1
                    if count[0] == step:
                        os.kill(os.getpid(), signal.SIGKILL)
                    return real(*args, **kw)
                return call
            with contextlib.ExitStack() as patches:
                for name in self.STEPS:
                    patches.enter_context(mock.patch.object(os, name, counted(getattr(os, name))))
                fn()
        return in_child(run)[1] == signal.SIGKILL

    def test_every_kill_point(self):
        old, new = ("old a", "old b", None), ("new a", "new b", "new c")
        self.reset()
        self.assertEqual(self.contents(), old)
        outcomes = {"mixed after the kill": 0, old: 0, new: 0}
        recoveries_killed = 0
        n = 1
        while True:
            self.reset()
            if not self.killed_at(n, self.replace_run):
                break
            if self.contents() not in (old, new):
                outcomes["mixed after the kill"] += 1
            # Where the kill left something to undo, the recovery is killed in turn at each of
            # its steps.
            m = 1 if self.journal_left() else None
            while True:
                killed_again = m is not None and self.killed_at(
                    m, lambda: replace_files.recover(self.dir))
                replace_files.recover(self.dir)
                where = f"replace killed at step {n}, recovery at step {m}"
                got = self.contents()
                self.assertIn(got, (old, new), where)
                outcomes[got] += 1
                self.assertEqual(sorted(os.listdir(self.dir)), ["a", "b"] if got == old
                                 else ["a", "b", "c"], where)
                self.assertEqual(os.readlink(os.path.join(self.dir, "b")), "../elsewhere/b", where)
                self.assertEqual(stat.S_IMODE(os.stat(os.path.join(self.dir, "a")).st_mode),
                                 0o600, where)
                if not killed_again:
                    break
                recoveries_killed += 1
                m += 1
                self.reset()
                self.assertTrue(self.killed_at(n, self.replace_run))
            n += 1
        # The kills reached the moves, and past the end of the replace.
        self.assertGreater(outcomes["mixed after the kill"], 0, outcomes)
        self.assertGreater(outcomes[new], 0, outcomes)
        self.assertGreater(recoveries_killed, 0)
        self.reset()
        self.replace_run()
        self.assertEqual(self.contents(), new)


if __name__ == "__main__":
    unittest.main()
