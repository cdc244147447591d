#!/bin/sh
# Scores the program on the shared corpus against LibreOffice's text of the same inputs.
#
#   scripts/fidelity.sh KIND FORMAT OUTDIR [fidelity.py options...]
#
# KIND is a corpus kind of fidelity.py (docx, w2003, xlsx, cwk); FORMAT is "rtf", "txt" or "unicode": the
# program runs with a private home and XDG folders (so the user's own preferences are neither read nor
# changed) and converts documents to that format with --to; workbooks stay CSV, as their references are.
# The program is $CONVERTER, or build-release/bin/vostrandimeko of this tree.
set -eu

if [ $# -lt 3 ]; then
    echo "usage: $0 KIND rtf|txt|unicode OUTDIR [fidelity.py options...]" >&2
    exit 2
fi
kind=$1
format=$2
outdir=$3
shift 3

here=$(cd "$(dirname "$0")/.." && pwd)
program=${CONVERTER:-$here/build-release/bin/vostrandimeko}
case $program in /*) ;; *) program=$(pwd)/$program ;; esac
tools=${FIDELITY_TOOLS:-$here/../shared/tools}
[ -x "$program" ] || { echo "$0: no program at $program (build it first)" >&2; exit 1; }
case $format in
    rtf) to="--to rtf" extension=rtf ;;
    txt) to="--to text --to csv" extension=txt ;;
    unicode) to="--to unicode --to csv" extension=txt ;;  # UTF-16 text, told apart by its byte order mark
    *) echo "$0: FORMAT is rtf, txt or unicode, not '$format'" >&2; exit 2 ;;
esac

# fidelity.py makes OUTDIR itself; the program's private home lies beside it.
parent=$(dirname "$outdir")
mkdir -p "$parent"
outdir=$(cd "$parent" && pwd)/$(basename "$outdir")
home=$outdir.home
rm -rf "$home"
mkdir -p "$home/config" "$home/cache"

wrapper=$home/convert
cat >"$wrapper" <<WRAP
#!/bin/sh
exec env -i HOME='$home' XDG_CONFIG_HOME='$home/config' XDG_CACHE_HOME='$home/cache' PATH=/usr/bin:/bin '$program' $to "\$@"
WRAP
chmod +x "$wrapper"
CONVERTER=$wrapper python3 "$tools/fidelity.py" "$kind" "$outdir" --run --ext "$extension" "$@"
