#!/usr/bin/python3
"""Compares two velmora executables on case files, byte for byte.

    compare_cases.py BASE_EXE NEW_EXE [COUNT] [SEED] [--jobs N] [--keep DIR] [--examples-only]
        runs both programs on every example case file of examples/cases and on
        COUNT generated case files (default 1000) of SEED, and compares standard
        output, standard error, exit status and every file under the output
        folder (pictures included)
    compare_cases.py --print SEED INDEX
        prints one generated case file (and its load-case table, if any)

Each run happens in a fresh folder of its own holding the case file (and its
table) under in/, with `velmora analyse in/NAME.toml -o out`, so that the paths
the programs print are the same for both. The generated case files cover
materials, the layup notation and explicit plies, one material per ply,
environments, every criterion, ultimate factors, inline load cases and tables,
progressive failure with both schemes, last-ply envelopes and, now and then, a
mistake that must be refused.

Exit status 0 and a one-line summary when nothing differs; otherwise the
differing cases are listed and kept for inspection, and the exit status is 1.
"""

import argparse
import difflib
import multiprocessing
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

DEFAULT_COUNT = 1000
DEFAULT_SEED = 4711
EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "cases")
TIMEOUT = 120
MAX_KEPT = 20

MATERIALS = [  # E1, E2, G12, nu12, alpha1, alpha2, beta2, t, Xt, Xc, Yt, Yc, S
    (181e9, 10.3e9, 7.17e9, 0.28, 0.02e-6, 22.5e-6, 0.006, 0.125e-3, 1500e6, 1500e6, 40e6, 246e6, 68e6),
    (38.6e9, 8.27e9, 4.14e9, 0.26, 8.6e-6, 22.1e-6, 0.006, 0.25e-3, 1062e6, 610e6, 31e6, 118e6, 72e6),
    (126e9, 11e9, 6.6e9, 0.28, -1e-6, 26e-6, 0.004, 0.2e-3, 1950e6, 1480e6, 48e6, 200e6, 79e6),
    (76e9, 5.5e9, 2.3e9, 0.34, -4e-6, 79e-6, 0.0, 0.15e-3, 1400e6, 235e6, 12e6, 53e6, 34e6),
]
RESULTANTS = ["Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"]
CRITERIA = ["max-stress", "tsai-hill", "tsai-wu"]


def number(rng, value, spread=0.2):
    """A value near `value`, written as TOML would hold it."""
    return "%.4g" % (value * (1.0 + rng.uniform(-spread, spread)))


def material_table(rng, name, base):
    keys = ["E1", "E2", "G12", "nu12", "alpha1", "alpha2", "beta1", "beta2", "ply_thickness",
            "Xt", "Xc", "Yt", "Yc", "S"]
    e1, e2, g12, nu12, a1, a2, b2, t, xt, xc, yt, yc, s = base
    values = [e1, e2, g12, nu12, a1, a2, 0.0, b2, t, xt, xc, yt, yc, s]
    lines = ["[materials.%s]" % name]
    for key, value in zip(keys, values):
        lines.append("%s = %s" % (key, number(rng, value) if value != 0.0 else "0.0"))
    return lines


def angle(rng):
    return rng.choice(["0", "90", "45", "-45", "30", "-30", "60", "15", "±45", "+-30", "-75"])


def layup(rng):
    """A layup in the notation; symmetric or not, with counts now and then."""
    parts = []
    for _ in range(rng.randint(1, 4)):
        a = angle(rng)
        if rng.random() < 0.2 and not a.startswith(("±", "+-")):
            a += "_%d" % rng.randint(2, 3)
        parts.append(a)
    text = "[" + "/".join(parts) + "]"
    if rng.random() < 0.2:
        text += str(rng.randint(2, 3))
    if rng.random() < 0.6:
        text += "s"
    return text


def laminate_tables(rng, names, material_names):
    lines = []
    for name in names:
        lines.append("[laminates.%s]" % name)
        choice = rng.random()
        if choice < 0.6:
            lines.append('layup = "%s"' % layup(rng))
            lines.append('material = "%s"' % rng.choice(material_names))
        else:
            plies = []
            for _ in range(rng.randint(1, 7)):
                plies.append('[%s, "%s"]' % (rng.choice(["0", "90", "45", "-45", "30", "-60"]),
                                             rng.choice(material_names)))
            lines.append("plies = [%s]" % ", ".join(plies))
    return lines


def load_values(rng):
    values = {}
    for key in rng.sample(RESULTANTS, rng.randint(1, 3)):
        scale = 1e5 if key.startswith("N") else 50.0
        values[key] = "%.5g" % (rng.uniform(-1.0, 1.0) * scale)
    return values


