#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
# Makes the Debian package from the build folder given, unpacks it with dpkg -x into a temporary
# root, checks what it installs and starts the unpacked program headless in a fresh home.
# The project's set-up installs every tool used here: in CI (CI=true) a missing one is a
# failure; elsewhere the test is skipped, or the check left out, with the reason.
set -euo pipefail
construction="$1"

echec() { echo "FAIL: $*" >&2; exit 1; }
en_ci() { [ "${CI:-}" = true ]; }
sauter() {
  en_ci && echec "$* (CI installs it: scripts/zumi.sh)"
  echo "SKIP: $*"
  exit 77
}
# A validator that is missing: the check is left out, except in CI.
sans_outil() {
  en_ci && echec "$1 is missing (package $2): $3 not checked"
  echo "$1 is missing (package $2): $3 not checked"
}

for outil in cpack dpkg-deb dpkg-shlibdeps file unshare; do
  command -v "$outil" >/dev/null || sauter "$outil is missing (packages dpkg-dev, file, util-linux)"
done

# The program must not see this computer's own settings (/etc/zumi/zumi.ini may name a class
# folder): it runs in a mount namespace of its own where that folder is empty. As root a plain
# namespace does; another account needs a user namespace too.
cacher_reglages=(unshare -m --propagation private)
[ "$(id -u)" -eq 0 ] || cacher_reglages=(unshare -r -m --propagation private)
sans_reglages() {
  if [ ! -d /etc/zumi ]; then
    "$@"
    return
  fi
  "${cacher_reglages[@]}" bash -c 'mount -t tmpfs -o mode=755 zumi /etc/zumi && exec "$@"' bash "$@"
}
if [ -d /etc/zumi ] && ! sans_reglages test ! -e /etc/zumi/zumi.ini; then
  sauter "no private mount namespace here (unshare), and /etc/zumi would be read"
fi

tmp="$(mktemp -d)"
pid=""
fin() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap fin EXIT

if ! cpack -G DEB --config "$construction/CPackConfig.cmake" -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log"
  echec "cpack could not make the package"
