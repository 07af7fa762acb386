"""Replaces a set of files in one folder all together or not at all.

The new files are written into a staging folder inside the target folder, so that each move is a
rename. Before the first move the old files are kept in the staging folder (hard links, or copies
where a link cannot be made) and a journal naming the targets is written beside them; the journal
is removed once every new file is in place.

Invariant, outside a run of replace_together: every target holds its old content, or every
target holds its new one. A staging folder with a journal may hold targets half replaced; its
backups are complete, and recover() puts every old file back from them. A staging folder without
a journal holds no move that is not finished: it is removed as it is.

A caught failure or stop signal (SIGINT, SIGTERM, SIGHUP) during the moves puts the old files back
at once; a run killed outright (SIGKILL, a crash) leaves its staging folder, and the next run
undoes it before anything else. A target that is a symbolic link is written through: the file the
link leads to is replaced and the link kept."""

import contextlib
import errno
import fcntl
import json
import os
import shutil
import signal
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


def _stop_on_signal(signum, frame):
    raise SystemExit(f"stopped by {signal.Signals(signum).name}")


def _taken_signals():
    """The stop signals that would end the run now: an ignored one (nohup) stays ignored."""
    return {s for s in STOP_SIGNALS if signal.getsignal(s) != signal.SIG_IGN}


@contextlib.contextmanager
def _stop_signals_raise():
    """SIGTERM and SIGHUP raise like SIGINT does, so that the clean-up runs for them too."""
    defaults = [s for s in STOP_SIGNALS - {signal.SIGINT} if signal.getsignal(s) == signal.SIG_DFL]
    previous = {s: signal.signal(s, _stop_on_signal) for s in defaults}
    try:
        yield
    finally:
        for s, handler in previous.items():
            signal.signal(s, handler)


@contextlib.contextmanager
def staging(folder):
    """Locks the folder, undoes what a killed run left there, and yields a fresh staging folder
    inside it; the staging folder is removed on the way out."""
    with _folder_locked(folder), _stop_signals_raise():
        _recover(folder)
        work = tempfile.mkdtemp(prefix=STAGING_PREFIX, dir=folder)
        try:
            yield work
        finally:
            # A journal still there means old files that could not be put back: the backups
            # stay for the next run.
            if not os.path.exists(os.path.join(work, JOURNAL)):
                shutil.rmtree(work, ignore_errors=True)


def recover(folder):
    """Puts back the old files of every replace that a killed run left half done, and removes
    the staging folders. Returns the names of the folders whose replace was undone."""
    with _folder_locked(folder):
        return _recover(folder)


def _recover(folder):
    undone = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not name.startswith(STAGING_PREFIX) or os.path.islink(path) or not os.path.isdir(path):
            continue
        if os.path.exists(os.path.join(path, JOURNAL)):
            _undo(path)
            undone.append(name)
        shutil.rmtree(path)
    return undone


def _undo(work):
    """Puts the old file of every target in the journal back. Safe to repeat after a kill: a
    backup is used up by the rename that restores it, and the journal goes last."""
    with open(os.path.join(work, JOURNAL)) as f:
        targets = json.load(f)["targets"]
    for t in targets:
        backup = os.path.join(work, BACKUPS, t["name"])
        if t["existed"]:
            if os.path.lexists(backup):
                os.replace(backup, t["path"])
        else:
            with contextlib.suppress(FileNotFoundError):
                os.unlink(t["path"])
    os.unlink(os.path.join(work, JOURNAL))


def _write_journal(work, targets):
    staged = os.path.join(work, JOURNAL + ".new")
    with open(staged, "w") as f:
        json.dump({"targets": targets}, f)
    # Renamed into place so that a journal, once there, is whole.
    os.replace(staged, os.path.join(work, JOURNAL))


def replace_together(folder, work, names):
    """Moves work/<name> to folder/<name> for every name, all or none. On a failure or a stop
    signal the old files are back in place before the exception leaves."""
    targets = []
    os.mkdir(os.path.join(work, BACKUPS))
    for name in names:
        path = os.path.realpath(os.path.join(folder, name))
        if os.stat(os.path.dirname(path)).st_dev != os.stat(work).st_dev:
            raise Replace_Error(f"{os.path.join(folder, name)} leads to another file system, "
                                "nothing replaced")
        existed = os.path.lexists(path)
        if existed and not os.path.isfile(path):
            raise Replace_Error(f"{os.path.join(folder, name)} is not a file, nothing replaced")
        if existed:
            backup = os.path.join(work, BACKUPS, name)
            try:
                os.link(path, backup)
            except OSError as e:
                if e.errno not in (errno.EPERM, errno.EXDEV, errno.EMLINK, errno.ENOTSUP):
                    raise
                shutil.copy2(path, backup)
            shutil.copymode(path, os.path.join(work, name))
        targets.append({"name": name, "path": path, "existed": existed})

    # A stop signal is held back while the files move, and if one came the old files go back
    # before it is taken.
    taken = _taken_signals()
    old_mask = signal.pthread_sigmask(signal.SIG_BLOCK, taken)
    stopped = False
    try:
        _write_journal(work, targets)
        try:
            for t in targets:
                os.replace(os.path.join(work, t["name"]), t["path"])
            stopped = bool(taken & signal.sigpending())
        except BaseException:
            _undo_or_keep(work)
            raise
        if stopped:
            _undo_or_keep(work)
        else:
            os.unlink(os.path.join(work, JOURNAL))
    finally:
        signal.pthread_sigmask(signal.SIG_SETMASK, old_mask)
    # Reached when the signal's handler returned instead of raising.
    if stopped:
        raise Replace_Error("stopped by a signal, nothing replaced")


def _undo_or_keep(work):
    try:
        _undo(work)
    except OSError as e:
        raise Replace_Error(f"the old files could not all be put back ({e}); the next run puts "
                            f"them back from {work}") from e
