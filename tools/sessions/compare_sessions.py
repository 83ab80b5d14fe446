#!/usr/bin/python3
"""Compares two velmora executables, or one against recorded sessions, byte for byte.

    compare_sessions.py BASE_EXE NEW_EXE [COUNT] [SEED] [--jobs N] [--stats] [--keep DIR] [--ignore NAME]
        generates COUNT sessions (default 3000) of SEED, runs both programs on
        each and compares standard output, standard error, exit status and
        every file left in the run folder
    compare_sessions.py --recorded DIR NEW_EXE [--jobs N] [--keep DIR]
        runs NEW_EXE on every recorded session DIR/NNNN and compares it with
        DIR/NNNN/expected

Exit status 0 and a one-line summary when nothing differs. Otherwise the
differing sessions are listed, the first one with a diff excerpt, their inputs
and both outcomes are kept for inspection (under --keep DIR, or a new folder in
the temporary folder), and the exit status is 1. --stats prints how generated
sessions split over the paths of the program, as taken by BASE_EXE.
--ignore NAME (repeatable) leaves the file NAME out of the comparison, e.g. to
compare the fixed-layout outputs alone.
"""

import argparse
import collections
import difflib
import multiprocessing
import os
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_sessions  # noqa: E402
import record_sessions  # noqa: E402

MAX_KEPT = 20
EXCERPT_LINES = 40


IGNORED_FILES = set()  # set from --ignore before the workers start


def differences(expected, actual):
    """Names of the parts of two outcomes that differ, in a fixed order."""
    found = []
    if expected.status != actual.status:
        found.append("status (%s, now %s)" % (expected.status, actual.status))
    if expected.stdout != actual.stdout:
        found.append("stdout")
    if expected.stderr != actual.stderr:
        found.append("stderr")
    for name in sorted((set(expected.files) | set(actual.files)) - IGNORED_FILES):
        if name not in actual.files:
            found.append("file %s missing" % name)
        elif name not in expected.files:
            found.append("file %s unexpected" % name)
        elif expected.files[name] != actual.files[name]:
            found.append("file %s" % name)
    return found


def excerpt(expected, actual, what, labels=("expected", "actual")):
    """The start of a unified diff of the first differing part."""
    if what.startswith("status"):
        return ""
    if what in ("stdout", "stderr"):
        a, b = getattr(expected, what), getattr(actual, what)
    else:
        name = what.split(" ")[1]
        a, b = expected.files.get(name, b""), actual.files.get(name, b"")
    lines = list(difflib.unified_diff(a.decode("latin-1").splitlines(True),
                                      b.decode("latin-1").splitlines(True),
                                      labels[0] + " " + what.split(" (")[0],
                                      labels[1] + " " + what.split(" (")[0], n=2))
    text = "".join(line if line.endswith("\n") else line + "\n" for line in lines[:EXCERPT_LINES])
    if len(lines) > EXCERPT_LINES:
        text += "... (%d more diff lines)\n" % (len(lines) - EXCERPT_LINES)
    return text


def keep(folder, name, stdin, files, outcomes):
    """Writes one session's input and outcomes under folder/name for inspection."""
    base = os.path.join(folder, name)
    os.makedirs(os.path.join(base, "input"), exist_ok=True)
    with open(os.path.join(base, "input", "stdin"), "wb") as out:
        out.write(stdin)
    for file_name, content in files.items():
        with open(os.path.join(base, "input", file_name), "wb") as out:
            out.write(content)
    for label, outcome in outcomes.items():
        record_sessions.write_outcome(outcome, os.path.join(base, label))
    return base


# Worker jobs return only small results; outcomes travel back only for sessions that differ.

def _compare_generated(job):
    base_exe, new_exe, seed, index = job
    session = generate_sessions.generate_session(seed, index)
    base = record_sessions.run_session(base_exe, session.stdin, session.files)
    new = record_sessions.run_session(new_exe, session.stdin, session.files)
    labels = record_sessions.paths(session, base)
    found = differences(base, new)
    detail = (session.stdin, session.files, base, new) if found else None
    return session.name, found, labels, detail


