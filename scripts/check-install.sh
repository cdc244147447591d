#!/usr/bin/env bash
# The program as a Linux administrator and desktop user get it, checked from a configured build folder
# (build-release/ unless named):
#  - `cmake --install` into a staging folder (DESTDIR) under /usr; a sample converted by the installed
#    program started from another working folder; the desktop entry and the AppStream metadata validated;
#  - the two Debian packages made with cpack: the command line's (vostrandimeko), whose dependencies name
#    no toolkit, and the desktop's (vostrandimeko-desktop), which depends on it; neither has maintainer
#    scripts, and lintian finds no error and no warning in either;
#  - the command-line package installed alone by dpkg into a root of its own (a private dpkg database: the
#    machine's is never touched, and the libraries it depends on are the machine's own), a sample
#    converted with it, and a start that would show a window told where the windows come from; then the
#    desktop package beside it (dpkg refuses a file that both hold), and both purged, leaving nothing;
#  - the same build configured with other install folders (DATADIR and LIBDIR, configured back after):
#    installed under another prefix, its program finds its data and its desktop module there and converts.
# Every path is the build's own (install-folders.txt, written by cmake/InstallFolders.cmake): the packages
# are checked as the build lays them out, /usr being their prefix.
# Needs dpkg-dev, lintian, desktop-file-utils and appstream (scripts/install-deps.sh installs them).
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

