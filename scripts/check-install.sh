#!/usr/bin/env bash
# The program as a Linux user gets it, checked from a configured build folder (build-release/ unless
# named): `cmake --install` into a staging folder (DESTDIR) under /usr, a sample converted by the
# installed program started from another working folder, the desktop entry validated, then the Debian
# package made with cpack, its contents listed (dpkg-deb -c) and checked by lintian, which must find no
# error. Needs dpkg-dev, lintian and desktop-file-utils (scripts/install-deps.sh installs them).
#   scripts/check-install.sh [BUILD-FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-release}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
me=check-install

fail() {
  echo "$me: $*" >&2
  exit 1
}

echo "$me: building the program, its desktop module and documents in ${build#"$root/"}/" >&2
cmake --build "$build" --target vostrandimeko vostrandimeko-desktop vdk_compressed_documents >/dev/null

# The staging install: the usual folders and nothing else.
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
for path in bin/vostrandimeko lib/vostrandimeko/vostrandimeko-desktop.so share/vostrandimeko/characters.map \
  "share/vostrandimeko/Test Files/Tea 2007.docx" share/man/man1/vostrandimeko.1.gz \
  share/bash-completion/completions/vostrandimeko share/applications/vostrandimeko.desktop \
  share/icons/hicolor/scalable/apps/vostrandimeko.svg share/icons/hicolor/48x48/apps/vostrandimeko.png \
  share/doc/vostrandimeko/copyright; do
  [ -e "$stage/usr/$path" ] || fail "the staging install lacks /usr/$path"
done
stray=$(find "$stage/usr/bin" -mindepth 1 ! -name vostrandimeko)
[ -z "$stray" ] || fail "only the program belongs in bin/, not: $stray"
echo "$me: the staging install holds $(find "$stage" -type f | wc -l) files under /usr" >&2

# The installed program, started from a folder of its own with a private home, finds its data.
sample="$work/elsewhere"
mkdir -p "$sample/home"
cp "$stage/usr/share/vostrandimeko/Test Files/Tea 2007.docx" "$sample/tea.docx"
(cd "$sample" && env -i HOME="$sample/home" PATH=/usr/bin:/bin "$stage/usr/bin/vostrandimeko" tea.docx >/dev/null) \
  || fail "the installed program did not convert tea.docx"
[ -s "$sample/tea.rtf" ] || fail "the installed program wrote no tea.rtf"
head -c 5 "$sample/tea.rtf" | grep -q '{\\rtf' || fail "tea.rtf is no RTF"
echo "$me: the installed program converted a sample from another working folder" >&2

desktop-file-validate "$stage/usr/share/applications/vostrandimeko.desktop" \
  || fail "the desktop entry does not validate"
echo "$me: the desktop entry validates" >&2

# The package, from the same build.
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null) || fail "cpack could not make the package"
package=$(ls "$work"/package/vostrandimeko_*.deb)
dpkg-deb -c "$package" > "$work/contents"
for path in ./usr/bin/vostrandimeko ./usr/lib/vostrandimeko/vostrandimeko-desktop.so \
  ./usr/share/vostrandimeko/characters.map ./usr/share/man/man1/vostrandimeko.1.gz \
  ./usr/share/doc/vostrandimeko/copyright; do
  grep -q " $path\$" "$work/contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb -f "$package" Depends)
[[ $depends == *libc6* ]] || fail "the package's dependencies were not computed from its libraries: '$depends'"
echo "$me: $(basename "$package") holds $(wc -l < "$work/contents") entries; it depends on: $depends" >&2
# lintian ends with a failure for errors only (warnings are printed).
lintian --fail-on error --tag-display-limit 0 "$package" || fail "lintian found errors in the package"
echo "$me: lintian found no error in the package" >&2
