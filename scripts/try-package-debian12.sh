#!/usr/bin/env bash
# Tries the package as a new user's machine would take it: a clean Debian 12
# root made by debootstrap, `apt install ./tomekeep_*.deb` in a chroot, the
# installed tomekeep started (--version, a command, the window offscreen),
# then `apt purge` must leave none of the package's files behind. Needs root
# and the Debian mirrors; takes several minutes, so it is run by hand rather
# than in CI (scripts/check-package.sh is the quick check).
#
#   sudo scripts/try-package-debian12.sh [build/tomekeep_1.5.0_amd64.deb]
#
# MIRROR chooses the mirror (default http://deb.debian.org/debian); KEEP_ROOT=1
# keeps the root for a look afterwards.
set -euo pipefail

source_dir="$(cd "$(dirname "$0")/.." && pwd)"
mirror="${MIRROR:-http://deb.debian.org/debian}"
[ "$(id -u)" -eq 0 ] || { echo "try-package-debian12: needs root (debootstrap, chroot)" >&2; exit 1; }

deb="${1:-}"
if [ -z "$deb" ]; then
    make -C "$source_dir" package
    deb="$(ls "$source_dir"/build/tomekeep_*.deb)"
fi
bash "$source_dir/scripts/install-deps.sh" debian12

root="$(mktemp -d /var/tmp/tomekeep-debian12.XXXXXX)"
# The new root is every user's /, not root's private folder.
chmod 755 "$root"
cleanup() {
    for mount in dev/pts dev proc sys; do
        mountpoint -q "$root/$mount" && umount -l "$root/$mount"
    done
    if [ "${KEEP_ROOT:-0}" = 1 ]; then echo "The root stays in $root"; else rm -rf "$root"; fi
}
trap cleanup EXIT

echo "== debootstrap bookworm into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 \
    || { tail -20 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

echo "== apt install ./$(basename "$deb")"
in_root apt-get update -q
files_before="$(cd "$root" && find usr etc -xdev | sort)"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "./tmp/$(basename "$deb")"

echo "== the installed tomekeep"
in_root tomekeep --version
in_root useradd --create-home reader
status=0
in_root su reader -c 'QT_QPA_PLATFORM=offscreen timeout 15 tomekeep' || status=$?
[ "$status" -eq 124 ] || { echo "try-package-debian12: the window ended by itself (status $status)" >&2; exit 1; }
books="$(in_root su reader -c 'tomekeep list' | wc -l)"
[ "$books" -gt 0 ] || { echo "try-package-debian12: the first start left no library" >&2; exit 1; }
echo "The window started and put the starting library of $books books in place."

echo "== apt purge tomekeep"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q --autoremove tomekeep
files_after="$(cd "$root" && find usr etc -xdev | sort)"
left="$(comm -13 <(echo "$files_before") <(echo "$files_after") | grep -i tomekeep || true)"
[ -z "$left" ] || { echo "try-package-debian12: left behind after purge:" >&2; echo "$left" >&2; exit 1; }
echo "== Debian 12 installs, runs and removes the package cleanly"
