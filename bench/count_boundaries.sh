#!/usr/bin/env bash
# Every countable thing just below, at and past the widths it is counted in (bench/count_shapes.py: notes,
# comments, sections with headers of their own, comment authors, fields left open, pictures in one story,
# sheets, lists; and the lengths of a style name and of a drop-down list), converted by PROGRAM and checked item by item (bench/count_check.py). Prints a row per
# conversion: the shape, N, the output, the program's status, the items whose own text arrived, what
# carries them (RTF groups, text references, CSV files), the time, the peak memory (GNU time), and a
# refused file's reason.
#   bench/count_boundaries.sh [PROGRAM] [SHAPE[=N,N...]]...
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. Documents go to
# RTF and to plain text, the text with every note, comment and header listed after the main text and its
# references numbered, so that each numbered reference is seen; workbooks go to CSV. Each conversion has a
# fresh copy of its input and a home of its own. Run on demand; nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$root/build-release/bin/vostrandimeko
if [ $# -gt 0 ] && [[ "$1" != *=* ]] && [ -x "$1" ]; then program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1"); shift; fi
bench_root=$root
. "$root/bench/release-program.sh"
ensure_gnu_time
ensure_release_program "$program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$root/bench/count_shapes.py" "$work/shapes" "$@" >/dev/null

# A home of its own; for the text, with preferences that list notes, comments, headers and footers after
# the main text and number their references. The preferences file is the program's record of 10,540 bytes
# (engine/Preferences.h): every field zero but the families' "Convert to" ("RTF" at byte 24, "CSV" at
# 4190) and their open modes (-1, not yet resolved, at 1626 and 5792), as a first start makes it, and the
# story options: 20 little-endian 16-bit values from byte 10410, by export kind, numbering from 10 on.
make_home() {
  local home=$1 listed=$2
  mkdir -p "$home/config" "$home/cache"
  [ "$listed" = listed ] || return 0
  python3 - "$home/config/Vostrandimeko (3).ini" <<'PY'
import struct, sys
record = bytearray(10540)
record[24:27] = b'RTF'
record[4190:4193] = b'CSV'
struct.pack_into('<h', record, 1626, -1)
struct.pack_into('<h', record, 5792, -1)
for kind in (2, 3, 5, 7, 8):  # header, footer, comment, footnote, endnote
    struct.pack_into('<h', record, 10410 + 2 * kind, 3)         # listed after the main text
    struct.pack_into('<h', record, 10410 + 2 * (10 + kind), 1)  # numbered
open(sys.argv[1], 'wb').write(record)
PY
}
make_home "$work/home-default" default
make_home "$work/home-listed" listed

convert() {  # FILE FORMAT HOME -> prints status, seconds, peak MB; leaves the run folder in $work/run
  local file=$1 format=$2 home=$3
  rm -rf "$work/run" && mkdir -p "$work/run"
  cp "$file" "$work/run/"
  local status=0
  env -i HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" PATH=/usr/bin:/bin \
    /usr/bin/time -f "%e %M" -o "$work/time" "$program" --to "$format" --no-summary "$work/run/$(basename "$file")" \
    >"$work/run.out" 2>&1 || status=$?
  read -r seconds kilobytes < <(tail -1 "$work/time")
  echo "$status $seconds $((kilobytes / 1024))"
}

printf '%-16s %6s %-5s %6s %7s %8s %9s %8s  %s\n' shape N out status found carriers "time (s)" "peak MB" reason
for file in "$work"/shapes/*; do
  name=$(basename "$file")
  base=${name%.*}
  shape=${base%-*}
  n=${base##*-}
  if [ "${name##*.}" = xlsx ]; then outputs="csv"; else outputs="rtf text"; fi
  for format in $outputs; do
    home=$work/home-default
    [ "$format" = text ] && home=$work/home-listed
    read -r status seconds peak < <(convert "$file" "$format" "$home")
    case $format in rtf) written=$work/run/$base.rtf ;; text) written=$work/run/$base.txt ;; csv) written=$work/run/$base.csv ;; esac
    found="-"
    carriers="-"
    if [ -e "$written" ]; then read -r found carriers < <(python3 "$root/bench/count_check.py" "$shape" "$n" "$format" "$written"); fi
    reason=""
    if [ "$status" -ne 0 ]; then reason=$(grep -v "exited with non-zero" "$work/run.out" | grep -o -m1 "because .*\|error .*" | cut -c1-120 || true); fi
    printf '%-16s %6s %-5s %6s %7s %8s %9s %8s  %s\n' "$shape" "$n" "$format" "$status" "$found" "$carriers" "$seconds" "$peak" "$reason"
  done
done
