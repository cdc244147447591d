#!/usr/bin/env bash
# Converts workbooks of rich-text cells with two programs to every output a workbook has and compares the
# results byte for byte: a change to how a sheet's story keeps the runs of rich text must leave them alone.
#   bench/rich_text_outputs.sh PROGRAM-A PROGRAM-B [WORKBOOK...]
# Without workbooks it converts bench/rich_text_cases.py's cases and a 20,000-string rich_strings table
# (bench/lookup_shapes.py). CSV, text and UTF-16 text are chosen with --to; RTF, which a workbook is
# written to only when the preferences say so, is compared too when RTF_HOME names a home folder whose
# preferences file converts workbooks to RTF (each run gets a copy of it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 2 ] || { echo "usage: $0 PROGRAM-A PROGRAM-B [WORKBOOK...]" >&2; exit 2; }
programs=("$1" "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
books=("$@")
if [ ${#books[@]} -eq 0 ]; then
  python3 "$root/bench/rich_text_cases.py" "$work/books"
  (cd "$root/bench" && python3 lookup_shapes.py "rich strings" 20000 "$work/books/rich-strings.xlsx")
  books=("$work/books"/*.xlsx)
fi
targets=(csv text unicode)
[ -n "${RTF_HOME:-}" ] && targets+=(rtf)

# convert PROGRAM-INDEX WORKBOOK TARGET: the folder that holds what the conversion wrote beside the
# workbook (a file, or a folder of one file a sheet), the workbook taken away
convert() {
  local run="$work/run-$1-$3"
  rm -rf "$run"
  mkdir -p "$run/home" "$run/out"
  cp "$2" "$run/out/"
  local -a options=(--to "$3")
  if [ "$3" = rtf ]; then
    cp -r "$RTF_HOME/." "$run/home/"
    options=()
  fi
  HOME="$run/home" "${programs[$1]}" "${options[@]}" --no-summary "$run/out/$(basename "$2")" >/dev/null 2>&1 || true
  rm -f "$run/out/$(basename "$2")"
  # An RTF file tells the minute it was made: two conversions a minute apart differ there alone.
  find "$run/out" -type f -name '*.rtf' -exec sed -i -E 's/\\(creatim|revtim)(\\[a-z]+[0-9]+)+/\\\1/g' {} +
  echo "$run/out"
}

different=0
for book in "${books[@]}"; do
  for target in "${targets[@]}"; do
    a=$(convert 0 "$book" "$target")
    b=$(convert 1 "$book" "$target")
    if ! diff -r "$a" "$b" >/dev/null; then
      echo "DIFFERENT: $(basename "$book") to $target"
      different=$((different + 1))
    else
      echo "same: $(basename "$book") to $target ($(find "$a" -type f | wc -l) files, $(du -sb "$a" | cut -f1) bytes)"
    fi
  done
done
[ $different -eq 0 ]
