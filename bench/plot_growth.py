#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws how the time of krono, gcal and remind grows with the note file and with the number
of dates, from the results.json that bench/run_bench.py writes:

    plot_growth.py results.json growth.png"""

import json
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

STYLES = {"krono": ("KRONO", "o-"), "gcal": ("gcal", "s--"), "remind": ("remind", "^:")}


def draw(axis, rows, key, label):
    for tool, (name, style) in STYLES.items():
        points = [(row[key], row[tool] * 1000) for row in rows if row[tool] is not None]
        if points:
            xs, ys = zip(*points)
            axis.plot(xs, ys, style, label=name)
    axis.set_xscale("log")
    axis.set_yscale("log")
    axis.set_xlabel(label)
    axis.set_ylabel("median time of the whole process, ms")
    axis.grid(True, which="both", alpha=0.3)
    axis.legend()


def main():
    with open(sys.argv[1]) as f:
        results = json.load(f)
    growth = results["growth"]
    figure, (left, right) = plt.subplots(1, 2, figsize=(11, 4.5))
    draw(left, growth["sizes"], "lines", "note-file lines (one date: today)")
    left.set_title("Against the size of the note file")
    draw(right, growth["dates"], "dates", "dates shown (10,000-line note file)")
    right.set_title("Against the number of dates")
    figure.suptitle(f"do-nothing static C program: {results['floor_ms']:.2f} ms", fontsize=9)
    figure.tight_layout()
    figure.savefig(sys.argv[2], dpi=110)


if __name__ == "__main__":
    main()
