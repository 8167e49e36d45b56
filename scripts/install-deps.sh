#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tomekeep need.
# Quick when everything is already there: apt runs only for what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-pdf-dev libqt6pdfwidgets6 qt6-qpa-plugins
  libsqlite3-dev sqlite3
  libqpdf-dev libxlsxwriter-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils python3-openpyxl fonts-urw-base35 fonts-dejavu-core
)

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
