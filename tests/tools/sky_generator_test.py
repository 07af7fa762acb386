"""The sky generator's last steps on a tiny sky of its own, without the star data: the written
tables are checked before they reach the tree, they reach it all together or not at all, also
when tools/generate_sky.sh is stopped, and the reasons for departures are kept in step with the
departures."""

import contextlib
import copy
import ctypes
import errno
import functools
import io
import os
import pickle
import random
import select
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
REPO = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
HANG_GUARD_S = 300  # a wait for what comes unless the code hangs; it decides nothing but "hung"
PR_SET_CHILD_SUBREAPER = 36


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


@functools.lru_cache(maxsize=None)
def tiny_measured():
    """The tiny sky's measurement, measured once in a test run."""
    return sky_rules.measure(sky_rules.from_sky(tiny_sky()))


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


def folder_on_another_file_system(than):
    """A writable folder whose file system is not the one of `than`, or None."""
    dev = os.stat(than).st_dev
    for folder in [os.environ.get("XDG_RUNTIME_DIR"), "/dev/shm", "/run/shm",
                   f"/run/user/{os.getuid()}", "/var/tmp", os.path.expanduser("~")]:
        if (folder and os.path.isdir(folder) and os.access(folder, os.W_OK)
                and os.stat(folder).st_dev != dev):
            return folder
    return None


@contextlib.contextmanager
def traced():
    """Records each fsync (by the path of its file), rename and unlink, as (what, path, to)."""
    trace = []
    real = {name: getattr(os, name) for name in ("fsync", "replace", "unlink")}

    def fsync(fd):
        trace.append(("fsync", os.readlink(f"/proc/self/fd/{fd}"), None))
        return real["fsync"](fd)

    def replace(src, dst, **kw):
        done = real["replace"](src, dst, **kw)
        trace.append(("replace", os.path.realpath(src), os.path.realpath(dst)))
        return done

    def unlink(path, **kw):
        where = os.path.realpath(path)
        done = real["unlink"](path, **kw)
        if kw.get("dir_fd") is None:  # a folder's removal, file by file, is left out
            trace.append(("unlink", where, None))
        return done
    with mock.patch.multiple(os, fsync=fsync, replace=replace, unlink=unlink):
        yield trace


class Tiny_Tree:
    """A catalogue folder of the tiny sky's committed files below root; the lines' table is a
    link out of the catalogue folder, as a developer may keep it."""

    def set_up_tree(self, root):
        self.sky = tiny_sky()
        self.root = root
        self.dir = os.path.join(self.root, "catalogue")
        self.outputs = outputs_of(self.sky)
        self.measured = tiny_measured()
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

    def replace(self, outputs=None):
        """The replace alone, without the generator's measuring."""
        outputs = outputs or self.outputs
        with replace_files.staging(self.dir) as work:
            for name, text in outputs.items():
                with open(os.path.join(work, name), "w") as f:
                    f.write(text)
            replace_files.replace_together(self.dir, work, list(outputs))

    def killed_run(self, k):
        """Leaves the staging folder of a replace killed outright after its k-th move (before
        the first for k = 0)."""
        def kill(move):
            if k:
                move()
            os.kill(os.getpid(), signal.SIGKILL)

        def run():
            with on_move(max(k, 1), kill):
                self.replace()
        self.assertEqual(in_child(run)[1], signal.SIGKILL)
        left = [n for n in os.listdir(self.dir) if n.startswith(replace_files.STAGING_PREFIX)]
        self.assertEqual(len(left), 1, "the killed run's folder")
        return os.path.join(self.dir, left[0])