def _compare_recorded(job):
    exe, session_dir = job
    stdin, files = record_sessions.read_inputs(session_dir)
    expected = record_sessions.read_expected(session_dir)
    actual = record_sessions.run_session(exe, stdin, files)
    found = differences(expected, actual)
    detail = (stdin, files, expected, actual) if found else None
    return os.path.basename(session_dir), found, None, detail


def print_stats(label_counts, total):
    print("paths taken by the first program over %d sessions:" % total)
    for label in sorted(label_counts):
        print("  %5d  %s" % (label_counts[label], label))


def main(argv):
    parser = argparse.ArgumentParser(description="Compares velmora executables on scripted sessions.")
    parser.add_argument("programs", nargs="*", metavar="BASE_EXE NEW_EXE [COUNT] [SEED]")
    parser.add_argument("--recorded", metavar="DIR", help="compare NEW_EXE with the sessions recorded in DIR")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--stats", action="store_true", help="print how the sessions split over paths")
    parser.add_argument("--keep", metavar="DIR", help="where differing sessions are written")
    parser.add_argument("--ignore", metavar="NAME", action="append", default=[],
                        help="leave the file NAME out of the comparison (repeatable)")
    args = parser.parse_args(argv)
    IGNORED_FILES.update(args.ignore)

    started = time.monotonic()
    if args.recorded:
        if len(args.programs) != 1:
            parser.error("--recorded DIR takes one executable")
        new_exe = os.path.abspath(args.programs[0])
        names = sorted(n for n in os.listdir(args.recorded)
                       if os.path.isdir(os.path.join(args.recorded, n, "expected")))
        jobs = [(new_exe, os.path.join(args.recorded, n)) for n in names]
        worker, labels_of = _compare_recorded, ("recorded", "new")
        what = "%d recorded sessions of %s" % (len(jobs), args.recorded)
    else:
        if not 2 <= len(args.programs) <= 4:
            parser.error("give BASE_EXE NEW_EXE [COUNT] [SEED]")
        base_exe, new_exe = (os.path.abspath(p) for p in args.programs[:2])
        count = int(args.programs[2]) if len(args.programs) > 2 else 3000
        seed = int(args.programs[3]) if len(args.programs) > 3 else generate_sessions.DEFAULT_SEED
        jobs = [(base_exe, new_exe, seed, i) for i in range(count)]
        worker, labels_of = _compare_generated, ("base", "new")
        what = "%d sessions of seed %d" % (count, seed)

    differing = []
    label_counts = collections.Counter()
    kept_in = None
    with multiprocessing.Pool(args.jobs) as pool:
        for name, found, labels, detail in pool.imap(worker, jobs, chunksize=4):
            if labels:
                label_counts.update(labels)
            if not found:
                continue
            differing.append((name, found))
            if len(differing) <= MAX_KEPT:
                if kept_in is None:
                    kept_in = args.keep or tempfile.mkdtemp(prefix="velmora-compare-")
                stdin, files, first, second = detail
                path = keep(kept_in, name, stdin, files, {labels_of[0]: first, labels_of[1]: second})
                if len(differing) == 1:
                    print("first difference: session %s: %s" % (name, ", ".join(found)))
                    print("  %-10s %s/input" % ("input:", path))
                    print("  %-10s %s/%s" % (labels_of[0] + ":", path, labels_of[0]))
                    print("  %-10s %s/%s" % (labels_of[1] + ":", path, labels_of[1]))
                    sys.stdout.write(excerpt(first, second, found[0], labels_of))
    elapsed = time.monotonic() - started

    if args.stats and label_counts:
        print_stats(label_counts, len(jobs))
    if differing:
        print("%d of %s differ:" % (len(differing), what))
        for name, found in differing[:50]:
            print("  %s: %s" % (name, ", ".join(found)))
        if len(differing) > 50:
            print("  ...")
        print("differing sessions kept in %s (at most %d)" % (kept_in, MAX_KEPT))
        return 1
    print("no differences in %s (%.0f s)" % (what, elapsed))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
