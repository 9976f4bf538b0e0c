#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quillnode needs.
# When all of them are already installed it returns at once without calling apt-get.
# With --sanitizers, also what the sanitizer and fuzz builds need (clang, its
# sanitizer runtimes and libFuzzer).
set -euo pipefail

# openbox: the window manager of the desktop tests' own X server (Xvfb).
# fonts-noto-cjk: Chinese and Japanese text drawn as a desktop of those
# languages draws it, with a fallback font whose lines are taller than the
# interface font's; the tests show such text.
# xorg-sgml-doctools: an XSLT stylesheet (xorg-xhtml.xsl) among the soak's
# documents, its names in a namespace's prefix.
PACKAGES=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-svg-dev qt6-charts-dev qt6-webengine-dev libgl-dev libqscintilla2-qt6-dev
  libxml2-dev libcurl4-openssl-dev
  unixodbc-dev libqt6sql6-odbc libsqliteodbc odbc-mdbtools odbc-postgresql postgresql
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox fonts-dejavu-core fonts-noto-cjk jq
  iso-codes xmltooling-schemas shared-mime-info xorg-sgml-doctools
)
SANITIZER_PACKAGES=(clang libclang-rt-dev)
if [ "${1:-}" = "--sanitizers" ]; then
  PACKAGES+=("${SANITIZER_PACKAGES[@]}")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
