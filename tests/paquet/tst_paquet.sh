#!/usr/bin/env bash
# Makes the Debian package from the build folder given, unpacks it with dpkg -x into a temporary
# root, checks what it installs and starts the unpacked program headless in a fresh home.
set -euo pipefail
construction="$1"

for outil in cpack dpkg-deb dpkg-shlibdeps file; do
  command -v "$outil" >/dev/null || { echo "SKIP: $outil is missing (packages dpkg-dev, file)"; exit 77; }
done

tmp="$(mktemp -d)"
pid=""
fin() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap fin EXIT
echec() { echo "FAIL: $*" >&2; exit 1; }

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
for f in usr/lib/zumi/zumi usr/lib/zumi/libzumi_son.so usr/share/zumi/ressourc/ZUMI.TXT \
         usr/share/zumi/ressourc/VOQ.TXT usr/share/zumi/ressourc/zumi.ini usr/share/zumi/ressourc/LOGOQRT.BMP \
         usr/share/zumi/ZUM/ANIMAUX.ZUM usr/share/applications/org.example.zumi.desktop \
         usr/share/metainfo/org.example.zumi.metainfo.xml usr/share/mime/packages/org.example.zumi.xml \
         usr/share/icons/hicolor/48x48/apps/org.example.zumi.png \
         usr/share/icons/hicolor/128x128/apps/org.example.zumi.png \
         usr/share/icons/hicolor/256x256/apps/org.example.zumi.png \
         usr/share/icons/hicolor/scalable/apps/org.example.zumi.svg; do
  [ -f "$racine/$f" ] || echec "$f is not in the package"
done
[ "$(readlink "$racine/usr/bin/zumi")" = "../lib/zumi/zumi" ] || echec "usr/bin/zumi is not a link to the program"
cmp -s "$racine/usr/share/zumi/ressourc/ZUMI.TXT" "$(dirname "$0")/../../ressourc/ZUMI.TXT" \
  || echec "the installed captions differ from the shipped ones"
if dpkg-deb -c "$deb" | grep -E -q '(_bilan|_groupes|/\.[^/]+$)'; then
  echec "the package carries class files or hidden files"
fi

# The validators, where installed.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$racine/usr/share/applications/org.example.zumi.desktop" || echec "desktop entry"
  echo "desktop entry: valid"
else
  echo "desktop-file-validate is missing: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$racine/usr/share/metainfo/org.example.zumi.metainfo.xml" || echec "metainfo"
  echo "metainfo: valid"
else
  echo "appstreamcli is missing: metainfo not validated"
fi
if command -v xmllint >/dev/null; then
  xmllint --noout "$racine/usr/share/mime/packages/org.example.zumi.xml" \
    "$racine/usr/share/icons/hicolor/scalable/apps/org.example.zumi.svg" || echec "MIME type file or icon"
fi

# First start in a fresh home: the class folder is made and filled, the first class is created
# with its default pupils, whose names come from the captions. The program then asks whether to
# open the new class's settings, a question nobody answers here: it is stopped once the files
# are there.
maison="$tmp/maison"
mkdir -p "$maison"
env -i HOME="$maison" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "$racine/usr/bin/zumi" >"$tmp/premier.log" 2>&1 &
pid=$!
groupe="$maison/_groupes/GROUPE00.DAT"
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
# "Léa", the first default pupil, in Windows-1252.
LC_ALL=C grep -q $'L\xe9a' "$groupe" || echec "the first class has no pupil named by the captions"
[ -z "$(ls -A "$racine/usr/lib/zumi" | grep -v -e '^zumi$' -e '^libzumi_son.so$')" ] \
  || echec "the program wrote into its own folder"

# Second start: the main window is painted; the start-up benchmark's switch ends the program there.
timeout 60 env -i HOME="$maison" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
  ZUMI_BANC_QUITTER_APRES_AFFICHAGE=1 "$racine/usr/bin/zumi" >"$tmp/second.log" 2>&1 \
  || { cat "$tmp/second.log"; echec "the second start did not reach its main window"; }

# A school share named by ZUMI_DOSSIER: the class folder there, the classes beside it.
partage="$tmp/partage/cm1"
timeout 60 env -i HOME="$maison" PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen ZUMI_DOSSIER="$partage" \
  ZUMI_BANC_QUITTER_APRES_AFFICHAGE=1 "$racine/usr/bin/zumi" >"$tmp/partage.log" 2>&1 &
pid=$!
for _ in $(seq 1 600); do
  [ -s "$tmp/partage/_groupes/GROUPE00.DAT" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -f "$partage/ressourc/ZUMI.TXT" ] && [ -s "$tmp/partage/_groupes/GROUPE00.DAT" ] \
  || { cat "$tmp/partage.log"; echec "ZUMI_DOSSIER was not used"; }
echo "PASS"
