#!/usr/bin/env bash
# Installs the Debian packages the build and its tests need, only those that are missing, and generates
# the locale the tests read numbers under (on every run: a machine may have the package and not the
# locale). Quiet when everything is present; fails loudly when an install fails.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config python3
  libxml2-dev zlib1g-dev libminizip-dev nettle-dev libpng-dev libjpeg-dev libgif-dev libtiff-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-19 libclang-rt-19-dev
  lld  # links the test programs several times faster than the default linker (used when present)
  libreoffice-writer-nogui libreoffice-calc-nogui pandoc python3-openpyxl poppler-utils
  python3-docx  # tests/producers/make_documents.py writes documents as python-docx writes them
  libwxgtk3.2-dev libgtk-3-dev xvfb xauth
  xdg-utils
  libxtst-dev libxdamage-dev  # the window tests' keys, clicks and knowing when a window has drawn
  locales
  dpkg-dev lintian desktop-file-utils appstream file  # scripts/check-install.sh: the packages, their checks
  shared-mime-info libglib2.0-bin libfile-mimeinfo-perl  # the MIME definitions read back by the desktop's tools
)
# A locale that writes a decimal comma: the number readers must read the same under it.
comma_locale=de_DE.UTF-8

# Runs the command as root: directly when we are root, through sudo otherwise.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "install-deps: need root or sudo to run: $*" >&2
    exit 1
  fi
}

install_missing_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "install-deps: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq || { echo "install-deps: apt-get update failed" >&2; exit 1; }
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
    || { echo "install-deps: apt-get install failed for: ${missing[*]}" >&2; exit 1; }
}

# Enables the locale in /etc/locale.gen (so that a later locale-gen keeps it) and generates it, when
# `locale -a` (which spells it de_DE.utf8) does not list it.
generate_comma_locale() {
  local name=${comma_locale%%.*}
  local line="${comma_locale//./\\.} UTF-8"
  if locale -a 2>/dev/null | grep -qixE "${name}\.utf-?8"; then return 0; fi
  echo "install-deps: generating the locale $comma_locale" >&2
  if grep -qE "^# *${line}\$" /etc/locale.gen; then
    as_root sed -i -E "s/^# *(${line})\$/\1/" /etc/locale.gen
  elif ! grep -qE "^${line}\$" /etc/locale.gen; then
    echo "$comma_locale UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen >/dev/null || { echo "install-deps: locale-gen failed for $comma_locale" >&2; exit 1; }
}

install_missing_packages
generate_comma_locale
