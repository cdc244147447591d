#!/usr/bin/env bash
# What a long shared string shown in many cells costs: converts the fan-out shapes of
# bench/memory_budget_shapes.py (one string of 1 MiB in 100 and 400 cells with a Cyrillic letter every 101
# characters, and in 300 cells without) to CSV, UTF-16 text and 8-bit text, each on a fresh copy, and prints
# the peak memory (GNU time's maximum resident size), the time and a digest of each output beside xlsx2csv's
# peak on the same workbook. The sheet's story holds such a string once (model/story/RepeatedText.h), so the
# peak should follow the string, not the output; the digests tell two programs' outputs apart:
#   bench/repeated_text_memory.sh [PROGRAM [SHAPES-FOLDER]]
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing; the shapes are
# written into SHAPES-FOLDER (a temporary one unless given) and kept there for the next run. xlsx2csv and
# GNU time are installed from Debian when missing. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}

bench_root=$root
. "$root/bench/release-program.sh"
ensure_command xlsx2csv xlsx2csv
ensure_gnu_time
ensure_release_program "$program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shapes=${2:-$work/shapes}
mkdir -p "$shapes"
python3 "$root/bench/memory_budget_shapes.py" "$shapes" cyrillic-fan-out-100 cyrillic-fan-out-400 fan-out-300 >/dev/null

PYTHONPATH="$root/bench" python3 - "$program" "$work" "$shapes" <<'PY'
import hashlib, os, shutil, sys
from gnu_time import timed

program, work, shapes = sys.argv[1:4]
books = ["shared-string-cyrillic-1MiB-x100.xlsx", "shared-string-cyrillic-1MiB-x400.xlsx", "shared-string-1MiB-x300.xlsx"]


def convert(command, book, output):
    """Runs COMMAND on a fresh copy of BOOK in a folder of its own; answers seconds, peak MB and the digest
    of OUTPUT (a name in that folder), which is removed with the folder."""
    folder = os.path.join(work, "run")
    home = os.path.join(folder, "home")
    os.makedirs(home)
    copy = os.path.join(folder, book)
    shutil.copyfile(os.path.join(shapes, book), copy)
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
    environment.pop("DISPLAY", None)
    seconds, peak = timed([part.replace("BOOK", copy).replace("OUT", os.path.join(folder, output)) for part in command],
                          os.path.join(folder, "time.txt"), env=environment)
    digest = hashlib.sha256()
    path = os.path.join(folder, output)
    if os.path.exists(path):
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
    shutil.rmtree(folder)
    return seconds, peak, digest.hexdigest()[:16]


print(f"{'workbook':40} {'format':8} {'peak MB':>8} {'time s':>7}  digest            xlsx2csv MB")
for book in books:
    stem = book[:-5]
    _, peer, _ = convert(["xlsx2csv", "BOOK", "OUT"], book, stem + ".peer.csv")
    for target, extension in (("csv", ".csv"), ("unicode", ".txt"), ("text", ".txt")):
        seconds, peak, digest = convert([program, "--to", target, "--no-summary", "BOOK"], book, stem + extension)
        print(f"{stem:40} {target:8} {peak:8.0f} {seconds:7.1f}  {digest}  {peer:8.0f}")
PY