def generate_case(seed, index):
    """One case file as {file name: bytes}; the case file is case.toml."""
    rng = random.Random("%d/%d" % (seed, index))
    files = {}
    lines = ["# generated case %d of seed %d" % (index, seed)]
    use_table = rng.random() < 0.35
    if use_table:
        lines.append('load_case_file = "loads.csv"')
    material_names = ["m%d" % i for i in range(rng.randint(1, 3))]
    for name in material_names:
        lines += material_table(rng, name, rng.choice(MATERIALS))
    laminate_names = ["lam%d" % i for i in range(rng.randint(1, 3))]
    lines += laminate_tables(rng, laminate_names, material_names)
    if rng.random() < 0.7:
        lines.append("[environment]")
        lines.append("stress_free_temperature = %d" % rng.choice([120, 177, 20]))
        lines.append("service_temperature = %d" % rng.choice([20, -50, 80]))
        if rng.random() < 0.5:
            lines.append("moisture_change = %.3g" % rng.uniform(0.0, 1.0))
    progressive = rng.random() < 0.35
    lines.append("[analysis]")
    if rng.random() < 0.5:
        chosen = [c for c in CRITERIA if rng.random() < 0.6] or ["tsai-wu"]
        lines.append("criteria = [%s]" % ", ".join('"%s"' % c for c in chosen))
    if rng.random() < 0.4:
        lines.append("ultimate_factor = %.3g" % rng.uniform(1.0, 2.0))
    if progressive:
        lines.append("progressive = true")
        if rng.random() < 0.4:
            lines.append('scheme = "total"')
        if rng.random() < 0.3:
            lines.append("degradation = %g" % rng.choice([1e-3, 1e-4, 1e-6, 0.1]))
    if rng.random() < 0.15:
        pair = rng.sample(RESULTANTS, 2)
        lines.append("[last_ply_envelope]")
        lines.append('resultants = ["%s", "%s"]' % tuple(pair))
        lines.append("directions = %d" % rng.choice([5, 9, 17, 37]))
    cases = [("case %d" % i, load_values(rng)) for i in range(rng.randint(1, 6))]
    if use_table:
        header = ["name"] + RESULTANTS
        with_factor = rng.random() < 0.5
        with_progressive = with_factor and rng.random() < 0.4
        if with_factor:
            header.append("ultimate_factor")
        if with_progressive:
            header.append("progressive")
        rows = [",".join(header)]
        for name, values in cases:
            row = [name] + [values.get(key, "0") for key in RESULTANTS]
            if with_factor:
                row.append(rng.choice(["", "1.65", "1.4"]))
            if with_progressive:
                row.append(rng.choice(["", "true", "false"]))
            rows.append(",".join(row))
        files["loads.csv"] = ("\r\n" if rng.random() < 0.3 else "\n").join(rows).encode() + b"\n"
    else:
        for name, values in cases:
            lines.append("[[load_cases]]")
            lines.append('name = "%s"' % name)
            for key, value in values.items():
                lines.append("%s = %s" % (key, value))
            if rng.random() < 0.2:
                lines.append("progressive = %s" % rng.choice(["true", "false"]))
    if rng.random() < 0.05:  # a mistake the reader must refuse, somewhere
        position = rng.randrange(1, len(lines))
        lines.insert(position, rng.choice(["E9 = 1", "bogus = 3", "[oops", 'layup = "[0/90"']))
    files["case.toml"] = ("\n".join(lines) + "\n").encode()
    return files


def example_cases():
    """Every example case file, with the tables beside it, as (name, files, case file name)."""
    folder = os.path.abspath(EXAMPLES)
    tables = {n: open(os.path.join(folder, n), "rb").read() for n in os.listdir(folder) if n.endswith(".csv")}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".toml"):
            files = dict(tables)
            files[name] = open(os.path.join(folder, name), "rb").read()
            yield "example " + name, files, name


