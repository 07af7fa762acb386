"""Replaces a set of files in one folder all together or not at all.

The new files are written into a staging folder inside the target folder, so that each move is a
rename. A target whose bytes would not change is left as it is. Before the first move the old
files are kept in the staging folder (hard links, or copies where a link cannot be made) and a
journal naming the targets, by paths relative to the staging folder so that a copied tree
recovers itself, is written beside them; the journal is removed once every new file is in place.
The new files, the backups and the journal are on disk (fsync, and their folders) before the
first move, and the moved files' folders before the journal goes, so that a power loss keeps the
invariant too.

Invariant, outside a run of replace_together: every target holds its old content, or every
target holds its new one. A staging folder with a journal may hold targets half replaced; its
backups are complete, and recover() puts every old file back from them. A journal that cannot
be read was not on disk before the moves began: its backups are put back by name, which leaves
an unmoved file as it is. A staging folder without a journal holds no move that is not
finished: it is removed as it is.

A caught failure or stop signal (SIGINT, SIGTERM, SIGHUP) during the moves puts the old files back
at once; a run killed outright (SIGKILL, a crash, a power loss) leaves its staging folder, and the
next run undoes it before anything else. A target that is a symbolic link is written through: the
file the link leads to is replaced and the link kept."""

import contextlib
import errno
import fcntl
import json
import os
import shutil
import signal
import sys
import tempfile

STAGING_PREFIX = ".generate_sky."
JOURNAL = "journal.json"
BACKUPS = "old"
STOP_SIGNALS = {signal.SIGINT, signal.SIGTERM, signal.SIGHUP}


class Replace_Error(Exception):
    pass


@contextlib.contextmanager
def _folder_locked(folder):
    """Only one run at a time: a second one would take the first one's staging folder for a
    leftover. The lock goes with the process, however it ends."""
    fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        try:
            fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            raise Replace_Error(f"{folder}: another run is replacing files here") from None
        yield
    finally:
        os.close(fd)


def _taken_signals():
    """The stop signals that would end the run now: an ignored one (nohup) stays ignored."""
    return {s for s in STOP_SIGNALS if signal.getsignal(s) != signal.SIG_IGN}


_active = None  # the Stops entered in this process, if any: its handlers are the ones installed


class Stops:
    """While entered, a stop signal ends the run by an exception, so that its clean-up runs:
    KeyboardInterrupt for SIGINT, SystemExit("stopped by SIGTERM") for the others. Inside held()
    a stop waits for the end of the step; it is then raised, unless the step ends in a failure
    that speaks for itself (a Replace_Error or an exit with its message). Only the first stop
    counts: another one (Ctrl-C in a terminal reaches the script and the generator both) does not
    cut the clean-up short. One at a time in a process; staging() enters one where none is."""

    def __init__(self):
        self.taken = None  # the first stop signal, once one came
        self.replaced = False  # every target holds its new content
        self._exception = None  # the exception the stop was raised as
        self._spoken_for = False  # the stop was raised, or a failure ended the run instead
        self._holding = 0
        self._settled = False
        self._previous = {}

    def __enter__(self):
        global _active
        if _active is not None:
            raise RuntimeError("stop signals are taken already")
        for s in _taken_signals():
            self._previous[s] = signal.signal(s, self._on_stop)
        _active = self
        return self

    def __exit__(self, exc_type, exc, tb):
        global _active
        _active = None
        if exc_type is not None or not self._settled:
            for s, handler in self._previous.items():
                signal.signal(s, handler)
        return False

    def _on_stop(self, signum, frame):
        if self.taken is not None:
            return
        self.taken = signum
        if not self._holding:
            self._raise()

    def _raise(self):
        self._spoken_for = True
        if self.taken == signal.SIGINT:
            self._exception = KeyboardInterrupt()
        else:
            self._exception = SystemExit(f"stopped by {signal.Signals(self.taken).name}")
        raise self._exception

    def is_stop(self, e):
        """Whether e is the stop's own exception."""
        return e is not None and e is self._exception

    def settle(self):
        """The run is over: from here until the process ends, a stop changes nothing (where an
        exception leaves the block, the handlers are given back)."""
        for s in self._previous:
            signal.signal(s, signal.SIG_IGN)
        self._settled = True
        self._spoken_for = True

    @contextlib.contextmanager
    def held(self):
        self._holding += 1
        try:
            yield
        finally:
            self._holding -= 1
            if not self._holding and self.taken is not None and not self._spoken_for:
                ending = sys.exc_info()[1]
                if isinstance(ending, (Replace_Error, SystemExit)):
                    self._spoken_for = True
                else:
                    self._raise()


@contextlib.contextmanager
def _stops():
    if _active is not None:
        yield _active
    else:
        with Stops() as stops:
            yield stops


@contextlib.contextmanager
def staging(folder):
    """Locks the folder, undoes what a killed run left there, and yields a fresh staging folder
    inside it; the staging folder is removed on the way out."""
    with _folder_locked(folder), _stops() as stops:
        _recover(folder, stops)
        work = None
        try:
            with stops.held():
                work = tempfile.mkdtemp(prefix=STAGING_PREFIX, dir=folder)
            yield work
        finally:
            # A journal still there means old files that could not be put back: the backups
            # stay for the next run.
            if work is not None:
                with stops.held():
                    if not os.path.exists(os.path.join(work, JOURNAL)):
                        shutil.rmtree(work, ignore_errors=True)


def recover(folder):
    """Puts back the old files of every replace that a killed run left half done, and removes
    the staging folders. Returns the names of the folders whose replace was undone."""
    with _folder_locked(folder), _stops() as stops:
        return _recover(folder, stops)


