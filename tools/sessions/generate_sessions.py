#!/usr/bin/python3
"""Scripted console sessions of velmora, random but reproducible.

A session is the text typed at the console (piped to standard input) together
with the data files PROPERTY, FSTRS.DAT and LAMINATE found in the run folder
when the program starts. Session number i of seed s depends on (s, i) only, so
session 0007 is the same whether 10 or 3000 sessions are generated.

The generator plays the user: it follows the dialogue question by question,
keeps track of what the program holds (material count, strengths, unit loads,
ply count), and so knows which answer is accepted and what is asked next. Most
sessions run to a result; some end early on purpose: standard input cut off,
a non-numeric answer where there is no second chance, or a data file whose
rows cannot be read. The data cover SI, MPa-mm and psi-inch values, several
materials, symmetric and unsymmetric laminates of 1 to 60 plies, wrong answers
that are asked again, "N" at confirmations, malformed data files, singular
laminates and temperature changes large enough to fail a ply before any load.

Folder format, one folder per session named by its four-digit number:

    NNNN/description             what the session was built to exercise, one fact a line
    NNNN/input/stdin             the console input
    NNNN/input/<data file>       each data file placed in the run folder beforehand
    NNNN/expected/stdout         standard output of the run
    NNNN/expected/stderr         standard error of the run
    NNNN/expected/status         exit status in decimal and a newline ("timeout" if killed)
    NNNN/expected/files/<name>   every regular file in the run folder after the run,
                                 data files rewritten by the program included

This script writes the description and input parts; record_sessions.py runs a
program on them and writes the expected part. The sample kept with the tests in
tests/data/sessions was made, from the repository root, with

    tools/sessions/record_sessions.py build/velmora tests/data/sessions --generate 3000 --sample 80

(it keeps 80 of the 3000 sessions, between them taking every path the 3000 take).
Sessions numbered from 9001 were written by hand for paths that random sessions
do not reach: envelope directions in which no ply face fails, and directions
whose Tsai-Hill quadratic has no real root (a ply code of "**"); re-recording
the folder keeps them only when they are copied back.

    generate_sessions.py OUT_DIR [--count N] [--seed S] [--first I]
"""

import argparse
import os
import random
import sys
from dataclasses import dataclass, field

DEFAULT_SEED = 20240611
DATA_FILES = ("PROPERTY", "FSTRS.DAT", "LAMINATE")


@dataclass
class Session:
    index: int
    stdin: bytes
    files: dict                      # data file name -> bytes placed in the run folder
    facts: list = field(default_factory=list)   # human-readable description
    tags: dict = field(default_factory=dict)    # machine-readable plan (mode, criterion, ...)

    @property
    def name(self):
        return "%04d" % self.index

    def description(self):
        return "".join(line + "\n" for line in self.facts)


class EndOfScript(Exception):
    """The session ends here on purpose (non-numeric answer or bad data file)."""


# ---------------------------------------------------------------------------
# Materials: typical unidirectional plies in SI units (Pa, m, 1/degC, 1/%).
# e11, e22, nu12, g12, alp11, alp22, beta11, beta22, thickness;
# strengths sig11+, sig11-, sig22+, sig22-, sig12.

MATERIALS_SI = [
    ("carbon/epoxy", (181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.0, 6e-3, 1.25e-4),
     (1500e6, 1500e6, 40e6, 246e6, 68e6)),
    ("glass/epoxy", (38.6e9, 8.27e9, 0.26, 4.14e9, 8.6e-6, 22.1e-6, 0.0, 6e-3, 1.25e-4),
     (1062e6, 610e6, 31e6, 118e6, 72e6)),
    ("aramid/epoxy", (76e9, 5.5e9, 0.34, 2.3e9, -4.0e-6, 79e-6, 0.0, 5e-3, 1.27e-4),
     (1400e6, 235e6, 12e6, 53e6, 34e6)),
    ("boron/epoxy", (204e9, 18.5e9, 0.23, 5.59e9, 6.1e-6, 30.3e-6, 0.0, 4e-3, 1.3e-4),
     (1260e6, 2500e6, 61e6, 202e6, 67e6)),
    ("carbon/PEEK", (134e9, 8.9e9, 0.28, 5.1e9, -0.3e-6, 28e-6, 0.0, 3e-3, 1.4e-4),
     (2130e6, 1100e6, 80e6, 200e6, 160e6)),
    ("high-modulus carbon", (294e9, 6.4e9, 0.23, 4.9e9, -0.9e-6, 30e-6, 1e-5, 4.5e-3, 1.0e-4),
     (1800e6, 700e6, 25e6, 150e6, 50e6)),
]

PA_PER_PSI = 6894.757
M_PER_IN = 0.0254

UNIT_SYSTEMS = {
    # name: factors from SI for moduli and strengths, lengths, per-degree coefficients
    "SI": (1.0, 1.0, 1.0),
    "MPa-mm": (1e-6, 1e3, 1.0),
    "psi-in": (1.0 / PA_PER_PSI, 1.0 / M_PER_IN, 1.0 / 1.8),
}