def run(exe, files, case_name, options):
    """Runs exe on the case in a fresh folder: (status, stdout, stderr, {path: bytes})."""
    folder = tempfile.mkdtemp(prefix="velmora-case-")
    try:
        os.mkdir(os.path.join(folder, "in"))
        os.mkdir(os.path.join(folder, "out"))
        for name, content in files.items():
            with open(os.path.join(folder, "in", name), "wb") as out:
                out.write(content)
        proc = subprocess.run([exe, "analyse", "in/" + case_name, "-o", "out"] + options, cwd=folder,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT)
        found = {}
        for top in ("in", "out"):
            for root, _, names in os.walk(os.path.join(folder, top)):
                for name in names:
                    path = os.path.join(root, name)
                    with open(path, "rb") as data:
                        found[os.path.relpath(path, folder)] = data.read()
        return proc.returncode, proc.stdout, proc.stderr, found
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def differences(a, b):
    found = []
    if a[0] != b[0]:
        found.append("status (%s, now %s)" % (a[0], b[0]))
    if a[1] != b[1]:
        found.append("stdout")
    if a[2] != b[2]:
        found.append("stderr")
    for name in sorted(set(a[3]) | set(b[3])):
        if name not in b[3]:
            found.append("file %s missing" % name)
        elif name not in a[3]:
            found.append("file %s unexpected" % name)
        elif a[3][name] != b[3][name]:
            found.append("file %s" % name)
    return found


def excerpt(a, b, what):
    if what.startswith("status"):
        return ""
    if what in ("stdout", "stderr"):
        x, y = (a[1], b[1]) if what == "stdout" else (a[2], b[2])
    else:
        name = what.split(" ")[1]
        x, y = a[3].get(name, b""), b[3].get(name, b"")
    lines = list(difflib.unified_diff(x.decode("latin-1").splitlines(True), y.decode("latin-1").splitlines(True),
                                      "base", "new", n=1))
    return "".join(line if line.endswith("\n") else line + "\n" for line in lines[:30])


def _compare(job):
    base_exe, new_exe, name, files, case_name, options = job
    a = run(base_exe, files, case_name, options)
    b = run(new_exe, files, case_name, options)
    found = differences(a, b)
    return name, files, found, (a, b) if found else None


def jobs_for(base_exe, new_exe, count, seed, examples_only):
    for name, files, case_name in example_cases():
        yield (base_exe, new_exe, name, files, case_name, [])
        yield (base_exe, new_exe, name + " --criterion max-stress", files, case_name, ["--criterion", "max-stress"])
    if examples_only:
        return
    for index in range(count):
        yield (base_exe, new_exe, "generated %d" % index, generate_case(seed, index), "case.toml", [])


def main(argv):
    parser = argparse.ArgumentParser(description="Compares velmora executables on case files.")
    parser.add_argument("programs", nargs="*", metavar="BASE_EXE NEW_EXE [COUNT] [SEED]")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--keep", metavar="DIR")
    parser.add_argument("--examples-only", action="store_true")
    parser.add_argument("--print", nargs=2, type=int, metavar=("SEED", "INDEX"))
    args = parser.parse_args(argv)
    if args.print:
        for name, content in generate_case(*args.print).items():
            print("=== %s" % name)
            sys.stdout.write(content.decode())
        return 0
    if not 2 <= len(args.programs) <= 4:
        parser.error("give BASE_EXE NEW_EXE [COUNT] [SEED]")
    base_exe, new_exe = (os.path.abspath(p) for p in args.programs[:2])
    count = int(args.programs[2]) if len(args.programs) > 2 else DEFAULT_COUNT
    seed = int(args.programs[3]) if len(args.programs) > 3 else DEFAULT_SEED
    started = time.monotonic()
    jobs = list(jobs_for(base_exe, new_exe, count, seed, args.examples_only))
    differing = []
    kept_in = None
    with multiprocessing.Pool(args.jobs) as pool:
        for name, files, found, detail in pool.imap(_compare, jobs):
            if not found:
                continue
            differing.append((name, found))
            if len(differing) <= MAX_KEPT:
                kept_in = kept_in or args.keep or tempfile.mkdtemp(prefix="velmora-compare-cases-")
                base = os.path.join(kept_in, name.replace(" ", "_").replace("/", "_"))
                for label, outcome in zip(("base", "new"), detail):
                    os.makedirs(base, exist_ok=True)
                    with open(os.path.join(base, label + ".txt"), "wb") as out:
                        out.write(b"status %d\n--- stdout\n%s--- stderr\n%s" % (outcome[0], outcome[1], outcome[2]))
                    for path, content in outcome[3].items():
                        target = os.path.join(base, label, path)
                        os.makedirs(os.path.dirname(target), exist_ok=True)
                        with open(target, "wb") as out:
                            out.write(content)
                if len(differing) == 1:
                    print("first difference: %s: %s (kept in %s)" % (name, ", ".join(found), base))
                    sys.stdout.write(excerpt(detail[0], detail[1], found[0]))
    elapsed = time.monotonic() - started
    if differing:
        print("%d of %d case runs differ:" % (len(differing), len(jobs)))
        for name, found in differing[:50]:
            print("  %s: %s" % (name, ", ".join(found)))
        return 1
    print("no differences in %d case runs (%.0f s)" % (len(jobs), elapsed))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
