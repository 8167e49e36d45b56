#!/usr/bin/env bash
# Checks the Debian package quickly enough for CI (about a minute once the
# program is built): builds it (`make package`), validates the menu entry and
# the AppStream data as installed, runs lintian on the package, unpacks it
# into a temporary root and starts the unpacked program there: --version, a
# command, and the window on the offscreen platform, which must find the
# starting library in the unpacked share/tomekeep/.
#
#   scripts/check-package.sh            uses build/
#   BUILD=other-build scripts/check-package.sh
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD:-build}"
case "$build" in /*) ;; *) build="$source_dir/$build" ;; esac

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

step() { printf '== %s\n' "$*"; }
fail() { printf 'check-package: %s\n' "$*" >&2; exit 1; }

step "make package"
make -C "$source_dir" package BUILD="$build"
debs=("$build"/tomekeep_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one tomekeep_*.deb in $build"
deb="${debs[0]}"

step "desktop-file-validate and appstreamcli validate on the installed tree"
DESTDIR="$work/tree" cmake --install "$build" --prefix /usr >/dev/null
desktop-file-validate "$work"/tree/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$work"/tree/usr/share/metainfo/*.metainfo.xml

step "lintian $(basename "$deb")"
lintian --fail-on error "$deb"

step "the unpacked program"
dpkg -x "$deb" "$work/root"
program="$work/root/usr/bin/tomekeep"
[ -x "$program" ] || fail "the package has no usr/bin/tomekeep"
version="$("$program" --version)"
[ "$version" = "Tomekeep 1.5.0" ] || fail "--version says \"$version\""

# A new library path starts from the starting library, copied from the
# package's share/tomekeep/Resources. The window runs until the timeout ends
# it; one that failed would have ended by itself sooner.
mkdir -p "$work/home"
library="$work/home/library.sqlite"
status=0
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen \
    timeout 10 "$program" --library "$library" >"$work/window.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/window.log" >&2; fail "the window ended by itself (status $status)"; }
books="$(HOME="$work/home" "$program" --library "$library" list | wc -l)"
[ "$books" -gt 0 ] || fail "the window's library holds no books: the starting library was not found"
step "the package installs and starts ($books books in the starting library)"
