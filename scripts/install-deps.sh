#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tomekeep need.
# Quick when everything is already there: apt runs only for what is missing.
#
#   scripts/install-deps.sh        what `make run`, `make test` and `make sanitize` need
#   scripts/install-deps.sh fuzz   that and clang with its libFuzzer runtime, for `make fuzz`
#   scripts/install-deps.sh format   clang-format, for `make format` and `make format-check`
#   scripts/install-deps.sh package   that and the tools of `make package` and scripts/check-package.sh
#   scripts/install-deps.sh debian12  that and debootstrap, for scripts/try-package-debian12.sh
#   scripts/install-deps.sh postgres  that and the PostgreSQL server, for scripts/pg-cluster.sh
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-pdf-dev libqt6pdfwidgets6 qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins
  qt6-multimedia-dev libzxing-dev
  libsqlite3-dev sqlite3 libpq-dev
  libqpdf-dev libxlsxwriter-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils python3-openpyxl fonts-urw-base35 fonts-dejavu-core openssl
)
# Qt Charts' CMake files ask for Qt OpenGL's, which qt6-charts-dev does not
# bring itself: hence libqt6opengl6-dev.
# The sanitizers' runtimes come with g++. clang's -fsanitize=fuzzer links
# libFuzzer and the sanitizers from libclang-rt-dev, which clang itself only
# recommends.
case "${1:-}" in
  "") ;;
  fuzz) packages+=(clang libclang-rt-dev) ;;
  format) packages=(clang-format) ;;
  # CPack's Debian generator finds the binaries with file(1) and their
  # libraries' packages with dpkg-shlibdeps (dpkg-dev).
  package) packages+=(dpkg-dev file desktop-file-utils appstream lintian) ;;
  debian12) packages+=(debootstrap) ;;
  postgres) packages+=(postgresql) ;;
  *) echo "usage: $0 [fuzz|format|package|debian12|postgres]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

install_line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  echo "Tomekeep needs these Debian packages: ${missing[*]}" >&2
  echo "Run as root: apt-get update && $install_line" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo $install_line
