"""The figures of a desktop soak from its logs: the hand-overs' latencies, the actions' outcomes, and
every file the program accepted that has no converted file beside it.
    desktop_soak_report.py HANDOVERS_LOG ACCEPTED_LIST ACTIONS_LOG
handovers.log: seconds, kind, latency ms, status, handed over (yes/no), windows waiting, files, note.
accepted.txt: path, what it should do (converts, fails, stop), how it came (handover, open).
"""
import collections
import glob
import os
import statistics
import sys

SLOW_MS = 500
STUCK_MS = 5000


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, max(0, round(fraction * len(ordered)) - 1))]


def hand_overs(path):
    rows = [line.rstrip("\n").split("\t") for line in open(path) if line.strip()]
    latencies = [int(row[2]) for row in rows]
    print(f"hand-overs: {len(rows)}")
    if not rows:
        return rows
    print(f"  latency ms: median {statistics.median(latencies):.0f}, p95 {percentile(latencies, 0.95)}, "
          f"max {max(latencies)}")
    slow = [row for row in rows if int(row[2]) > SLOW_MS]
    not_handed = [row for row in rows if row[4] != "yes"]
    stuck = [row for row in rows if int(row[2]) > STUCK_MS]
    print(f"  over {SLOW_MS} ms: {len(slow)}; over {STUCK_MS} ms (unanswered): {len(stuck)}; "
          f"not handed over: {len(not_handed)}")
    statuses = collections.Counter(row[3] for row in rows)
    print("  statuses of the later starts: " + ", ".join(f"{s}: {n}" for s, n in sorted(statuses.items())))
    for row in sorted(set(map(tuple, stuck + not_handed)))[:20]:
        print(f"  at {row[0]} s, {row[1]}: {row[2]} ms, handed over: {row[4]}, waiting: {row[5]}"
              + (f" ({row[7]})" if len(row) > 7 and row[7] else ""))
    calm = [int(row[2]) for row in rows if row[5] == "none"]
    if calm:
        print(f"  with nothing waiting ({len(calm)}): median {statistics.median(calm):.0f} ms, "
              f"p95 {percentile(calm, 0.95)}, max {max(calm)}")
    return rows


def converted(path):
    stem = os.path.splitext(path)[0]
    return any(found != path for found in glob.glob(glob.escape(stem) + ".*") + glob.glob(glob.escape(stem) + "-*"))


def unconverted(path):
    rows = [line.rstrip("\n").split("\t") for line in open(path) if line.strip()]
    missing = [row for row in rows if row[1] == "converts" and not converted(row[0])]
    left_by_stop = [row for row in rows if row[1] == "stop" and not converted(row[0])]
    wrongly = [row for row in rows if row[1] == "fails" and converted(row[0])]
    print(f"files accepted: {len(rows)} (should convert: {sum(row[1] == 'converts' for row in rows)}, "
          f"should fail: {sum(row[1] == 'fails' for row in rows)}, in batches Stop ended: "
          f"{sum(row[1] == 'stop' for row in rows)}, of them left unconverted: {len(left_by_stop)})")
    print(f"accepted but never converted: {len(missing)}")
    for row in missing:
        print(f"  {row[0]} (by {row[2]})")
    for row in wrongly:
        print(f"  a damaged file has an output: {row[0]}")


def actions(path):
    outcomes = collections.Counter()
    for line in open(path):
        fields = line.rstrip("\n").split("\t")
        if len(fields) >= 3:
            outcomes[(fields[1], fields[2])] += 1
    print("action outcomes: " + "; ".join(f"{a} {o}: {n}" for (a, o), n in sorted(outcomes.items())))


if __name__ == "__main__":
    hand_overs(sys.argv[1])
    unconverted(sys.argv[2])
    if os.path.exists(sys.argv[3]):
        actions(sys.argv[3])
