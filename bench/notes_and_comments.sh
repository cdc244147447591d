#!/usr/bin/env bash
# How time and memory grow with a document's notes and comments: documents of 2,000, 5,000, 10,000 and
# 20,000 paragraphs, each with a footnote (and, in the second set, a comment), converted to RTF three
# times each; prints the median time, the peak memory (GNU time) and each size's time against 2,000's.
# Time and memory should grow in step with the number of notes.
#   bench/notes_and_comments.sh [PROGRAM]
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. Run on demand;
# nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build-release/bin/vostrandimeko}
bench_root=$root
. "$root/bench/release-program.sh"
ensure_gnu_time
ensure_release_program "$program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%-20s %7s %10s %8s %12s\n' document notes "time (s)" "x 2,000" "peak (MB)"
for kind in notes notes-and-comments; do
  base=""
  for count in 2000 5000 10000 20000; do
    document="$work/$kind-$count.docx"
    python3 "$root/bench/notes_document.py" "$count" "$kind" "$document"
    times=()
    peak=0
    for run in 1 2 3; do
      rm -f "$work/$kind-$count.rtf"
      /usr/bin/time -f "%e %M" -o "$work/time" "$program" "$document" >/dev/null 2>&1
      read -r seconds kilobytes <"$work/time"
      times+=("$seconds")
      [ "$kilobytes" -gt "$peak" ] && peak=$kilobytes
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
    [ -z "$base" ] && base=$median
    printf '%-20s %7d %10.2f %8.1f %12d\n' "$kind" "$count" "$median" "$(awk -v a="$median" -v b="$base" 'BEGIN { print a / b }')" $((peak / 1024))
  done
done