fi
paquets=("$tmp"/cpack/zumi_*.deb)
[ ${#paquets[@]} -eq 1 ] && [ -f "${paquets[0]}" ] || echec "no zumi_*.deb made"
deb="${paquets[0]}"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Dependencies read from the binaries, not written by hand.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libqt6widgets6 libqt6multimedia6 libzip4 libc6; do
  grep -q "$lib" <<<"$depends" || echec "Depends lacks $lib"
done

racine="$tmp/racine"
dpkg-deb -x "$deb" "$racine"
for f in usr/lib/zumi/zumi usr/lib/zumi/modules/libzumi_son.so usr/share/zumi/ressourc/ZUMI.TXT \
         usr/share/zumi/guide/index.html usr/share/zumi/guide/classes.html usr/share/zumi/guide/images/reglages.png \
         usr/share/man/man1/zumi.1.gz usr/share/doc/zumi/changelog.gz usr/share/doc/zumi/copyright \
         usr/share/zumi/ressourc/VOQ.TXT usr/share/zumi/ressourc/zumi.ini usr/share/zumi/ressourc/LOGOQRT.BMP \
         usr/share/zumi/ZUM/ANIMAUX.ZUM usr/share/applications/io.github.atelier_zumi.zumi.desktop \
         usr/share/metainfo/io.github.atelier_zumi.zumi.metainfo.xml usr/share/mime/packages/io.github.atelier_zumi.zumi.xml \
         usr/share/icons/hicolor/48x48/apps/io.github.atelier_zumi.zumi.png \
         usr/share/icons/hicolor/128x128/apps/io.github.atelier_zumi.zumi.png \
         usr/share/icons/hicolor/256x256/apps/io.github.atelier_zumi.zumi.png \
         usr/share/icons/hicolor/scalable/apps/io.github.atelier_zumi.zumi.svg etc/zumi/zumi.ini; do
  [ -f "$racine/$f" ] || echec "$f is not in the package"
done
[ "$(readlink "$racine/usr/bin/zumi")" = "../lib/zumi/zumi" ] || echec "usr/bin/zumi is not a link to the program"
cmp -s "$racine/usr/share/zumi/ressourc/ZUMI.TXT" "$(dirname "$0")/../../ressourc/ZUMI.TXT" \
  || echec "the installed captions differ from the shipped ones"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/zumi/zumi.ini \
  || echec "/etc/zumi/zumi.ini is not a conffile"
# The example names no folder: an installed computer starts in ~/ZUMI until one is set.
! grep -E -q '^[[:space:]]*classe[[:space:]]*=' "$racine/etc/zumi/zumi.ini" || echec "the example names a class folder"
if dpkg-deb -c "$deb" | grep -E -q '(_bilan|_groupes|/\.[^/]+$)'; then
  echec "the package carries class files or hidden files"
fi

# What a distribution's maintainer reads first: the description within 80 columns, no address
# that the project does not own, no ldconfig call for a module that nothing links.
if dpkg-deb -f "$deb" Description | awk 'length > 80 { found = 1 } END { exit !found }'; then
  echec "a line of the description is longer than 80 columns"
fi
mkdir -p "$tmp/controle"
dpkg-deb -e "$deb" "$tmp/controle"
if grep -rq ldconfig "$tmp/controle"; then
  echec "the package calls ldconfig"
fi
if dpkg-deb -f "$deb" | grep -q -e 'example\.' -e '^Homepage:.*\.invalid'; then
  echec "the control fields name a placeholder address"
fi
if grep -rIl -e 'example\.\(org\|com\|net\)' "$racine/usr/share/applications" "$racine/usr/share/metainfo" \
     "$racine/usr/share/mime" "$racine/usr/share/zumi/ressourc" "$racine/usr/share/zumi/guide"; then
  echec "shipped metadata names a placeholder address"
fi
# The guide names no address outside itself.
if grep -rIE -e '(href|src)="[a-z]+:' -e '(href|src)="//' "$racine/usr/share/zumi/guide"; then
  echec "the guide links outside itself"
fi

# lintian: no error and no warning; among its notes and pedantic remarks, nothing about the
# hardening of the binaries or what their strip left, and the caption files are not taken for
# documentation.
if command -v lintian >/dev/null; then
  lintian -I --pedantic --tag-display-limit 0 "$deb" >"$tmp/lintian.txt" 2>&1 || true
  cat "$tmp/lintian.txt"
  grep -E -q '^[EW]: ' "$tmp/lintian.txt" && echec "lintian has errors or warnings"
  grep -E -q '^[IP]: zumi: (hardening-|binary-has-unneeded-section)' "$tmp/lintian.txt" \
    && echec "lintian finds a binary built or stripped without the distribution's hardening"
  grep -E -q '^I: zumi: package-contains-documentation-outside-usr-share-doc' "$tmp/lintian.txt" \
    && echec "lintian takes shipped data for documentation"
  echo "lintian: no error, no warning, hardened binaries"
else
  sans_outil lintian lintian "the package"
fi

# The validators.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$racine/usr/share/applications/io.github.atelier_zumi.zumi.desktop" || echec "desktop entry"
  echo "desktop entry: valid"
else
  sans_outil desktop-file-validate desktop-file-utils "the desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$racine/usr/share/metainfo/io.github.atelier_zumi.zumi.metainfo.xml" || echec "metainfo"
  echo "metainfo: valid"
else
  sans_outil appstreamcli appstream "the metainfo"
fi
if command -v xmllint >/dev/null; then
  xmllint --noout "$racine/usr/share/mime/packages/io.github.atelier_zumi.zumi.xml" \
    "$racine/usr/share/icons/hicolor/scalable/apps/io.github.atelier_zumi.zumi.svg" || echec "MIME type file or icon"
else
  sans_outil xmllint libxml2-utils "the MIME type file and the icon"
fi

# First start in a fresh home: the class folder is made and filled, the first class is created
# with its default pupils, whose names come from the captions. The program then asks whether to
# open the new class's settings, a question nobody answers here: it is stopped once the files
# are there.
maison="$tmp/maison"
mkdir -p "$maison"
sans_reglages env -i HOME="$maison" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "$racine/usr/bin/zumi" \
  >"$tmp/premier.log" 2>&1 &
pid=$!
groupe="$maison/ZUMI/_groupes/GROUPE00.DAT"
for _ in $(seq 1 600); do
  [ -s "$groupe" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$tmp/premier.log"; echec "the program ended at its first start"; }
  sleep 0.1
done
[ -s "$groupe" ] || { cat "$tmp/premier.log"; echec "no first class after 60 s"; }
sleep 0.5
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=""
for f in ZUMI/ressourc/ZUMI.TXT ZUMI/ressourc/zumi.ini ZUMI/ZUM/ANIMAUX.ZUM ZUMI/.zumi_copies; do
  [ -f "$maison/$f" ] || echec "$f is missing from the new class folder"
done
[ -d "$maison/ZUMI/_bilan" ] || echec "no results folder in the class folder"
[ ! -e "$maison/_groupes" ] || echec "the classes were made beside the class folder"
# An account's own class folder is closed to the computer's other accounts, whatever the umask.
ouverts="$(find "$maison/ZUMI" -perm /077 -printf '%m %p\n')"
[ -z "$ouverts" ] || echec "open to other accounts: $ouverts"
# "Léa", the first default pupil, in Windows-1252.
LC_ALL=C grep -q $'L\xe9a' "$groupe" || echec "the first class has no pupil named by the captions"
[ -z "$(ls -A "$racine/usr/lib/zumi" | grep -v -e '^zumi$' -e '^modules$')" ] \
  || echec "the program wrote into its own folder"

# Second start: the main window is painted; the start-up benchmark's switch ends the program there.
sans_reglages timeout 60 env -i HOME="$maison" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
  ZUMI_BANC_QUITTER_APRES_AFFICHAGE=1 "$racine/usr/bin/zumi" >"$tmp/second.log" 2>&1 \
  || { cat "$tmp/second.log"; echec "the second start did not reach its main window"; }

# A school share named by ZUMI_DOSSIER: the class folder there, the classes inside it.
partage="$tmp/partage/cm1"
sans_reglages timeout 60 env -i HOME="$maison" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen ZUMI_DOSSIER="$partage" \
  ZUMI_BANC_QUITTER_APRES_AFFICHAGE=1 "$racine/usr/bin/zumi" >"$tmp/partage.log" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  [ -s "$partage/_groupes/GROUPE00.DAT" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -f "$partage/ressourc/ZUMI.TXT" ] && [ -s "$partage/_groupes/GROUPE00.DAT" ] \
  || { cat "$tmp/partage.log"; echec "ZUMI_DOSSIER was not used"; }
echo "PASS"