class Replace_Test(Tiny_Tree, unittest.TestCase):
    """The three outputs reach the tree together or not at all, whatever stops the run, and a
    target that is a link is written through."""

    def setUp(self):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        self.set_up_tree(root)

    def test_outputs_are_written_through_a_link(self):
        before = snapshot(self.root)
        self.publish()
        after = snapshot(self.root)
        self.assertEqual(after["catalogue/Builtin_Lines.cpp"], ("link", "../elsewhere/lines.cpp"))
        self.assertEqual(after, self.published(before))

    def test_a_failed_or_stopped_run_leaves_the_tree_as_it_was(self):
        # (case, the k-th move and what happens there, how the run ends)
        failed = "SystemExit: generate.py: Input/output error"
        cases = [
            ("an error on the last move", 3, fail_instead, failed),
            ("an error on the first move", 1, fail_instead, failed),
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

    def test_a_stop_as_the_staging_folder_is_made_or_a_killed_run_is_undone(self):
        real_mkdir = os.mkdir

        def mkdir_then_signal(signum):
            def mkdir(path, *args, **kw):
                real_mkdir(path, *args, **kw)
                if os.path.basename(path).startswith(replace_files.STAGING_PREFIX):
                    os.kill(os.getpid(), signum)
            return mock.patch.object(os, "mkdir", mkdir)

        def on_restore(k, signum):
            return on_rename({("restore", k): move_then_signal(signum)})
        # (case, the move a killed run before stopped after, the stop, how the run ends)
        cases = [
            ("SIGTERM as the staging folder is made", None,
             mkdir_then_signal(signal.SIGTERM), "SystemExit: stopped by SIGTERM"),
            ("Ctrl-C as a killed run's first old file goes back", 2,
             on_restore(1, signal.SIGINT), "KeyboardInterrupt"),
            ("SIGHUP as a killed run's last old file goes back", 1,
             on_restore(3, signal.SIGHUP), "SystemExit: stopped by SIGHUP"),
        ]
        before = snapshot(self.root)
        for case, killed_after, stop, ending in cases:
            with self.subTest(case):
                self.build_tree()
                if killed_after is not None:
                    self.killed_run(killed_after)

                def run():
                    with stop:
                        self.replace()
                result, killed_by = in_child(run)
                self.assertIsNone(killed_by, f"killed by signal {killed_by}")
                self.assertTrue((result or "").startswith(ending), result)
                self.assertEqual(snapshot(self.root), before)

    def test_an_unchanged_file_is_left_as_it_is(self):
        def stamps():
            return {n: (os.stat(os.path.join(self.dir, n)).st_ino,
                        os.stat(os.path.join(self.dir, n)).st_mtime_ns) for n in OUTPUTS}
        self.replace()
        first, tree = stamps(), snapshot(self.root)
        self.replace()
        self.assertEqual(stamps(), first, "the same bytes were written again")
        self.assertEqual(snapshot(self.root), tree)
        self.replace(dict(self.outputs, **{"SKY_PROVENANCE.md": "# another provenance\n"}))
        after = stamps()
        for name in OUTPUTS:
            self.assertEqual(after[name] != first[name], name == "SKY_PROVENANCE.md", name)

    def test_where_hard_links_are_refused_the_old_files_are_kept_as_copies(self):
        def refused(code):
            def link(src, dst, **kw):
                raise OSError(code, os.strerror(code), src, None, dst)
            return mock.patch.object(os, "link", link)
        before = snapshot(self.root)
        for code in (errno.EPERM, errno.EOPNOTSUPP):
            with self.subTest(errno.errorcode[code], ending="an error on the last move"):
                self.build_tree()

                def run():
                    with refused(code), on_move(3, fail_instead):
                        self.replace()
                result, _ = in_child(run)
                self.assertTrue((result or "").startswith("OSError: [Errno 5]"), result)
                self.assertEqual(snapshot(self.root), before)
            with self.subTest(errno.errorcode[code], ending="killed after the second move"):
                self.build_tree()

                def run():
                    with refused(code), on_move(2, move_then_signal(signal.SIGKILL)):
                        self.replace()
                self.assertEqual(in_child(run)[1], signal.SIGKILL)
                replace_files.recover(self.dir)
                self.assertEqual(snapshot(self.root), before)

    def test_a_link_that_cannot_be_written_through_stops_the_run_before_any_move(self):
        other = folder_on_another_file_system(self.root)
        if other is not None:
            other = tempfile.mkdtemp(dir=other)
            self.addCleanup(shutil.rmtree, other)
            with open(os.path.join(other, "lines.cpp"), "w") as f:
                f.write("// the committed lines, elsewhere\n")
        # (case, where the lines' table leads, the refusal)
        cases = [("into a missing folder", os.path.join("..", "missing", "lines.cpp"),
                  "leads into a missing folder, nothing replaced"),
                 ("onto another file system", other and os.path.join(other, "lines.cpp"),
                  "leads to another file system, nothing replaced")]
        for case, target, refusal in cases:
            with self.subTest(case):
                if target is None:
                    self.skipTest("no writable folder on a second file system (/dev/shm, "
                                  "/run/user, /var/tmp, home)")
                self.build_tree()
                link = os.path.join(self.dir, "Builtin_Lines.cpp")
                os.remove(link)
                os.symlink(target, link)
                before = snapshot(self.root), other and snapshot(other)
                with self.assertRaises(SystemExit) as stop:
                    self.publish()
                said = str(stop.exception.code)
                self.assertRegex(said, f"^generate.py: [^\n]*{refusal}$")
                self.assertEqual((snapshot(self.root), other and snapshot(other)), before)

    def test_a_journal_left_empty_or_cut_short_is_undone_all_the_same(self):
        before = snapshot(self.root)
        # A journal renamed into place whose bytes a power loss took; the moves after it may
        # have reached the disk where the journal was not synced.
        for text in ("", '{"targets": [{"name": "Builtin_St'):
            for k in (0, 2):
                with self.subTest(journal=text[:14], killed_after_move=k):
                    self.build_tree()
                    left = self.killed_run(k)
                    with open(os.path.join(left, replace_files.JOURNAL), "w") as f:
                        f.write(text)
                    with contextlib.redirect_stderr(io.StringIO()):
                        generate.recover_leftovers(self.dir)
                    self.assertEqual(snapshot(self.root), before)
                    self.replace()
                    self.assertEqual(snapshot(self.root), self.published(before))

    def test_a_copied_tree_recovers_itself(self):
        before = snapshot(self.root)
        self.killed_run(2)
        killed = snapshot(self.root)
        copied = os.path.join(tempfile.mkdtemp(), "tree")
        self.addCleanup(shutil.rmtree, os.path.dirname(copied))
        shutil.copytree(self.root, copied, symlinks=True)
        replace_files.recover(os.path.join(copied, "catalogue"))
        self.assertEqual(snapshot(copied), before)
        self.assertEqual(snapshot(self.root), killed, "the original tree was touched")

    def test_what_a_power_loss_could_lose_is_on_disk_before_the_next_step(self):
        """The new files, the backups and the journal are synced with their folders before the
        first move; the moved files' folders before the journal goes."""
        folders = [os.path.realpath(os.path.join(self.root, f)) for f in ("catalogue", "elsewhere")]
        for case, plan in [("a replace", {}),
                           ("an error on the last move, undone", {("move", 3): fail_instead})]:
            with self.subTest(case):
                self.build_tree()
                with traced() as trace, on_rename(plan), contextlib.suppress(OSError):
                    self.replace()
                journal = next(dst for op, src, dst in trace if op == "replace"
                               and os.path.basename(dst) == replace_files.JOURNAL)
                work = os.path.dirname(journal)

                def first(*entry, after=0):
                    self.assertIn(entry, trace[after:], f"after step {after}")
                    return trace.index(entry, after)

                def moves_from(folder):
                    return [i for i, (op, src, _) in enumerate(trace) if op == "replace"
                            and os.path.dirname(src) == folder and src != journal + ".new"]
                written = first("replace", journal + ".new", journal)
                moves, restores = moves_from(work), moves_from(os.path.join(work, "old"))
                self.assertEqual(len(moves), 3 if not plan else 2)
                for path in [journal + ".new", os.path.join(work, "old"), folders[0]] + [
                        os.path.join(work, n) for n in OUTPUTS]:
                    self.assertLess(first("fsync", path, None), written, path)
                self.assertLess(first("fsync", work, None, after=written), min(moves),
                                "the journal's folder")
                gone = first("unlink", journal, None)
                for folder in folders:
                    synced = first("fsync", folder, None, after=max(moves + restores))
                    self.assertLess(synced, gone, folder)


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


class Stops_Model_Test(unittest.TestCase):
    """replace_files.Stops against the plainest model of it, on random nestings of held steps,
    stop signals and failures."""

    SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
    FAILURES = {"Replace_Error": lambda: replace_files.Replace_Error("refused"),
                "SystemExit": lambda: SystemExit("generate.py: refused"),
                "OSError": lambda: OSError(errno.EIO, "injected")}

    def program(self, rnd, depth=0):
        """A list of ("signal", signum), ("held", program) and ("fail", failure)."""
        items = []
        for _ in range(rnd.randint(0, 4)):
            pick = rnd.random()
            if pick < 0.4:
                items.append(("signal", rnd.choice(self.SIGNALS)))
            elif pick < 0.8 and depth < 3:
                items.append(("held", self.program(rnd, depth + 1)))
            elif pick < 0.9:
                items.append(("fail", rnd.choice(sorted(self.FAILURES))))
        return items

    def real(self, program):
        """What leaves the run, and the stop taken."""
        stops = replace_files.Stops()

        def execute(items):
            for kind, what in items:
                if kind == "signal":
                    signal.raise_signal(what)  # its handler runs before this returns
                elif kind == "held":
                    with stops.held():
                        execute(what)
                else:
                    raise self.FAILURES[what]()
        try:
            with stops:
                execute(program)
            left = None
        except BaseException as e:
            left = ("stop" if stops.is_stop(e) else "fail", type(e).__name__)
        return left, stops.taken and signal.Signals(stops.taken).name

    def model(self, program):
        """The first stop signal is taken; it is raised at once where no step holds it, else
        when the outermost held step ends, unless that step ends in a failure that speaks for
        itself (a Replace_Error or an exit); it replaces any other failure. It is raised once."""
        state = {"taken": None, "raised": False, "depth": 0}

        class Leaves(Exception):
            pass

        def stop():
            state["raised"] = True
            return Leaves(("stop", "KeyboardInterrupt" if state["taken"] == signal.SIGINT
                           else "SystemExit"))

        def execute(items):
            for kind, what in items:
                if kind == "signal":
                    if state["taken"] is None:
                        state["taken"] = what
                        if not state["depth"]:
                            raise stop()
                elif kind == "held":
                    state["depth"] += 1
                    leaving = None
                    try:
                        execute(what)
                    except Leaves as e:
                        leaving = e
                    state["depth"] -= 1
                    if not state["depth"] and state["taken"] and not state["raised"]:
                        if leaving and leaving.args[0] in (("fail", "Replace_Error"),
                                                           ("fail", "SystemExit")):
                            state["raised"] = True
                        else:
                            raise stop()
                    if leaving:
                        raise leaving
                else:
                    raise Leaves(("fail", what))
        try:
            execute(program)
            left = None
        except Leaves as e:
            left = e.args[0]
        return left, state["taken"] and signal.Signals(state["taken"]).name

    def shortened(self, program):
        """A smallest program found, by dropping items and flattening held steps, that the real
        Stops and the model still disagree on."""
        def smaller(items):
            for i, (kind, what) in enumerate(items):
                yield items[:i] + items[i + 1:]
                if kind == "held":
                    yield items[:i] + what + items[i + 1:]
                    for inner in smaller(what):
                        yield items[:i] + [("held", inner)] + items[i + 1:]
        found = True
        while found:
            found = False
            for candidate in smaller(program):
                if self.real(candidate) != self.model(candidate):
                    program, found = candidate, True
                    break
        return program

    def test_random_runs_against_the_model(self):
        def run():
            seed = int.from_bytes(os.urandom(4), "little")
            for n in range(400):
                program = self.program(random.Random(seed + n))
                if self.real(program) != self.model(program):
                    program = self.shortened(program)
                    return (f"seed {seed + n}: {program}: Stops gives {self.real(program)}, "
                            f"the model {self.model(program)}")
            return "agreed"
        self.assertEqual(in_child(run), ("agreed", None))


IN_NAMESPACE = "SKY_GENERATOR_TEST_IN_NAMESPACE"


class Mounted_Faults(Tiny_Tree, unittest.TestCase):
    """The tree on a small tmpfs of its own, which File_System_Faults_Test mounts in a user and
    mount namespace: a full disk and a read-only folder."""

    def setUp(self):
        if not os.environ.get(IN_NAMESPACE):
            self.skipTest("runs in a mount namespace of its own, from File_System_Faults_Test")
        root = tempfile.mkdtemp()
        self.addCleanup(os.rmdir, root)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs", root], check=True)
        self.addCleanup(subprocess.run, ["umount", root], check=True)
        self.set_up_tree(root)

    def mount(self, how):
        subprocess.run(["mount", "-o", f"remount,{how}", self.root], check=True)

    def test_a_full_disk(self):
        with open(os.path.join(self.root, "filler"), "wb", buffering=0) as f:
            with self.assertRaises(OSError) as full:
                while True:
                    f.write(b"\0" * 4096)
        self.assertEqual(full.exception.errno, errno.ENOSPC)
        before = snapshot(self.root)
        with self.assertRaises(SystemExit) as stop:
            self.publish()
        self.assertRegex(str(stop.exception.code),
                         "^generate.py: [^\n]*No space left on device, nothing written$")
        self.assertEqual(snapshot(self.root), before)

    def test_a_read_only_folder(self):
        # (case, a killed run's folder to put back, the generator's step)
        cases = [("the tables' folder", False, self.publish),
                 ("a killed run's files to put back", True,
                  lambda: generate.recover_leftovers(self.dir))]
        for case, leftover, step in cases:
            with self.subTest(case):
                self.mount("rw")
                self.build_tree()
                if leftover:
                    self.killed_run(2)
                self.mount("ro")
                before = snapshot(self.root)
                with self.assertRaises(SystemExit) as stop:
                    step()
                self.assertRegex(str(stop.exception.code),
                                 "^generate.py: [^\n]*Read-only file system, nothing written$")
                self.assertEqual(snapshot(self.root), before)
        self.mount("rw")


class File_System_Faults_Test(unittest.TestCase):
    """A full disk and a read-only folder end the generator with one line, the tree as it was.
    They need a small file system of their own: Mounted_Faults runs in a user and mount
    namespace (unshare -rm), where a tmpfs can be mounted."""

    def test_a_full_disk_and_a_read_only_folder(self):
        try:
            run = subprocess.run(["unshare", "-rm", sys.executable, "-B", os.path.abspath(__file__),
                                  "Mounted_Faults"], env=dict(os.environ, **{IN_NAMESPACE: "1"}),
                                 capture_output=True, text=True, timeout=HANG_GUARD_S)
        except FileNotFoundError:
            self.skipTest("no unshare")
        if run.returncode != 0 and run.stderr.startswith("unshare:"):
            self.skipTest(f"no user and mount namespace here: {run.stderr.strip()}")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertNotIn("skipped", run.stderr)


def stand_in_generator():
    """generate.py as tools/generate_sky.sh runs it, on the tiny sky in place of the star data.
    SKY_STAND_IN_PAUSE names where it waits for a stop: "build" (before the staging), "move K"
    (after its k-th move), "restore K" (before it puts back a killed run's k-th old file) or
    "commit" (the new files in place). It tells the test its process number, and then that it
    waits, on the pipe SKY_STAND_IN_READY_FD, and goes on once a signal came."""
    catalogue_dir = sys.argv[sys.argv.index("--catalogue-dir") + 1]
    ready = int(os.environ["SKY_STAND_IN_READY_FD"])
    pause_at = os.environ.get("SKY_STAND_IN_PAUSE", "")
    os.write(ready, f"{os.getpid()}\n".encode())
    woken, wake = os.pipe()
    os.set_blocking(wake, False)
    signal.set_wakeup_fd(wake)  # a signal that comes before the wait still ends it

    def pause():
        os.write(ready, b"ready\n")
        select.select([woken], [], [], HANG_GUARD_S)

    def build():
        if pause_at == "build":
            pause()
        with open(os.environ["SKY_STAND_IN_MEASURED"], "rb") as f:  # measured once, by the test
            return outputs_of(tiny_sky()), pickle.load(f)

    def pause_after(move):
        move()
        pause()

    def pause_before(move):
        pause()
        move()
    kind, _, k = pause_at.partition(" ")
    plan = {("move", int(k or 0)): pause_after} if kind == "move" else \
        {("restore", int(k or 0)): pause_before} if kind == "restore" else {}
    real_unlink = os.unlink

    def unlink(path, **kw):
        real_unlink(path, **kw)
        if pause_at == "commit" and os.path.basename(path) == replace_files.JOURNAL:
            pause()
    with on_rename(plan), mock.patch.object(os, "unlink", unlink):
        generate.run(catalogue_dir, build)


STAND_IN = f"""import sys
sys.path.insert(0, {os.path.dirname(os.path.abspath(__file__))!r})
import sky_generator_test
sky_generator_test.stand_in_generator()
"""
TOOL_STAND_INS = {
    "dpkg-query": 'case "$2" in *Status*) printf "install ok installed" ;; *) printf 1.0 ;; esac',
    "npm": "exit 0",
    "node": "echo 0.7.35",
}


class Script_Stop_Test(unittest.TestCase):
    """tools/generate_sky.sh stopped as `kill PID`, a service manager, `timeout` or Ctrl-C stop
    it: the stop reaches the generator, the script waits for it, and the tree ends all old, or
    all new where the stop came after the new files were in place; the script's status says
    which. Each run has a tree of its own, with stand-ins for dpkg-query, npm and node, and the
    generator on the tiny sky (stand_in_generator)."""

    def make_tree(self):
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        for folder in ("tools/sky_generator", "src/catalogue", "bin"):
            os.makedirs(os.path.join(root, folder))
        shutil.copy2(os.path.join(REPO, "tools", "generate_sky.sh"), os.path.join(root, "tools"))
        files = {"tools/sky_generator/generate.py": STAND_IN}
        files.update({f"bin/{tool}": f"#!/bin/sh\n{body}\n"
                      for tool, body in TOOL_STAND_INS.items()})
        rows = [f'    {{"{a}", {s}, {n}}}, // {i}\n'
                for i, (a, s, n) in enumerate(tiny_sky().table, start=1)]
        files["src/catalogue/Constellation_Table.cpp"] = "// a tiny table\n" + "".join(rows)
        files.update({f"src/catalogue/{name}": f"// the committed {name}\n" for name in OUTPUTS})
        for name, text in files.items():
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
            if name.startswith("bin/"):
                os.chmod(os.path.join(root, name), 0o755)
        return root

    def start(self, root, pause_at, through_timeout):
        ready, told = os.pipe()
        env = dict(os.environ, PATH=os.path.join(root, "bin") + os.pathsep + os.environ["PATH"],
                   SKY_STAND_IN_READY_FD=str(told), SKY_STAND_IN_PAUSE=pause_at)
        argv = [os.path.join(root, "tools", "generate_sky.sh")]
        if through_timeout:
            argv = ["timeout", "--preserve-status", str(HANG_GUARD_S)] + argv
        env["SKY_STAND_IN_MEASURED"] = os.path.join(root, "measured.pickle")
        with open(env["SKY_STAND_IN_MEASURED"], "wb") as f:
            pickle.dump(tiny_measured(), f)
        proc = subprocess.Popen(argv, env=env, pass_fds=[told], stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, start_new_session=True)
        os.close(told)
        self.addCleanup(os.close, ready)
        return proc, ready

    def finish(self, proc, generator):
        """(status as a shell sees it, stdout, stderr, whether the generator outlived the
        script). The test is the subreaper of the runs: a generator that outlives its script
        becomes the test's child; one the script waited for is gone."""
        try:
            out, err = proc.communicate(timeout=HANG_GUARD_S)
        finally:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(proc.pid, signal.SIGKILL)  # what a hung run leaves
        try:
            pid, _ = os.waitpid(generator, os.WNOHANG)
            if not pid:
                os.kill(generator, signal.SIGKILL)
                os.waitpid(generator, 0)
            outlived = True
        except ChildProcessError:
            outlived = False
        status = 128 - proc.returncode if proc.returncode < 0 else proc.returncode
        return status, out, err, outlived

    def test_a_stop_reaches_the_generator_and_the_script_ends_as_the_tree_is(self):
        set_subreaper = ctypes.CDLL(None, use_errno=True).prctl
        self.assertEqual(set_subreaper(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0)
        self.addCleanup(set_subreaper, PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0)
        term, sigint, hup = signal.SIGTERM, signal.SIGINT, signal.SIGHUP
        # (case, where the generator pauses, how the stop comes, the tree after, the status)
        cases = [
            ("no stop", "", None, "new", 0),
            ("kill PID between the first two moves", "move 1", ("script", term), "old", 143),
            ("SIGINT to the script between the last two moves", "move 2", ("script", sigint),
             "old", 130),
            ("SIGHUP to the script right after the last move", "move 3", ("script", hup),
             "old", 129),
            ("timeout expires during the moves", "move 2", ("timeout", term), "old", 143),
            ("kill PID before the staging", "build", ("script", term), "old", 143),
            ("Ctrl-C at a terminal before the staging", "build", ("group", sigint), "old", 130),
            ("kill PID while a killed run's files go back", "restore 1", ("script", term),
             "old", 143),
            ("kill PID once the new files are in place", "commit", ("script", term), "new", 0),
        ]
        runs = []
        for case, pause_at, how, _, _ in cases:
            root = self.make_tree()
            catalogue = os.path.join(root, "src", "catalogue")
            old = snapshot(catalogue)
            new = dict(old, **{n: (old[n][0], t.encode())
                               for n, t in outputs_of(tiny_sky()).items()})
            if pause_at.startswith("restore"):
                leave_killed_replace(catalogue, outputs_of(tiny_sky()), 2)
            runs.append((catalogue, {"old": old, "new": new})
                        + self.start(root, pause_at, how and how[0] == "timeout"))
        generators = []
        for (case, pause_at, how, _, _), (_, _, proc, ready) in zip(cases, runs):
            generators.append(int(read_line(ready) or 0))
            if how is None:
                continue
            if read_line(ready) != "ready":
                self.fail(f"{case}: the generator did not pause: "
                          f"{self.finish(proc, generators[-1])}")
            to, signum = how
            if to == "script":
                os.kill(proc.pid, signum)
            elif to == "group":
                os.killpg(proc.pid, signum)
            else:
                os.kill(proc.pid, signal.SIGALRM)  # the time limit, as timeout's timer gives it
        for (case, _, how, tree, expected), (catalogue, trees, proc, _), generator in zip(
                cases, runs, generators):
            with self.subTest(case):
                status, out, err, outlived = self.finish(proc, generator)
                self.assertFalse(outlived, "the generator outlived the script")
                self.assertEqual(snapshot(catalogue), trees[tree], err)
                self.assertEqual(status, expected, err)
                self.assertNotIn("Traceback", err)
                if how is None:
                    continue
                name = signal.Signals(how[1]).name
                if tree == "old":
                    self.assertIn(f"generate.py: stopped by {name}, nothing written\n", err)
                else:
                    self.assertIn(f"the stop by {name} came after they were in place", out)


def read_line(fd):
    """A line from the pipe, without its end; "" where the pipe closed first."""
    line = b""
    while not line.endswith(b"\n"):
        if not select.select([fd], [], [], HANG_GUARD_S)[0]:
            raise AssertionError("nothing came on the pipe")
        byte = os.read(fd, 1)
        if not byte:
            break
        line += byte
    return line.decode().rstrip("\n")


def leave_killed_replace(folder, outputs, k):
    """Leaves in folder the staging folder of a replace killed outright after its k-th move."""
    def run():
        with replace_files.staging(folder) as work:
            for name, text in outputs.items():
                with open(os.path.join(work, name), "w") as f:
                    f.write(text)
            with on_move(k, move_then_signal(signal.SIGKILL)):
                replace_files.replace_together(folder, work, list(outputs))
    if in_child(run)[1] != signal.SIGKILL:
        raise AssertionError("the replace was not killed")


def load_tests(loader, tests, pattern):
    """Mounted_Faults runs from File_System_Faults_Test alone, which names it."""
    return unittest.TestSuite(group for group in tests
                              if not any(isinstance(t, Mounted_Faults) for t in group))


if __name__ == "__main__":
    unittest.main()
