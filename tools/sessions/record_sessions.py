#!/usr/bin/python3
"""Runs a velmora executable on scripted sessions and records what it does.

Each session runs in a fresh temporary run folder holding only its data files,
with its script as standard input and a time limit of 10 s. Recorded are
standard output, standard error, the exit status and every regular file left
in the run folder (names and bytes). The folder format is described at the top
of generate_sessions.py.

    record_sessions.py EXE DIR
        records expected/ for every DIR/NNNN that has an input/ folder
    record_sessions.py EXE DIR --generate COUNT [--seed S]
        generates COUNT sessions into DIR first, then records them
    record_sessions.py EXE DIR --generate COUNT [--seed S] --sample K
        generates and runs COUNT sessions but keeps only about K of them,
        chosen so that every path taken by the whole lot is kept at least once
"""

import argparse
import multiprocessing
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_sessions  # noqa: E402

TIMEOUT_SECONDS = 10
JOBS = 2


@dataclass
class Outcome:
    stdout: bytes
    stderr: bytes
    status: str        # exit status in decimal, "timeout", or "signal N"
    files: dict        # name -> bytes of every regular file in the run folder afterwards


def run_session(exe, stdin, files):
    """Runs `exe` once in a fresh run folder holding `files`, with `stdin` as input."""
    exe = os.path.abspath(exe)
    with tempfile.TemporaryDirectory(prefix="velmora-session-") as scratch:
        folder = os.path.join(scratch, "run")
        os.mkdir(folder)
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as out:
                out.write(content)
        try:
            done = subprocess.run([exe], input=stdin, cwd=folder, capture_output=True,
                                  timeout=TIMEOUT_SECONDS)
            stdout, stderr = done.stdout, done.stderr
            status = str(done.returncode) if done.returncode >= 0 else "signal %d" % -done.returncode
        except subprocess.TimeoutExpired as expired:
            stdout, stderr, status = expired.stdout or b"", expired.stderr or b"", "timeout"
        after = {}
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    after[name] = f.read()
        return Outcome(stdout, stderr, status, after)


def read_inputs(session_dir):
    """The standard input and data files of a recorded session folder."""
    inputs = os.path.join(session_dir, "input")
    files = {}
    stdin = b""
    for name in sorted(os.listdir(inputs)):
        with open(os.path.join(inputs, name), "rb") as f:
            if name == "stdin":
                stdin = f.read()
            else:
                files[name] = f.read()
    return stdin, files


def read_expected(session_dir):
    expected = os.path.join(session_dir, "expected")

    def read(name):
        with open(os.path.join(expected, name), "rb") as f:
            return f.read()

    files = {}
    files_dir = os.path.join(expected, "files")
    if os.path.isdir(files_dir):
        for name in sorted(os.listdir(files_dir)):
            with open(os.path.join(files_dir, name), "rb") as f:
                files[name] = f.read()
    return Outcome(read("stdout"), read("stderr"), read("status").decode().strip(), files)


def write_outcome(outcome, folder):
    """Writes stdout, stderr, status and files/ of one run into `folder`, replacing it."""
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    files_dir = os.path.join(folder, "files")
    os.makedirs(files_dir)
    for name, content in (("stdout", outcome.stdout), ("stderr", outcome.stderr),
                          ("status", (outcome.status + "\n").encode())):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(content)
    for name, content in outcome.files.items():
        with open(os.path.join(files_dir, name), "wb") as out:
            out.write(content)


def write_expected(outcome, session_dir):
    write_outcome(outcome, os.path.join(session_dir, "expected"))


# ---------------------------------------------------------------------------
# Which way a run went, read from what it did.

def ending(outcome):
    """The way the run ended: result, envelope, residual failure, or why it stopped."""
    out, err = outcome.stdout, outcome.stderr
    if outcome.status == "0":
        if b"FIRST-PLY FAILURE IS PREDICTED BEFORE" in out:
            return "residual failure"
        if b"IS PREDICTED TO FAIL IF UNIT" in out:
            return "unit-load result"
        if b"JOB ENDED NORMALLY" in out:
            return "envelope"
        return "ended with status 0, no result"
    if b"cannot be inverted" in err:
        return "singular laminate"
    if b"the case cannot be analysed" in err:
        return "case cannot be analysed"
    if b"input ended while answering" in err:
        return "input ended"
    if b"is not a valid number" in err:
        return "non-numeric answer"
    if b"the data file" in err:
        return "unreadable data file"
    return "status " + outcome.status