ANGLES = [0, 0, 90, 90, 45, -45, 45, -45, 30, -30, 60, -60, 15, -15, 22.5, -22.5, 75, -75, 10, 135]


def round_sig(x, digits):
    if x == 0:
        return 0.0
    return float("%.*g" % (digits, x))


# ---------------------------------------------------------------------------
# How a number is typed.

def typed_real(rng, x):
    """One of many spellings of a real that read back as (nearly) `x`."""
    if x == 0:
        return rng.choice(["0", "0.", "0.0", ".0", "0E0", "0.000", "0d0"])
    style = rng.random()
    if style < 0.30:
        text = "%.*g" % (rng.randint(3, 7), x)
    elif style < 0.50:
        text = "%.*E" % (rng.randint(2, 6), x)
    elif style < 0.62:
        text = ("%.*e" % (rng.randint(1, 5), x)).replace("e", rng.choice(["D", "d"]))
    elif style < 0.72:
        text = repr(x)
    elif style < 0.80:
        mantissa, exponent = ("%.4e" % x).split("e")
        text = "%sE%d" % (mantissa.rstrip("0").rstrip("."), int(exponent))
    elif style < 0.88 and 1e-3 <= abs(x) < 1e13:
        text = ("%.6f" % x).rstrip("0")
        if text.endswith("."):
            text = text if rng.random() < 0.5 else text[:-1]
    else:
        text = "%g" % x
    if text.startswith("0.") and rng.random() < 0.2:
        text = text[1:]
    if x > 0 and rng.random() < 0.05:
        text = "+" + text
    return text


def typed_int(rng, n):
    r = rng.random()
    if r < 0.85:
        return str(n)
    if r < 0.90 and n >= 0:
        return "+%d" % n
    if r < 0.95:
        return "  %d  " % n
    return "%d," % n


def typed_list(rng, texts, allow_split=True):
    """Values joined by blanks or commas, sometimes spread over several lines."""
    separators = [" ", "  ", ", ", ",", "\t", " , "]
    sep = rng.choice(separators)
    lines = [[]]
    for i, t in enumerate(texts):
        lines[-1].append(t)
        if allow_split and i < len(texts) - 1 and rng.random() < 0.08:
            lines.append([])
    return [sep.join(line) for line in lines]


def compress_repeats(rng, texts):
    """Runs of equal spellings as `r*value`, as a hand-edited file might hold them."""
    out = []
    i = 0
    while i < len(texts):
        j = i
        while j < len(texts) and texts[j] == texts[i]:
            j += 1
        if j - i >= 2 and rng.random() < 0.7:
            out.append("%d*%s" % (j - i, texts[i]))
        else:
            out.extend(texts[i:j])
        i = j
    return out


# ---------------------------------------------------------------------------
# Data files as a hand or an earlier run would write them.

def free_form_real(x):
    """15 columns, 7 significant digits: fixed point from 0.1 to 1e7, else exponent form."""
    a = abs(x)
    if 0.1 <= a < 1e7:
        digits = len(str(int(a))) if a >= 1 else 0
        text = "%11.*f    " % (7 - digits, x)
        return text
    if x == 0:
        return "  0.0000000E+00"
    mantissa, exponent = ("%.6e" % x).split("e")
    e = int(exponent) + 1
    digits = mantissa.replace("-", "").replace(".", "")
    body = "0.%sE%+03d" % (digits, e)
    return ("%15s" % (("-" if x < 0 else "") + body))


def program_records(groups):
    """Records as the program writes them: a leading blank, 12-column integers,
    15-column reals, never past column 80, CR LF."""
    lines = []
    for group in groups:
        record = " "
        for v in group:
            f = "%12d" % v if isinstance(v, int) else free_form_real(v)
            if len(record) > 1 and len(record) + len(f) > 80:
                lines.append(record)
                record = " "
            record += f
        lines.append(record)
    return "".join(line + "\r\n" for line in lines).encode()


def hand_records(rng, groups, first_line_comment=None):
    """Records as a person might type them: blanks or commas, LF or CR LF, any breaks."""
    eol = rng.choice(["\n", "\n", "\r\n"])
    lines = []
    for gi, group in enumerate(groups):
        texts = [typed_int(rng, v).strip().rstrip(",") if isinstance(v, int) else typed_real(rng, v)
                 for v in group]
        if len(texts) > 2 and rng.random() < 0.3:
            texts = compress_repeats(rng, texts)
        group_lines = typed_list(rng, texts)
        if gi == 0 and first_line_comment:
            group_lines[0] += "   " + first_line_comment
        lines.extend(group_lines)
        if rng.random() < 0.05:
            lines.append("")
    return "".join(line + eol for line in lines).encode()


def data_file(rng, groups, comment=None):
    if rng.random() < 0.6:
        return program_records(groups)
    return hand_records(rng, groups, comment)


# ---------------------------------------------------------------------------

