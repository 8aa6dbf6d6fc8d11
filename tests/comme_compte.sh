#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
# Runs test functions (the arguments after the program) as an account made for the run and
# removed after. The cases about rights skip as root, who may write anything: run as root,
# this runs them where they can fail. Not root, the test program runs them itself: skipped.
# Every case named must run; one that skips here fails.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/manque.sh"
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
programme="$1"
shift

[ "$(id -u)" = 0 ] || { echo "SKIP: not root: the test itself runs these cases"; exit 77; }
for outil in useradd userdel groupdel setpriv; do
  command -v "$outil" >/dev/null || manque "$outil is missing"
done

compte="ztr$$"
ouverts=()
dossier="$(mktemp -d)"
fin() {
  for d in "${ouverts[@]}"; do setfacl -x "u:$compte" "$d" 2>/dev/null || true; done
  userdel "$compte" >/dev/null 2>&1 || true
  groupdel "$compte" >/dev/null 2>&1 || true
  rm -rf "$dossier"
}
trap fin EXIT
useradd -M -U -s /usr/sbin/nologin "$compte" || manque "cannot make an account"
comme() {
  setpriv --reuid="$(id -u "$compte")" --regid="$(id -g "$compte")" --clear-groups -- "$@"
}
# The program and the sources it reads its data from must be open to the account. A clone
# below a closed folder (root's home) gets a passage for this account alone, taken back at the
# end: an access entry on each closed folder above the trees, never a change of their modes.
ouverts=()
ouvrir_passage() {
  local d="$1"
  while [ "$d" != / ]; do
    if ! comme test -x "$d"; then
      command -v setfacl >/dev/null || manque "setfacl is missing (package acl)"
      setfacl -m "u:$compte:x" "$d" || manque "cannot open a passage through $d"
      ouverts+=("$d")
    fi
    d="$(dirname "$d")"
  done
}
ouvrir_passage "$(dirname "$programme")"
ouvrir_passage "$racine/tests"
comme test -x "$programme" -a -r "$racine/tests/data" -a -x "$racine/tests/data" \
  || manque "the account cannot read $programme or $racine: the build and source trees must be readable by every account"

chmod 755 "$dossier"
install -d -m 700 -o "$compte" -g "$compte" "$dossier/maison" "$dossier/tmp" "$dossier/run"
set +e
HOME="$dossier/maison" TMPDIR="$dossier/tmp" XDG_RUNTIME_DIR="$dossier/run" \
  XDG_CACHE_HOME="$dossier/maison/.cache" XDG_CONFIG_HOME="$dossier/maison/.config" \
  comme "$programme" "$@" 2>&1 | tee "$dossier/sortie"
resultat="${PIPESTATUS[0]}"
set -e
[ "$resultat" = 0 ] || exit "$resultat"
if grep -q '^SKIP' "$dossier/sortie"; then
  echo "FAIL: a case skipped under an account of its own" >&2
  exit 1
fi