PREDICTED_ENDINGS = {
    "analysis": ("residual failure", "unit-load result", "envelope", "singular laminate",
                 "case cannot be analysed"),
    "input-ended": ("input ended",),
    "bad-answer": ("non-numeric answer",),
    "bad-data-file": ("unreadable data file",),
}


def paths(session, outcome):
    """Labels of the paths one run took, for coverage counts and sample choice."""
    out = outcome.stdout
    end = ending(outcome)
    labels = {"ending: " + end}
    mode_reached = None
    if b"A FAILURE ANALYSIS FOR A SPECIFIED COMBINATION" in out:
        mode_reached = 1
    elif b"DATA DEFINING A FIRST-PLY FAILURE ENVELOPE" in out:
        mode_reached = 2
    if mode_reached:
        labels.add("mode %d reached its loads" % mode_reached)
    mode, criterion = session.tags["mode"], session.tags["criterion"]
    if end in PREDICTED_ENDINGS["analysis"]:
        labels.add("analysis: mode %d, criterion %d" % (mode, criterion))
        labels.add("analysis: mode %d, criterion %d, %s" % (mode, criterion, end))
    question = re.search(rb'(answering|answer to) "([^"]*)"', outcome.stderr)
    if question:
        labels.add("%s at %s" % (end, re.sub(r"\d+", "#", question.group(2).decode())))
    data_file = re.search(rb"the data file (\S+ \([^)]*\))", outcome.stderr)
    if data_file:
        labels.add("%s: %s" % (end, re.sub(r"\d+", "#", data_file.group(1).decode())))
    if session.tags.get("resultants") and end == "envelope":
        labels.add("envelope pair %d-%d" % tuple(sorted(session.tags["resultants"])))
    if end not in PREDICTED_ENDINGS[session.tags["predicted"]]:
        labels.add("generator prediction missed")
    if outcome.stderr and b"warning" in outcome.stderr:
        labels.add("save warning")
    for marker, label in (
            (b"MATERIAL PROPERTIES DOES NOT YET EXIST", "PROPERTY treated as absent"),
            (b"FAILURE STRENGTHS DOES NOT YET EXIST", "FSTRS.DAT treated as absent"),
            (b"FAILURE STRENGTH FILE IS INCOMPATIBLE", "FSTRS.DAT incompatible"),
            (b"LAMINATE DESCRIPTION DOES NOT EXIST", "LAMINATE treated as absent"),
            (b"EXISTING LAMINATE FILE IS INCOMPATIBLE", "LAMINATE incompatible"),
            (b"NUMBER OF MATERIALS IS LIMITED TO 5", "too many materials typed"),
            (b"NUMBER OF MATERIALS MUST BE AT LEAST 1", "too few materials typed"),
            (b"YOU HAVE ENTERED A MATERIAL NUMBER", "ply material number refused"),
            (b"MAXIMUM NUMBER OF SYMMETRIC PLIES IS 30", "too many symmetric plies"),
            (b"PLEASE INPUT A LOWER NUMBER OF PLIES", "too many plies"),
            (b"MUST BE ENTERED AS A POSITIVE NUMBER", "strengths refused"),
            (b"AT LEAST ONE UNIT LOAD MUST BE NON-ZERO", "all-zero unit loads"),
            (b"UNIT LOADS MUST BE ENTERED AS NUMERICAL", "non-numeric unit loads"),
            (b"TWO DISTINCT STRESS RESULTANTS", "equal resultants"),
            (b"YOU MUST INPUT A VALUE RANGING FROM 1 TO 6", "resultant refused"),
            (b"TYPE OF FAILURE CRITERION", "criterion refused"),
            (b"YOU MUST INPUT EITHER THE INTEGER", "mode refused"),
            (b"WHICH SIGNIFIES", "yes/no answer refused"),
            (b"LAMINATE IS SYMMETRIC", "report of a symmetric laminate")):
        if marker in out or marker in b"".join(outcome.files.values()):
            labels.add(label)
    if b"PRESS ENTER TO CONTINUE\n  PRESS ENTER" in out:
        labels.add("pause asked again")
    answer = outcome.files.get("Answer.txt", b"")
    if answer and mode == 1 and end == "unit-load result":
        plies = answer.count(b"THE [QBAR] MATRIX FOR PLY")
        labels.add("report with %s plies" % ("1" if plies == 1 else "2-8" if plies <= 8 else
                                            "9-30" if plies <= 30 else "31-60"))
        materials = answer.count(b"THE [Q] MATRIX FOR MATERIAL")
        labels.add("report with %d material(s)" % materials)
    for name in generate_sessions.DATA_FILES:
        if name in session.files:
            labels.add("%s given" % name)
    # What the session was built to do, numbers left out.
    for fact in session.facts[1:]:
        if not re.match(r"stress-free|unit loads -?\d|envelope of|standard input ends", fact):
            labels.add("plan: " + re.sub(r"\d+(\.\d+)?", "#", fact))
    labels.add("plan: %s units" % session.tags["units"])
    if re.search(rb"= \*{4,}", out):
        labels.add("field overflow in the console")
    return labels