class SessionBuilder:
    def __init__(self, seed, index):
        self.index = index
        self.rng = random.Random("velmora-session:%d:%d" % (seed, index))
        self.lines = []
        self.files = {}
        self.facts = []
        self.tags = {}
        self.noise = 0.0
        self.fatal = None          # where the session ends on purpose, if anywhere
        # What the program holds, as far as the script needs to know it.
        self.material_count = 0
        self.strengths = None      # list of five-value lists, None when not known
        self.ply_count = 0
        self.loads = None

    # -- script --------------------------------------------------------------

    def say(self, line):
        self.lines.append(line)

    def fact(self, text):
        self.facts.append(text)

    def chance(self, p):
        return self.rng.random() < p

    def maybe_blank(self):
        # An empty line before a numeric answer is skipped by the reader.
        if self.chance(0.03):
            self.say("")

    def yes_no(self, yes, what):
        rng = self.rng
        while self.chance(self.noise):
            self.say(rng.choice(["", "x", " y", " n", "1", "maybe", "?", "O", "\t", "0"]))
            self.fact("wrong answer to %s, asked again" % what)
        if yes:
            self.say(rng.choice(["y", "Y", "y", "Y", "yes", "Yes", "YES", "y "]))
        else:
            self.say(rng.choice(["n", "N", "n", "N", "no", "No", "NO", "nope"]))

    def fatal_here(self, where, bad_text):
        """Ends the session with a non-numeric answer if this is the chosen place."""
        if self.fatal == where:
            self.say(bad_text)
            self.fact("non-numeric answer at %s ends the run" % where)
            self.tags["predicted"] = "bad-answer"
            raise EndOfScript()

    def bad_number(self, values=1):
        """An answer that is not a number where `values` numbers are read."""
        choices = ["abc", "x", "1..5", "--3", "1.2.3", "one", "1e99999", "3e39", "*", "E5", "+-1"]
        if values >= 2:
            choices.append("12,5x")
        if values >= 3:
            choices.append("1 2 three 4")
        return self.rng.choice(choices)

    # -- plan ------------------------------------------------------------------

    def make_materials(self, count):
        rng = self.rng
        emod, elen, edeg = UNIT_SYSTEMS[self.units]
        mats = []
        family = rng.choice(MATERIALS_SI)

        def jitter(v):
            return round_sig(v * rng.uniform(0.85, 1.15), rng.randint(3, 5))

        for _ in range(count):
            # Hybrids of different fibers are less common than grades of one.
            name, props, strengths = family if rng.random() < 0.8 else rng.choice(MATERIALS_SI)
            e11, e22, nu12, g12, a11, a22, b11, b22, t = props
            p = [jitter(e11 * emod), jitter(e22 * emod), round_sig(nu12 * rng.uniform(0.9, 1.1), 3),
                 jitter(g12 * emod), round_sig(a11 * edeg, 3), jitter(a22 * edeg),
                 round_sig(b11, 3), round_sig(b22 * rng.uniform(0.5, 1.2), 3),
                 round_sig(t * elen * rng.choice([1, 1, 1, 0.8, 1.2, 2]), 4)]
            if rng.random() < 0.15:
                p[6] = round_sig(rng.uniform(0, 5e-3), 3)
            s = [jitter(v * emod) for v in strengths]
            mats.append((name, p, s))
        return mats

    def plan(self):
        rng = self.rng
        self.noise = rng.choice([0.0, 0.0, 0.0, 0.05, 0.1, 0.2, 0.35])
        self.units = rng.choice(["SI", "SI", "SI", "MPa-mm", "psi-in", "psi-in"])
        self.mode = 1 if rng.random() < 0.58 else 2
        self.criterion = rng.choice([1, 2, 3])
        k = rng.choices([1, 2, 3, 4, 5], weights=[38, 28, 14, 10, 10])[0]
        mats = self.make_materials(k)
        self.materials = [m[1] for m in mats]
        self.strength_values = [m[2] for m in mats]
        self.fact("mode %d, criterion %d, %d material(s) in %s units: %s"
                  % (self.mode, self.criterion, k, self.units, ", ".join(m[0] for m in mats)))

        # Ending on purpose.
        r = rng.random()
        if r < 0.055:
            self.fatal = rng.choice(["number of materials", "material property", "ply line",
                                     "stress-free temperature", "service temperature",
                                     "moisture content"])
        elif r < 0.09:
            self.fatal = rng.choice(["strength file", "laminate file"])
        self.cut = rng.random() < 0.11

        self.oddity = None
        r = rng.random()
        if r < 0.02:
            self.oddity = "zero moduli"
            for p in self.materials:
                p[0] = p[1] = p[3] = 0.0
        elif r < 0.03:
            self.oddity = "zero thickness"
            for p in self.materials:
                p[8] = 0.0
        elif r < 0.04:
            self.oddity = "zero shear modulus, plies at 0 and 90"
            for p in self.materials:
                p[3] = 0.0
        elif r < 0.055:
            self.oddity = "negative transverse modulus"
            self.materials[0][1] = -self.materials[0][1]
        elif r < 0.065:
            self.oddity = "Poisson ratio of 1"
            for p in self.materials:
                p[2] = 1.0
                p[1] = p[0]
        elif r < 0.075:
            self.oddity = "tiny strengths"
            self.strength_values = [[v * 1e-5 for v in s] for s in self.strength_values]
        elif r < 0.085:
            self.oddity = "zero shear strength in FSTRS.DAT"
            self.strength_values[0][4] = 0.0
        if self.oddity:
            self.fact("odd values: " + self.oddity)

        self.plan_laminate(k)
        self.plan_environment()

    def plan_laminate(self, k):
        rng = self.rng
        self.symmetric = rng.random() < 0.5
        if self.symmetric:
            n = rng.choices([1, 2, 3, 4, 5, 6, 8, 10, 12, 16, 20, 25, 30],
                            weights=[6, 10, 10, 14, 6, 6, 6, 4, 3, 2, 2, 1, 2])[0]
        else:
            n = rng.choices([1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 16, 24, 33, 45, 60],
                            weights=[6, 6, 6, 8, 5, 6, 4, 8, 4, 4, 3, 2, 1, 1, 2])[0]
        angle_style = rng.random()
        plies = []
        for _ in range(n):
            if self.oddity == "zero shear modulus, plies at 0 and 90":
                angle = rng.choice([0, 90])
            elif angle_style < 0.75:
                angle = rng.choice(ANGLES)
            else:
                angle = round(rng.uniform(-90, 90), rng.choice([0, 1, 2]))
            plies.append((rng.randint(1, k), angle))
        self.plies = plies + plies[::-1] if self.symmetric else plies
        self.fact("%s laminate of %d plies" % ("symmetric" if self.symmetric else "unsymmetric",
                                               len(self.plies)))

    def plan_environment(self):
        rng = self.rng
        if self.units == "psi-in":
            free, service = rng.choice([(350, 70), (250, 75), (270, 180), (200, 70), (180, 120),
                                        (350, -65), (150, 75), (120, 70)])
        else:
            free, service = rng.choice([(177, 21), (120, 20), (100, 21), (80, 20), (150, 80),
                                        (125, 100), (60, 25), (180, -50), (90, 60), (50, 20)])
        free = free + rng.choice([0, 0, 0, rng.randint(-20, 20)])
        moisture = rng.choice([0, 0.5, 0.5, 1, 1, 1.5, 1.5, 0.25, round(rng.uniform(0, 2), 2)])
        r = rng.random()
        if r < 0.08:
            service, moisture = free, 0
            self.fact("no temperature or moisture change")
        elif r < 0.16:
            free, service = rng.choice([(1500, -500), (3000, 20), (20, 4000), (-2000, 2000)])
            self.fact("very large temperature change")
        elif r < 0.19:
            moisture = rng.choice([-0.5, 12.5, 100, -3])
            self.fact("unusual moisture content %g" % moisture)
        elif r < 0.21:
            free, service = rng.choice([(12000, 20), (20, -1500.5), (0.04, 0.06)])
            self.fact("temperatures that overflow their echo field" if free > 1 else "tiny temperatures")
        self.environment = (free, service, moisture)

    # -- dialogue ----------------------------------------------------------------

    def build(self):
        self.plan()
        try:
            self.ask_mode()
            self.material_block()
            self.strength_block()
            self.laminate_block()
            if self.mode == 1:
                self.unit_load_block()
            else:
                self.envelope_block()
            self.environment_block()
            self.criterion_block()
            self.dialogue_lines = len(self.lines)
            self.tags.setdefault("predicted", "analysis")
            while self.chance(0.05):
                self.say(self.rng.choice(["x", "continue", " "]))
                self.fact("non-empty line at the pause, asked again")
            self.say("")
        except EndOfScript:
            if self.chance(0.5):
                self.say(self.rng.choice(["1", "y", "", "more text that is never read"]))
        if self.cut and self.tags["predicted"] == "analysis":
            # Standard input ends before the criterion is chosen, sometimes in
            # the middle of a line (never within the criterion's own line, which
            # would still read as a whole answer).
            keep = self.rng.randint(0, self.dialogue_lines - 1)
            text = "".join(line + "\n" for line in self.lines[:keep])
            if keep < self.dialogue_lines - 1 and self.chance(0.3):
                # Whole values only: half a number could read as a different one.
                words = self.lines[keep].split(" ")
                text += " ".join(words[: self.rng.randint(0, len(words) - 1)])
            self.fact("standard input ends after %d of %d lines" % (keep, len(self.lines)))
            self.tags["predicted"] = "input-ended"
        else:
            text = "".join(line + "\n" for line in self.lines)
        self.tags.update(mode=self.mode, criterion=self.criterion, units=self.units,
                         oddity=self.oddity or "")
        return Session(self.index, text.encode(), self.files, self.facts, self.tags)

    def ask_mode(self):
        rng = self.rng
        while self.chance(self.noise):
            self.say(rng.choice(["0", "3", "x", "1.0", "-1", "12", "2.5", "mode 1", "1e0"]))
            self.fact("wrong analysis mode, asked again")
        self.maybe_blank()
        self.say(rng.choice([str(self.mode)] * 5 + [" %d" % self.mode, "%d extra words" % self.mode,
                                                    "+%d" % self.mode, "%d," % self.mode]))

    # materials ------------------------------------------------------------

    def property_file(self, mats):
        groups = [[len(mats)]] + [list(p) for p in mats]
        return data_file(self.rng, groups, comment=self.rng.choice([None, "materials", "! count"]))

    def bad_property_file(self):
        rng = self.rng
        kind = rng.choice(["missing", "empty", "count only", "count 0", "count 6", "count -2",
                           "too short", "text first", "text inside", "real count", "blank lines"])
        mats = self.make_materials(rng.randint(1, 3))
        good = self.property_file([m[1] for m in mats])
        state = None   # the material count the program keeps after the read
        if kind == "missing":
            content = None
        elif kind == "empty":
            content = b""
        elif kind == "count only":
            content, state = b"           2\r\n", 2
        elif kind in ("count 0", "count 6", "count -2"):
            n = int(kind.split()[1])
            content, state = program_records([[n]] + [list(m[1]) for m in mats]), n
        elif kind == "too short":
            content, state = b" 3\n 181e9 10.3e9 0.28 7.17e9 2e-8 2.25e-5 0 6e-3 1.25e-4\n 38.6e9 8.27e9\n", 3
        elif kind == "text first":
            content = b"carbon epoxy\n" + good
        elif kind == "text inside":
            # The count reads; a word among the last material's values does not.
            rows = [b" %d" % len(mats)] + [b" " + b" ".join(b"%r" % v for v in m[1]) for m in mats]
            rows[-1] = b" 1.2e11 9e9 0.3 abc 2e-8 2e-5 0 5e-3 1.3e-4"
            content, state = b"\n".join(rows) + b"\n", len(mats)
        elif kind == "real count":
            content = b"1.0\n" + good.split(b"\n", 1)[1]
        else:
            content = b"\n\n   \n"
        if content is not None:
            self.files["PROPERTY"] = content
        if state is not None:
            self.material_count = state
        self.fact("PROPERTY unusable (%s): keyboard entry" % kind)

    def type_materials(self, mats):
        rng = self.rng
        k = len(mats)
        while self.chance(self.noise):
            wrong = rng.choice([6, 7, 12, 0, -1])
            if rng.random() < 0.3 and not 1 <= self.material_count <= 5:
                self.say("/")
            else:
                self.say(typed_int(rng, wrong))
                self.material_count = wrong
            self.fact("number of materials out of range, asked again")
        self.fatal_here("number of materials", self.bad_number(1))
        self.maybe_blank()
        self.say(typed_int(rng, k))
        self.material_count = k
        for m, p in enumerate(mats):
            groups = [p[0:4], p[4:6], p[6:8], p[8:9]]
            if m == k - 1:
                self.fatal_here("material property", self.bad_number(4))
            for group in groups:
                for line in typed_list(rng, [typed_real(rng, v) for v in group]):
                    self.say(line)

    def material_block(self):
        rng = self.rng
        final = self.materials
        k = len(final)
        keyboard_needed = self.fatal in ("number of materials", "material property")
        source = "keyboard" if keyboard_needed else rng.choices(
            ["file", "bad file", "keyboard"], weights=[55, 12, 33])[0]
        # Sets shown for confirmation before the final one, each refused with "N".
        refused = []
        while self.chance(0.12 + self.noise / 3):
            refused.append([m[1] for m in self.make_materials(rng.randint(1, 5))])
        sets = refused + [final]

        if source == "keyboard" and self.chance(0.3):
            self.files["PROPERTY"] = self.property_file(
                [m[1] for m in self.make_materials(rng.randint(1, 5))])
            self.fact("PROPERTY present but materials typed")
        self.yes_no(source != "keyboard", "the material file question")
        if source == "file":
            self.files["PROPERTY"] = self.property_file(sets[0])
            self.material_count = len(sets[0])
            self.fact("materials read from PROPERTY")
        else:
            if source == "bad file":
                self.bad_property_file()
            else:
                self.fact("materials typed")
            self.type_materials(sets[0])
        for i, mats in enumerate(sets):
            if i > 0:
                self.type_materials(mats)
            last = i == len(sets) - 1
            self.yes_no(last, "the material confirmation")
            if not last:
                self.fact("materials refused with N and typed again")

    # strengths --------------------------------------------------------------

    def strength_file(self, sets, count=None):
        groups = [[len(sets) if count is None else count]] + [list(s) for s in sets]
        return data_file(self.rng, groups, comment=self.rng.choice([None, None, "sets"]))

    def type_strengths(self, sets):
        rng = self.rng
        state = self.strengths
        for m, s in enumerate(sets):
            while self.chance(self.noise):
                kind = rng.random()
                if kind < 0.3:
                    self.say(rng.choice(["x", "1e9 2e9 abc 1 1", "strong"]))
                    state = None
                elif kind < 0.75:
                    bad = list(s)
                    bad[rng.randrange(5)] = rng.choice([0.0, -abs(s[0]), -1.0])
                    for line in typed_list(rng, [typed_real(rng, v) for v in bad]):
                        self.say(line)
                    if state is not None:
                        state[m] = bad
                elif state is not None and min(state[m]) <= 0:
                    self.say("/")
                else:
                    self.say(typed_list(rng, ["0"] * 5, False)[0])
                    if state is not None:
                        state[m] = [0.0] * 5
                self.fact("strengths of material %d refused, asked again" % (m + 1))
            if state is not None and state[m] == list(s) and self.chance(0.5):
                self.say(rng.choice(["/", " /", ",,,,,"]))
                self.fact("strengths of material %d kept with a slash or null values" % (m + 1))
            else:
                self.maybe_blank()
                for line in typed_list(rng, [typed_real(rng, v) for v in s]):
                    self.say(line)
                if state is not None:
                    state[m] = list(s)
        self.strengths = state

    def strength_block(self):
        rng = self.rng
        k = self.material_count
        final = self.strength_values
        positive = all(v > 0 for s in final for v in s)
        if self.fatal == "strength file":
            source = "fatal file"
        else:
            source = rng.choices(["file", "incompatible", "unreadable", "keyboard"],
                                 weights=[55, 10, 8, 27])[0]
        if not positive and source != "fatal file":
            # A file holding a strength that is not positive reads as absent:
            # the strengths are then typed, positive as the keyboard demands.
            self.files["FSTRS.DAT"] = self.strength_file(final)
            self.fact("FSTRS.DAT holds a strength that is not positive: it reads as absent, strengths typed")
            final = [[v if v > 0 else 0.5 * max(row) for v in row] for row in final]
            self.strength_values = final
            positive = True
            source = "not positive"
        refused = []
        if positive:
            while self.chance(0.08 + self.noise / 3):
                # Sometimes "N" by mistake: the same values are given again.
                refused.append([list(s) for s in final] if self.chance(0.3) else
                               [[round_sig(v * rng.uniform(0.5, 2), 3) for v in s] for s in final])
        sets = refused + [final]
        self.strengths = [[0.0] * 5 for _ in range(k)]

        if source == "keyboard" and self.chance(0.3):
            self.files["FSTRS.DAT"] = self.strength_file(final[:1] * rng.randint(1, 5))
            self.fact("FSTRS.DAT present but strengths typed")
        self.yes_no(source != "keyboard", "the strength file question")
        if source == "file":
            self.files["FSTRS.DAT"] = self.strength_file(sets[0])
            self.strengths = [list(s) for s in sets[0]]
            self.fact("strengths read from FSTRS.DAT")
        elif source == "fatal file":
            kind = rng.choice(["row missing", "text in a row", "row too short"])
            rows = [b" %d" % k] + [b" " + b" ".join(b"%r" % v for v in row) for row in final]
            if kind == "row missing":
                rows.pop()
            elif kind == "text in a row":
                rows[-1] = b" 1.5e9 1.5e9 forty 246e6 68e6"
            else:
                rows[-1] = b" 1e9 2e9"
            content = b"\r\n".join(rows) + b"\r\n"
            self.files["FSTRS.DAT"] = content
            self.fact("FSTRS.DAT has a good count but unreadable rows (%s): the run ends" % kind)
            self.tags["predicted"] = "bad-data-file"
            raise EndOfScript()
        else:
            if source == "incompatible":
                other = rng.choice([n for n in range(0, 7) if n != k])
                self.files["FSTRS.DAT"] = self.strength_file(
                    (final * 6)[:max(other, 0)] if other > 0 else [], count=other)
                self.fact("FSTRS.DAT holds %d set(s) for %d material(s): incompatible" % (other, k))
            elif source == "not positive":
                pass
            elif source == "unreadable":
                kind = rng.choice(["missing", "empty", "text", "real count"])
                if kind != "missing":
                    self.files["FSTRS.DAT"] = {"empty": b"", "text": b"strengths\n1 2 3 4 5\n",
                                               "real count": b"1.0\n1 2 3 4 5\n"}[kind]
                self.fact("FSTRS.DAT unusable (%s): keyboard entry" % kind)
            else:
                self.fact("strengths typed")
            self.type_strengths(sets[0])
        for i, s in enumerate(sets):
            if i > 0:
                self.type_strengths(s)
            last = i == len(sets) - 1
            self.yes_no(last, "the strength confirmation")
            if not last:
                self.fact("strengths refused with N and typed again")

    # laminate ----------------------------------------------------------------

    def laminate_file(self, first_char, plies, count=None):
        rng = self.rng
        groups = [[len(plies) if count is None else count]] + [[m, float(a)] for m, a in plies]
        body = data_file(rng, groups)
        eol = b"\r\n" if body.endswith(b"\r\n") else b"\n"
        return first_char.encode() + eol + body

    def type_plies(self, plies):
        rng = self.rng
        k = self.material_count
        for i, (m, a) in enumerate(plies):
            if i == len(plies) - 1:
                self.fatal_here("ply line", rng.choice(["1 forty-five", "x 0", "1.0 45", "one"]))
            while self.chance(self.noise / 2):
                wrong = rng.choice([0, -1, k + 1, 9, 123])
                self.say("%d %s" % (wrong, typed_real(rng, float(a))))
                self.fact("ply material number %d refused, same ply again" % wrong)
            texts = [typed_int(rng, m).strip().rstrip(","), typed_real(rng, float(a))]
            for line in typed_list(rng, texts):
                self.say(line)

    def type_laminate(self, symmetric, plies):
        rng = self.rng
        self.yes_no(symmetric, "the symmetry question")
        limit = 30 if symmetric else 60
        entered = plies[: len(plies) // 2] if symmetric else plies
        while self.chance(self.noise):
            if rng.random() < 0.25 and not 1 <= self.ply_count <= limit:
                self.say("/")
            else:
                wrong = rng.choice(["x", "0", "-4", str(limit + 1), "99", "2.5", "ten"])
                self.say(wrong)
                if wrong.lstrip("-").isdigit():
                    self.ply_count = int(wrong)
            self.fact("ply count refused, asked again")
        self.maybe_blank()
        self.say(typed_int(rng, len(entered)))
        self.type_plies(entered)
        self.ply_count = len(plies)

    def laminate_block(self):
        rng = self.rng
        k = self.material_count
        final = self.plies
        if self.fatal == "ply line":
            source = "keyboard"
        elif self.fatal == "laminate file":
            source = "fatal file"
        else:
            source = rng.choices(["file", "bad file", "keyboard"], weights=[50, 14, 36])[0]
        refused = []
        while self.chance(0.1 + self.noise / 3):
            n = rng.randint(1, 6)
            sym = rng.random() < 0.5
            half = [(rng.randint(1, k), rng.choice(ANGLES)) for _ in range(n)]
            refused.append((sym, half + half[::-1] if sym else half))
        sets = refused + [(self.symmetric, final)]

        if source == "keyboard" and self.chance(0.3):
            self.files["LAMINATE"] = self.laminate_file("N", [(1, 0), (1, 90)])
            self.fact("LAMINATE present but plies typed")
        self.yes_no(source != "keyboard", "the laminate file question")
        first_symmetric, first_plies = sets[0]
        if source == "file":
            char = rng.choice(["Y", "y", "Yes"] if first_symmetric else ["N", "n", "N", "S", " ", "x"])
            self.files["LAMINATE"] = self.laminate_file(char, first_plies)
            self.ply_count = len(first_plies)
            self.fact("laminate read from LAMINATE (first line %r)" % char)
        elif source == "fatal file":
            kind = rng.choice(["count not a number", "ply missing", "angle not a number",
                               "real material number"])
            plies = list(first_plies)
            if kind == "count not a number":
                content = b"Y\n eight\n" + b"".join(b" 1 0\n" for _ in plies)
            elif kind == "ply missing":
                content = self.laminate_file("N", plies[:-1], count=len(plies))
            elif kind == "angle not a number":
                rows = [b"N", b" %d" % len(plies)] + [b" %d %r" % (m, float(a)) for m, a in plies]
                rows[-1] = b" 1 ninety"
                content = b"\n".join(rows) + b"\n"
            else:
                content = b"N\n2\n1.0 45\n1 -45\n"
            self.files["LAMINATE"] = content
            self.fact("LAMINATE readable at its first line but not after (%s): the run ends" % kind)
            self.tags["predicted"] = "bad-data-file"
            raise EndOfScript()
        else:
            if source == "bad file":
                kind = rng.choice(["missing", "empty", "count 0", "count 61", "count -1",
                                   "material 0", "material above count", "blank first line"])
                plies = list(first_plies)
                if kind == "missing":
                    pass
                elif kind == "empty":
                    self.files["LAMINATE"] = b""
                elif kind.startswith("count"):
                    n = int(kind.split()[1])
                    body = plies * (61 // len(plies) + 1) if n == 61 else plies
                    self.files["LAMINATE"] = self.laminate_file("N", body[:max(n, 0)], count=n)
                    self.ply_count = n
                elif kind == "material 0":
                    plies[-1] = (0, plies[-1][1])
                    self.files["LAMINATE"] = self.laminate_file("Y", plies)
                    self.ply_count = len(plies)
                elif kind == "material above count":
                    plies[0] = (k + rng.randint(1, 3), plies[0][1])
                    self.files["LAMINATE"] = self.laminate_file("n", plies)
                    self.ply_count = len(plies)
                else:
                    # A blank first line is a blank symmetry character: the file is good.
                    self.files["LAMINATE"] = self.laminate_file("", plies)
                    self.ply_count = len(plies)
                    self.fact("LAMINATE with a blank first line, read as it stands")
                    kind = None
                if kind:
                    self.fact("LAMINATE unusable (%s): keyboard entry" % kind)
                    self.type_laminate(first_symmetric, first_plies)
            else:
                self.fact("plies typed")
                self.type_laminate(first_symmetric, first_plies)
        for i, (sym, plies) in enumerate(sets):
            if i > 0:
                self.type_laminate(sym, plies)
            last = i == len(sets) - 1
            self.yes_no(last, "the laminate confirmation")
            if not last:
                self.fact("laminate refused with N and typed again")

    # loads ---------------------------------------------------------------------

    def plan_loads(self):
        rng = self.rng
        loads = [0.0] * 6
        kind = rng.random()
        if kind < 0.3:
            loads[0] = 1.0
        elif kind < 0.55:
            loads[rng.randrange(6)] = rng.choice([1.0, -1.0])
        elif kind < 0.7:
            loads[rng.randrange(3, 6)] = rng.choice([1.0, -1.0, 0.5, 10.0])
        else:
            for i in rng.sample(range(6), rng.randint(2, 6)):
                loads[i] = rng.choice([1.0, -1.0, 0.5, -0.25, 2.0, 1e3, 1e-3, -3.0])
        return loads

    def type_loads(self, loads):
        rng = self.rng
        state = self.loads
        if state is not None and rng.random() < 0.3:
            # Null values keep what an earlier answer gave; a slash keeps the rest.
            last_change = max([i for i in range(6) if loads[i] != state[i]], default=-1)
            texts = []
            for i in range(6):
                if i > last_change:
                    break
                texts.append("" if loads[i] == state[i] else typed_real(rng, loads[i]))
            line = ",".join(texts)
            if last_change < 5:
                line += rng.choice([" /", "/", ", /"])
            self.say(line)
            self.fact("unit loads typed with null values or a slash")
        else:
            texts = [typed_real(rng, v) for v in loads]
            if rng.random() < 0.2:
                texts = compress_repeats(rng, texts)
            for line in typed_list(rng, texts):
                self.say(line)
        self.loads = list(loads)

    def unit_load_block(self):
        rng = self.rng
        self.loads = [0.0] * 6
        final = self.plan_loads()
        sets = []
        while self.chance(0.08 + self.noise / 3):
            sets.append(self.plan_loads())
        sets.append(final)
        self.fact("unit loads %s" % " ".join("%g" % v for v in final))
        for i, loads in enumerate(sets):
            while self.chance(self.noise):
                if rng.random() < 0.5:
                    self.say(rng.choice(["x", "1, 2, x, 0, 0, 0", "Nxx=1", "1 0 0 0 0 zero"]))
                    self.loads = None
                else:
                    self.say(rng.choice(["0 0 0 0 0 0", "6*0", "0 0 0 0 0 -0", "0,0,0,0,0,0"]))
                    self.loads = [0.0] * 6
                self.fact("unit loads refused, asked again")
            self.maybe_blank()
            self.type_loads(loads)
            last = i == len(sets) - 1
            self.yes_no(last, "the unit load confirmation")
            if not last:
                self.fact("unit loads refused with N and typed again")

    def envelope_block(self):
        rng = self.rng
        first, second = rng.sample(range(1, 7), 2)
        self.fact("envelope of resultants %d and %d" % (first, second))
        while True:
            while self.chance(self.noise):
                self.say(rng.choice(["0", "7", "x", "-1", "1.5", "Nxx"]))
                self.fact("first resultant refused, asked again")
            self.say(typed_int(rng, first))
            while self.chance(self.noise):
                self.say(rng.choice(["0", "7", "x", "9", "2.0"]))
                self.fact("second resultant refused, asked again")
            if self.chance(self.noise / 2):
                self.say(str(first))
                self.fact("equal resultants refused, both asked again")
                continue
            self.say(typed_int(rng, second))
            break
        self.tags["resultants"] = (first, second)

    def environment_block(self):
        rng = self.rng
        sets = []
        while self.chance(0.08 + self.noise / 3):
            sets.append((rng.randint(100, 200), rng.randint(-50, 50), rng.choice([0, 1])))
        sets.append(self.environment)
        free, service, moisture = self.environment
        self.fact("stress-free %g, service %g, moisture %g" % (free, service, moisture))
        for i, (f, s, m) in enumerate(sets):
            self.fatal_here("stress-free temperature", self.bad_number())
            self.maybe_blank()
            self.say(typed_real(rng, float(f)))
            self.fatal_here("service temperature", self.bad_number())
            self.say(typed_real(rng, float(s)))
            self.fatal_here("moisture content", self.bad_number())
            self.say(typed_real(rng, float(m)))
            last = i == len(sets) - 1
            self.yes_no(last, "the temperature confirmation")
            if not last:
                self.fact("temperatures refused with N and typed again")

    def criterion_block(self):
        rng = self.rng
        while self.chance(self.noise):
            self.say(rng.choice(["0", "4", "x", "2.0", "-3", "Tsai-Wu", "33"]))
            self.fact("criterion refused, asked again")
        self.maybe_blank()
        self.say(typed_int(self.rng, self.criterion))


def generate_session(seed, index):
    return SessionBuilder(seed, index).build()


def write_session_inputs(session, folder):
    """Writes NNNN/description and NNNN/input/ for `session` under `folder`."""
    base = os.path.join(folder, session.name)
    inputs = os.path.join(base, "input")
    os.makedirs(inputs, exist_ok=True)
    with open(os.path.join(base, "description"), "w") as out:
        out.write(session.description())
    with open(os.path.join(inputs, "stdin"), "wb") as out:
        out.write(session.stdin)
    for name, content in sorted(session.files.items()):
        with open(os.path.join(inputs, name), "wb") as out:
            out.write(content)


def main(argv):
    parser = argparse.ArgumentParser(description="Writes scripted velmora sessions (inputs only).")
    parser.add_argument("out_dir")
    parser.add_argument("--count", type=int, default=3000)
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    parser.add_argument("--first", type=int, default=0, help="number of the first session")
    args = parser.parse_args(argv)
    for i in range(args.first, args.first + args.count):
        write_session_inputs(generate_session(args.seed, i), args.out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
