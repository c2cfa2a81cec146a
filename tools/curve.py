#!/usr/bin/env python3
"""Reads `volley balance --csv` on standard input and prints how the levels
rise: the rank correlation of mean strikes with the level index, the share of
levels whose mean length lies in 30..90 s, and the rows that break a rule
(a starting share of half or more, a Fight-only win, a win rate below 0.6).

    build/dev/volley balance --seeds 5 --csv | tools/curve.py
"""
import csv
import sys


def ranks(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    result = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            result[order[k]] = (i + j) / 2.0 + 1.0  # ties share their mean rank
        i = j + 1
    return result


def pearson(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    cov = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    va = sum((x - ma) ** 2 for x in a) ** 0.5
    vb = sum((y - mb) ** 2 for y in b) ** 0.5
    return cov / (va * vb) if va > 0 and vb > 0 else 0.0


def main():
    rows = list(csv.DictReader(sys.stdin))
    if not rows:
        print("curve: no rows")
        return 1
    index = [float(row["level"]) for row in rows]
    strikes = [float(row["mean_strikes"]) for row in rows]
    seconds = [float(row["mean_seconds"]) for row in rows]
    rho = pearson(ranks(index), ranks(strikes))
    inside = sum(1 for s in seconds if 30.0 <= s <= 90.0)
    print("rows %d" % len(rows))
    print("strikes vs level: Spearman %.3f (first fifth %.2f, last fifth %.2f)" %
          (rho, sum(strikes[:len(rows) // 5]) / max(1, len(rows) // 5),
           sum(strikes[-(len(rows) // 5):]) / max(1, len(rows) // 5)))
    print("levels of 30..90 s: %d of %d (%.0f %%)" % (inside, len(rows), 100.0 * inside / len(rows)))
    broken = 0
    for row in rows:
        faults = []
        if float(row["player_share"]) >= 0.5:
            faults.append("share %s" % row["player_share"])
        if row["fight_only"] != "lost":
            faults.append("Fight only %s" % row["fight_only"])
        if float(row["win_rate"]) < 0.6:
            faults.append("win rate %s" % row["win_rate"])
        if faults:
            broken += 1
            print("level %s %s: %s" % (row["level"], row["name"], ", ".join(faults)))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