# ---------------------------------------------------------------------------

def _generate_and_run(job):
    exe, seed, index = job
    session = generate_sessions.generate_session(seed, index)
    return session, run_session(exe, session.stdin, session.files)


def choose_sample(results, size):
    """About `size` sessions that between them take every path that `results`
    take: a greedy cover, small sessions first (an envelope file alone is about
    110 kB), then the sessions with the most labels up to `size`."""
    labels_of = [paths(s, o) - {"generator prediction missed"} for s, o in results]
    small = [len(o.stdout) + sum(len(c) for c in o.files.values()) < 60000 for s, o in results]
    chosen, covered = [], set()
    for allowed in (True, False):
        while True:
            best = max((i for i in range(len(results)) if small[i] == allowed and i not in chosen),
                       key=lambda i: (len(labels_of[i] - covered), -i), default=None)
            if best is None or not labels_of[best] - covered:
                break
            chosen.append(best)
            covered |= labels_of[best]
    # Full reports carry the most numbers: they fill the sample first.
    rest = sorted((i for i in range(len(results)) if small[i] and i not in chosen),
                  key=lambda i: (ending(results[i][1]) != "unit-load result", -len(labels_of[i]), i))
    chosen.extend(rest[: max(0, size - len(chosen))])
    return sorted(chosen)


def main(argv):
    parser = argparse.ArgumentParser(description="Records velmora sessions.")
    parser.add_argument("exe")
    parser.add_argument("dir")
    parser.add_argument("--generate", type=int, metavar="COUNT")
    parser.add_argument("--seed", type=int, default=generate_sessions.DEFAULT_SEED)
    parser.add_argument("--sample", type=int, metavar="K")
    parser.add_argument("--jobs", type=int, default=JOBS)
    args = parser.parse_args(argv)

    if args.generate is None:
        names = sorted(n for n in os.listdir(args.dir) if os.path.isdir(os.path.join(args.dir, n, "input")))
        jobs = [(args.exe,) + read_inputs(os.path.join(args.dir, n)) for n in names]
        with multiprocessing.Pool(args.jobs) as pool:
            outcomes = pool.starmap(run_session, jobs)
        for name, outcome in zip(names, outcomes):
            write_expected(outcome, os.path.join(args.dir, name))
        print("recorded %d sessions in %s" % (len(names), args.dir))
        return 0

    jobs = [(args.exe, args.seed, i) for i in range(args.generate)]
    with multiprocessing.Pool(args.jobs) as pool:
        results = pool.map(_generate_and_run, jobs, chunksize=8)
    keep = choose_sample(results, args.sample) if args.sample else range(len(results))
    os.makedirs(args.dir, exist_ok=True)
    # Recordings are compared byte for byte: git must not touch their line ends.
    with open(os.path.join(args.dir, ".gitattributes"), "w") as out:
        out.write("* -text\n")
    for i in keep:
        session, outcome = results[i]
        generate_sessions.write_session_inputs(session, args.dir)
        write_expected(outcome, os.path.join(args.dir, session.name))
    print("recorded %d of %d sessions (seed %d) in %s" % (len(keep), len(results), args.seed, args.dir))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
