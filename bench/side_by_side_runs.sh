#!/usr/bin/env bash
# Runs side by side: two and four runs of the program started together, 50 rounds each, on inputs that
# make one output name (a .docx and a Word 2003 document both named "same", converted to "same.rtf" and a
# number) and on one folder of documents and a workbook of sheets. Counts the outputs due against the
# outputs found, the output names that two runs both printed, and the runs that failed (with their
# reasons). Every output due should be found, no name printed twice, no run failed.
#   bench/side_by_side_runs.sh [PROGRAM [ROUNDS]]
# PROGRAM defaults to build-release/bin/vostrandimeko, built here in Release when missing. Run on demand;
# nothing here is a test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath -m "${1:-$root/build-release/bin/vostrandimeko}")
rounds=${2:-50}
bench_root=$root
. "$root/bench/release-program.sh"
ensure_release_program "$program"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
samples="$root/resources/Test Files"
python3 - "$work/book.xlsx" <<'PY'
import sys, zipfile
main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
sheets = ['One', 'Two', 'Three']
with zipfile.ZipFile(sys.argv[1], 'w') as book:
    book.writestr('[Content_Types].xml', '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
    book.writestr('_rels/.rels', f'<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                  f'<Relationship Id="r" Type="{rel}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    book.writestr('xl/workbook.xml', f'<workbook xmlns="{main}" xmlns:r="{rel}"><sheets>' +
                  ''.join(f'<sheet name="{s}" sheetId="{i}" r:id="s{i}"/>' for i, s in enumerate(sheets, 1)) +
                  '</sheets></workbook>')
    book.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">' +
                  ''.join(f'<Relationship Id="s{i}" Type="{rel}/worksheet" Target="worksheets/s{i}.xml"/>' for i in range(1, 4)) +
                  '</Relationships>')
    for i in range(1, 4):
        book.writestr(f'xl/worksheets/s{i}.xml', f'<worksheet xmlns="{main}"><sheetData><row r="1"><c r="A1"><v>{i}</v></c>'
                      '</row></sheetData></worksheet>')
PY

# Starts `runs` runs at once in folder (each converting its own arguments, given as "a|b" per run),
# waits for all, and adds to the counters.
due=0 found=0 twice=0 failed=0
reasons=""
round_of() {
  local folder=$1 runs=$2 outputs_due=$3
  shift 3
  local pids=() k=0
  for ((k = 0; k < runs; k++)); do
    local arguments=${1}
    [ $# -gt 1 ] && shift
    (set +e; cd "$folder" && env -i HOME="$work/home" PATH=/usr/bin:/bin "$program" $arguments >"$work/out.$k" 2>"$work/err.$k"
     echo $? >"$work/status.$k") &
    pids+=($!)
  done
  wait "${pids[@]}" || true
  due=$((due + outputs_due))
  found=$((found + $(find "$folder" -maxdepth 1 \( -name '*.rtf' -o -name '*.csv' \) | wc -l)))
  # A run's output names: its lines that end in .rtf or .csv, but for an input of that kind (another
  # run's output met in the walk), which the failure's line follows.
  twice=$((twice + $(for err in "$work"/err.*; do
    awk '/\.(rtf|csv)$/ { if (held != "") print held; held = $0; next }
         /^Could not convert/ { held = ""; next }
         { if (held != "") print held; held = "" }
         END { if (held != "") print held }' "$err" | sort -u
  done | sort | uniq -d | wc -l)))
  for ((k = 0; k < runs; k++)); do
    if [ "$(cat "$work/status.$k")" != 0 ]; then
      failed=$((failed + 1))
      reasons+=$(grep -m1 -i "could not" "$work/err.$k" || echo "status $(cat "$work/status.$k") without a reason")$'\n'
    fi
  done
  rm -f "$work"/err.* "$work"/out.* "$work"/status.*
}

printf '%-26s %5s %7s %7s %8s %7s\n' case runs due found "twice" failed
for runs in 2 4; do
  for kind in "one name" "one folder"; do
    due=0 found=0 twice=0 failed=0 reasons=""
    for ((round = 0; round < rounds; round++)); do
      folder="$work/round"
      rm -rf "$folder" && mkdir -p "$folder/docs"
      if [ "$kind" = "one name" ]; then
        cp "$samples/Tea 2007.docx" "$folder/same.docx"
        cp "$samples/Tea 2003.xml" "$folder/same.xml"
        round_of "$folder" "$runs" "$runs" same.docx same.xml same.docx same.xml
      else
        cp "$samples/Tea 2007.docx" "$folder/docs/tea.docx"
        cp "$samples/Tea 2003.xml" "$folder/docs/tea2003.xml"
        cp "$work/book.xlsx" "$folder/docs/book.xlsx"
        round_of "$folder/docs" "$runs" $((runs * 3)) .
      fi
    done
    printf '%-26s %5d %7d %7d %8d %7d\n' "$kind" "$runs" "$due" "$found" "$twice" "$failed"
    if [ -n "$reasons" ]; then printf '%s' "$reasons" | sort | uniq -c | sed 's/^/    /'; fi
  done
done