# The folders the build installs the program's parts into (cmake/InstallFolders.cmake), each relative to
# the prefix: program, data, module, icons, datadir, mandir, docdir.
declare -A folder
read_folders() {
  folder=()
  while IFS='=' read -r name value; do
    [ -n "$name" ] && folder[$name]=$value
  done <"$build/install-folders.txt"
  for name in program data module icons datadir mandir docdir; do
    case ${folder[$name]:-} in
      "" | /*) fail "the build's $name folder ('${folder[$name]:-}') is not one below the prefix" ;;
    esac
  done
  bin=${folder[program]}
  data=${folder[data]}
  module=${folder[module]}
  share=${folder[datadir]}
  docs=${folder[docdir]}
}
read_folders

echo "$me: building the program, its desktop module and documents in ${build#"$root/"}/" >&2
cmake --build "$build" --target vostrandimeko vostrandimeko-desktop vdk_compressed_documents >/dev/null

# The staging install: the usual folders and nothing else.
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
metainfo=$(cd "$stage/usr/$share/metainfo" && ls ./*.metainfo.xml)
for path in "$bin/vostrandimeko" "$module/vostrandimeko-desktop.so" "$data/characters.map" \
  "$data/Test Files/Tea 2007.docx" "${folder[mandir]}/man1/vostrandimeko.1.gz" \
  "$share/bash-completion/completions/vostrandimeko" "$share/applications/vostrandimeko.desktop" \
  "$share/mime/packages/vostrandimeko.xml" "$share/metainfo/${metainfo#./}" \
  "${folder[icons]}/hicolor/scalable/apps/vostrandimeko.svg" "${folder[icons]}/hicolor/48x48/apps/vostrandimeko.png" \
  "$docs/vostrandimeko/copyright" "$docs/vostrandimeko/README.md.gz" \
  "$docs/vostrandimeko/user-guide/User Guide.html" "$docs/vostrandimeko-desktop/copyright"; do
  [ -e "$stage/usr/$path" ] || fail "the staging install lacks /usr/$path"
done
stray=$(find "$stage/usr/$bin" -mindepth 1 ! -name vostrandimeko)
[ -z "$stray" ] || fail "only the program belongs in $bin/, not: $stray"
echo "$me: the staging install holds $(find "$stage" -type f | wc -l) files under /usr" >&2

# The program as the given root installed it, started from a folder of its own with a private home: it
# finds its data, converts the sample, and prints what it says on standard error into errors.
convert_sample() {
  local usr=$1 sample=$2
  mkdir -p "$sample/home"
  cp "$usr/$data/Test Files/Tea 2007.docx" "$sample/tea.docx"
  (cd "$sample" && env -i HOME="$sample/home" PATH=/usr/bin:/bin "$usr/$bin/vostrandimeko" tea.docx >/dev/null) \
    || fail "the program in $usr did not convert tea.docx"
  [ -s "$sample/tea.rtf" ] || fail "the program in $usr wrote no tea.rtf"
  head -c 5 "$sample/tea.rtf" | grep -q '{\\rtf' || fail "the tea.rtf of $usr is no RTF"
}
convert_sample "$stage/usr" "$work/elsewhere"
echo "$me: the installed program converted a sample from another working folder" >&2

desktop-file-validate "$stage/usr/$share/applications/vostrandimeko.desktop" \
  || fail "the desktop entry does not validate"
appstreamcli validate --no-net --pedantic "$stage/usr/$share/metainfo/${metainfo#./}" >"$work/appstream" 2>&1 \
  || { cat "$work/appstream" >&2; fail "the AppStream metadata does not validate"; }
echo "$me: the desktop entry and the AppStream metadata validate" >&2

# The packages, from the same build.
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null 2>&1) || fail "cpack could not make the packages"
program_package=$(ls "$work"/package/vostrandimeko_*.deb)
desktop_package=$(ls "$work"/package/vostrandimeko-desktop_*.deb)
version=$(dpkg-deb -f "$program_package" Version)
# Each package holds its own part, and none of the other's.
check_contents() {
  local package=$1 holds=$2 lacks=$3
  dpkg-deb -c "$package" | sed 's/^.* \.\//\//; s/ -> .*//' > "$work/contents"
  while IFS= read -r path; do
    grep -qxF "$path" "$work/contents" || fail "$(basename "$package") lacks $path"
  done <<<"$holds"
  while IFS= read -r pattern; do
    if grep -q "$pattern" "$work/contents"; then fail "$(basename "$package") holds $(grep "$pattern" "$work/contents" | head -1)"; fi
  done <<<"$lacks"
}
check_contents "$program_package" "/usr/$bin/vostrandimeko
/usr/$data/characters.map
/usr/${folder[mandir]}/man1/vostrandimeko.1.gz
/usr/$share/bash-completion/completions/vostrandimeko
/usr/$docs/vostrandimeko/README.md.gz
/usr/$docs/vostrandimeko/user-guide
/usr/$docs/vostrandimeko/copyright" "^/usr/$module/
^/usr/$share/applications/
^/usr/${folder[icons]}/
^/usr/$share/mime/
^/usr/$share/metainfo/"
check_contents "$desktop_package" "/usr/$module/vostrandimeko-desktop.so
/usr/$share/applications/vostrandimeko.desktop
/usr/$share/mime/packages/vostrandimeko.xml
/usr/$share/metainfo/${metainfo#./}
/usr/${folder[icons]}/hicolor/scalable/apps/vostrandimeko.svg
/usr/$docs/vostrandimeko-desktop/copyright" "^/usr/$bin/
^/usr/$data/
^/usr/${folder[mandir]}/"

program_depends=$(dpkg-deb -f "$program_package" Depends)
desktop_depends=$(dpkg-deb -f "$desktop_package" Depends)
[[ $program_depends == *libc6* ]] || fail "the program's dependencies were not computed from its files: '$program_depends'"
toolkit='gtk|wx|libx11|libxcb|wayland|gdk|cairo|pango|atk|libglib|fontconfig|cups|dbus'
if grep -qiE "$toolkit" <<<"$program_depends"; then
  fail "the command line's package depends on a windowing system: '$program_depends'"
fi
[[ $desktop_depends == "vostrandimeko (= $version)"* ]] || fail "the desktop package does not depend on the program of its version: '$desktop_depends'"
grep -qE 'gtk' <<<"$desktop_depends" || fail "the desktop package's dependencies lack the toolkit: '$desktop_depends'"
for package in "$program_package" "$desktop_package"; do
  scripts=$(dpkg-deb -I "$package" | grep -oE '\b(preinst|postinst|prerm|postrm)\b' || true)
  [ -z "$scripts" ] || fail "$(basename "$package") has maintainer scripts: $scripts"
done
echo "$me: $(basename "$program_package") depends on: $program_depends" >&2
echo "$me: $(basename "$desktop_package") depends on: $desktop_depends" >&2
lintian --fail-on error,warning --tag-display-limit 0 "$program_package" "$desktop_package" 2>/dev/null \
  || fail "lintian found errors or warnings in the packages"
echo "$me: lintian found no error and no warning in the packages" >&2

# dpkg into a root of its own, with a database of its own. The dependencies on the machine's libraries
# cannot be met inside it (they are not in its database), so only those are forced; the desktop package's
# dependency on the program is met there.
target="$work/root"
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates"
touch "$target/var/lib/dpkg/status"
private_dpkg() {
  dpkg --root="$target" --force-not-root --force-depends --log=/dev/null "$@"
}
private_dpkg -i "$program_package" >/dev/null 2>&1 || fail "dpkg could not install $(basename "$program_package") alone"
[ ! -e "$target/usr/$module" ] || fail "the command-line package installed the desktop module"
convert_sample "$target/usr" "$work/server"
# A start that would show windows, on a display, with the command line alone.
set +e
(cd "$work/server" && env -i HOME="$work/server/home" PATH=/usr/bin:/bin DISPLAY=:77 "$target/usr/$bin/vostrandimeko" \
  >/dev/null 2>"$work/server/errors")
status=$?
set -e
[ $status -eq 2 ] || fail "a start without files nor windows ended with $status, not 2 (the usage)"
[ "$(grep -c 'The windows come with the package vostrandimeko-desktop' "$work/server/errors")" -eq 1 ] \
  || { cat "$work/server/errors" >&2; fail "a start without the desktop package did not say once where the windows come from"; }
echo "$me: the command line installed alone converts, and says where the windows come from" >&2

private_dpkg -i "$desktop_package" >/dev/null 2>&1 || fail "dpkg could not install $(basename "$desktop_package") beside it"
for package in vostrandimeko vostrandimeko-desktop; do
  dpkg --root="$target" -s "$package" 2>/dev/null | grep -qx 'Status: install ok installed' || fail "$package is not installed"
done
[ -f "$target/usr/$module/vostrandimeko-desktop.so" ] || fail "the pair installed no desktop module"
# The module loads into the installed program, every symbol bound, and finds no display to open.
(cd "$work/server" && env -i HOME="$work/server/home" PATH=/usr/bin:/bin VOSTRANDIMEKO_WINDOWS=desktop \
  "$target/usr/$bin/vostrandimeko" tea.docx >/dev/null 2>"$work/server/errors") || fail "the pair did not convert"
grep -q 'The desktop windows cannot start (the display cannot be opened)' "$work/server/errors" \
  || { cat "$work/server/errors" >&2; fail "the installed program did not load its desktop module"; }
private_dpkg -P vostrandimeko-desktop vostrandimeko >/dev/null 2>&1 || fail "dpkg could not purge the packages"
left=$(find "$target" -mindepth 1 ! -path "$target/var" ! -path "$target/var/lib" ! -path "$target/var/lib/dpkg*")
[ -z "$left" ] || fail "purging the packages left: $left"
echo "$me: both packages installed together, and purged leave nothing" >&2

# The same build configured with other folders, as `cmake -DCMAKE_INSTALL_DATADIR=data
# -DCMAKE_INSTALL_LIBDIR=lib64` configures it, installed under another prefix: the parts lie in those
# folders, and the program finds its data and its module there. Configuring the build folder again takes
# seconds and builds one file and the program again (a build folder of its own would compile everything);
# it is configured back however the check ends.
cache_value() {
  sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
configure_folders() {
  cmake "$build" -DCMAKE_INSTALL_DATADIR="$1" -DCMAKE_INSTALL_LIBDIR="$2" >/dev/null &&
    cmake --build "$build" --target vostrandimeko vostrandimeko-desktop vdk_compressed_documents >/dev/null
}
kept_datadir=$(cache_value CMAKE_INSTALL_DATADIR)
kept_libdir=$(cache_value CMAKE_INSTALL_LIBDIR)
configure_back() {
  configure_folders "$kept_datadir" "$kept_libdir" || echo "$me: ${build#"$root/"}/ could not be configured back" >&2
}
trap 'configure_back; rm -rf "$work"' EXIT
configure_folders data lib64 || fail "the build could not be configured with other install folders"
read_folders
[ "$data" = data/vostrandimeko ] && [ "$module" = lib64/vostrandimeko ] \
  || fail "the build configured with other folders installs its data in '$data' and its module in '$module'"
moved="$work/moved"
DESTDIR="$moved" cmake --install "$build" --prefix /opt/vostrandimeko >/dev/null
usr="$moved/opt/vostrandimeko"
for path in "$data/characters.map" "$module/vostrandimeko-desktop.so" "${folder[icons]}/hicolor/scalable/apps/vostrandimeko.svg" \
  "$docs/vostrandimeko/user-guide/User Guide.html"; do
  [ -e "$usr/$path" ] || fail "the install with other folders lacks $path"
done
[ ! -e "$usr/share/vostrandimeko" ] && [ ! -e "$usr/lib/vostrandimeko" ] \
  || fail "the install with other folders still uses share/vostrandimeko/ or lib/vostrandimeko/"
convert_sample "$usr" "$work/moved-sample"
(cd "$work/moved-sample" && env -i HOME="$work/moved-sample/home" PATH=/usr/bin:/bin VOSTRANDIMEKO_WINDOWS=desktop \
  "$usr/$bin/vostrandimeko" tea.docx >/dev/null 2>"$work/moved-sample/errors") || fail "the program installed with other folders did not convert"
grep -q 'The desktop windows cannot start (the display cannot be opened)' "$work/moved-sample/errors" \
  || { cat "$work/moved-sample/errors" >&2; fail "the program installed with other folders did not load its desktop module"; }
echo "$me: a build configured with other folders ($data/, $module/) installs a program that finds its parts and converts" >&2
