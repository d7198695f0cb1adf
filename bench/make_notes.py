#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a note file of a given number of lines for KRONO, and the same notes in the
formats of two other date tools, so that all three read equivalent files.

    make_notes.py LINES OUT-PREFIX [--seed N]

writes OUT-PREFIX.dat (KRONO), OUT-PREFIX.gcalrc and OUT-PREFIX.rem (in remind's files a
note dated before 1990, a year remind does not take, has no year). The mix: 70 % of the
notes without a year, dates spread evenly over the days of the year, comments of 20 to 60
characters, about a third of them Greek, a few comment lines and empty lines, TABs and
blanks as separators. The same seed always gives the same files."""

import argparse
import datetime
import random

GREEK_WORDS = [
    "γενέθλια", "γιορτή", "συνάντηση", "επέτειος", "ραντεβού", "γιατρός", "πληρωμή",
    "λογαριασμός", "ονομαστική", "Μαρίας", "Γιώργου", "Κώστα", "Ελένης", "Δημήτρη",
    "Αθήνα", "Θεσσαλονίκη", "εκδρομή", "σχολείο", "γάμος", "βάφτιση", "ταξίδι", "τράπεζα",
    "ενοίκιο", "οδοντίατρος", "μάθημα", "συναυλία", "θέατρο", "αγορά", "δώρο", "για",
    "του", "της", "στις", "και", "με", "το", "η", "ο",
]
LATIN_WORDS = [
    "birthday", "meeting", "dentist", "pay", "rent", "anniversary", "call", "mother",
    "father", "office", "review", "trip", "to", "the", "with", "and", "at", "noon",
    "dinner", "concert", "school", "holiday", "renew", "passport", "insurance", "car",
    "service", "team", "lunch", "project", "deadline", "report", "doctor", "party",
]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def comment(rng):
    words = GREEK_WORDS if rng.random() < 0.35 else LATIN_WORDS
    length = rng.randint(20, 60)
    text = rng.choice(words).capitalize()
    while len(text) < length:
        text += " " + rng.choice(words)
    return text[:length].rstrip() or text[:length]


def notes(count, rng):
    """(kind, day, month, year, separator, comment) per line; kind is note, remark or empty."""
    first = datetime.date(2023, 1, 1)  # a year without 29 February: every date is in every year
    for _ in range(count):
        roll = rng.random()
        if roll < 0.02:
            yield ("remark", 0, 0, 0, "", comment(rng))
            continue
        if roll < 0.03:
            yield ("empty", 0, 0, 0, "", "")
            continue
        date = first + datetime.timedelta(days=rng.randrange(365))
        year = 0 if rng.random() < 0.70 else rng.randint(1900, 2030)
        separator = "\t" if rng.random() < 0.5 else " "
        yield ("note", date.day, date.month, year, separator, comment(rng))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lines", type=int)
    parser.add_argument("prefix")
    parser.add_argument("--seed", type=int, default=1821)
    options = parser.parse_args()
    rng = random.Random(options.seed * 1000003 + options.lines)

    with open(options.prefix + ".dat", "w", encoding="utf-8", newline="\n") as krono, \
         open(options.prefix + ".gcalrc", "w", encoding="utf-8", newline="\n") as gcal, \
         open(options.prefix + ".rem", "w", encoding="utf-8", newline="\n") as remind:
        for kind, day, month, year, separator, text in notes(options.lines, rng):
            if kind == "remark":
                krono.write(";" + text + "\n")
                gcal.write(";" + text + "\n")
                remind.write("# " + text + "\n")
            elif kind == "empty":
                for out in (krono, gcal, remind):
                    out.write("\n")
            else:
                date = f"{day}.{month}" + (f".{year}" if year else "")
                krono.write(date + separator + text + "\n")
                gcal.write(f"{year:04d}{month:02d}{day:02d} {text}\n")
                # remind takes years from 1990 to 2075 only; an older note is an anniversary.
                dated = 1990 <= year <= 2075
                when = f"{day} {MONTHS[month - 1]}" + (f" {year}" if dated else "")
                remind.write(f"REM {when} MSG {text}\n")


if __name__ == "__main__":
    main()