def _recover(folder, stops):
    undone = []
    with stops.held():
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if (not name.startswith(STAGING_PREFIX) or os.path.islink(path)
                    or not os.path.isdir(path)):
                continue
            if os.path.exists(os.path.join(path, JOURNAL)):
                _undo(folder, path)
                undone.append(name)
            shutil.rmtree(path)
    return undone


def _journal_targets(folder, work):
    """The journal's targets, each path relative to the staging folder; for a journal that
    cannot be read, the backups there by name, through the folder's links."""
    try:
        with open(os.path.join(work, JOURNAL)) as f:
            targets = json.load(f)["targets"]
        return [(t["name"], t["path"], bool(t["existed"])) for t in targets]
    except (ValueError, KeyError, TypeError):
        backups = os.path.join(work, BACKUPS)
        names = sorted(os.listdir(backups)) if os.path.isdir(backups) else []
        return [(n, os.path.relpath(os.path.realpath(os.path.join(folder, n)),
                                    os.path.realpath(work)), True) for n in names]


def _undo(folder, work):
    """Puts the old file of every target in the journal back. Safe to repeat after a kill: a
    backup is used up by the rename that restores it, and the journal goes last."""
    paths = []
    for name, path, existed in _journal_targets(folder, work):
        backup = os.path.join(work, BACKUPS, name)
        path = os.path.join(work, path)  # the kernel resolves "..": the staging folder is real
        paths.append(path)
        if existed:
            if os.path.lexists(backup):
                os.replace(backup, path)
        else:
            with contextlib.suppress(FileNotFoundError):
                os.unlink(path)
    _sync_folders(paths)
    _remove_journal(work)


def _sync(path, flags=os.O_RDONLY):
    fd = os.open(path, flags)
    try:
        os.fsync(fd)
    finally:
        os.close(fd)


def _sync_folder(folder):
    _sync(folder, os.O_RDONLY | os.O_DIRECTORY)


def _sync_folders(paths):
    """The folders of the paths, where their renames are recorded."""
    for folder in sorted({os.path.dirname(p) for p in paths}):
        _sync_folder(folder)


def _write_journal(work, targets):
    staged = os.path.join(work, JOURNAL + ".new")
    with open(staged, "w") as f:
        json.dump({"targets": targets}, f)
        f.flush()
        os.fsync(f.fileno())
    # Renamed into place so that a journal, once there, is whole, and on disk with its folder
    # before the first move.
    os.replace(staged, os.path.join(work, JOURNAL))
    _sync_folder(work)


def _remove_journal(work):
    os.unlink(os.path.join(work, JOURNAL))
    _sync_folder(work)


def _same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        if os.fstat(fa.fileno()).st_size != os.fstat(fb.fileno()).st_size:
            return False
        while True:
            chunk = fa.read(1 << 16)
            if chunk != fb.read(1 << 16):
                return False
            if not chunk:
                return True


def _back_up(path, backup):
    try:
        os.link(path, backup)
    except OSError as e:
        if e.errno not in (errno.EPERM, errno.EXDEV, errno.EMLINK, errno.ENOTSUP):
            raise
        shutil.copy2(path, backup)
        _sync(backup)


def replace_together(folder, work, names):
    """Moves work/<name> to folder/<name> for every name whose bytes change, all or none. On a
    failure or a stop signal the old files are back in place before the exception leaves.
    Returns the names of the files replaced."""
    with _stops() as stops:
        return _replace_together(folder, work, names, stops)


def _replace_together(folder, work, names, stops):
    targets = []
    real_work = os.path.realpath(work)
    for name in names:
        shown = os.path.join(folder, name)
        path = os.path.realpath(shown)
        if not os.path.isdir(os.path.dirname(path)):
            raise Replace_Error(f"{shown} leads into a missing folder, nothing replaced")
        if os.stat(os.path.dirname(path)).st_dev != os.stat(work).st_dev:
            raise Replace_Error(f"{shown} leads to another file system, nothing replaced")
        existed = os.path.lexists(path)
        if existed and not os.path.isfile(path):
            raise Replace_Error(f"{shown} is not a file, nothing replaced")
        # An unchanged file keeps its time stamp, and the build does not compile it again.
        if existed and _same_bytes(path, os.path.join(work, name)):
            continue
        targets.append({"name": name, "path": os.path.relpath(path, real_work),
                        "existed": existed, "at": path})
    if not targets:
        stops.replaced = True
        return []

    os.mkdir(os.path.join(work, BACKUPS))
    for t in targets:
        staged = os.path.join(work, t["name"])
        if t["existed"]:
            _back_up(t["at"], os.path.join(work, BACKUPS, t["name"]))
            shutil.copymode(t["at"], staged)
        _sync(staged)
    for f in (os.path.join(work, BACKUPS), work, folder):  # the backups, and the staging folder
        _sync_folder(f)

    # A stop signal waits while the files move, and if one came the old files go back before it
    # is taken.
    with stops.held():
        try:
            _write_journal(work, [{k: t[k] for k in ("name", "path", "existed")} for t in targets])
            for t in targets:
                os.replace(os.path.join(work, t["name"]), t["at"])
            _sync_folders([t["at"] for t in targets])
        except BaseException:
            if os.path.exists(os.path.join(work, JOURNAL)):
                _undo_or_keep(folder, work)
            raise
        if stops.taken is not None:
            _undo_or_keep(folder, work)
        else:
            _remove_journal(work)
            stops.replaced = True
    return [t["name"] for t in targets]


def _undo_or_keep(folder, work):
    try:
        _undo(folder, work)
    except OSError as e:
        raise Replace_Error(f"the old files could not all be put back ({e}); the next run puts "
                            f"them back from {work}") from e
