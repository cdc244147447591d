#!/usr/bin/env bash
# Converts a sample document shipped with the program, on a fresh machine:
#   scripts/convert-sample.sh [OUTPUT-FOLDER] [SAMPLE]
# Installs what the build needs, builds the program (build-release/), copies the sample (a file of
# resources/Test Files/: "Tea 2007.docx" unless named, or "Tea 2003.xml") into OUTPUT-FOLDER (default: sample-output/ in the
# current folder) and converts the copy there, beside it, to RTF. Says where the output went. Each phase
# says what it does and how long it took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/phases.sh"
me=convert-sample
out=${1:-sample-output}
sample=${2:-Tea 2007.docx}

build="$root/build-release"
phase $me "checking the Debian packages the build needs" "$root/scripts/install-deps.sh"
# scripts/test.sh builds its tests in the same folder: a folder already configured keeps what it builds.
configure_args=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
[ -f "$build/CMakeCache.txt" ] || configure_args+=(-DVOSTRANDIMEKO_TESTS=OFF -DVOSTRANDIMEKO_BENCH=OFF)
phase $me "configuring build-release/" cmake -S "$root" -B "$build" "${configure_args[@]}" >/dev/null
phase $me "building the program ([steps done/steps] below)" cmake --build "$build" --target vostrandimeko

mkdir -p "$out"
cp "$root/resources/Test Files/$sample" "$out/"
# The program never writes over an earlier output: a second run writes "Tea 20071.rtf" beside
# "Tea 2007.rtf". Tell the file this run wrote by what is new in the folder.
before=$(cd "$out" && ls -A)
status=0
phase $me "converting $out/$sample to RTF" "$build/bin/vostrandimeko" "$out/$sample" || status=$?
[ "$status" -eq 0 ] || exit "$status"
written=$(cd "$out" && comm -13 <(printf '%s\n' "$before" | sort) <(ls -A | sort) | grep -i '\.rtf$' || true)
if [ -z "$written" ]; then
  echo "$me: the program ended well but no new RTF file is in $out" >&2
  exit 1
fi
phases_done $me
while IFS= read -r name; do
  echo "Converted: $(cd "$out" && pwd)/$name"
done <<<"$written"
