#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
# Two accounts of one group share a class folder, under umask 022: the teacher's account starts
# first, the pupils' account types a name, appends a result and the print log, the teacher's
# account deletes that result line. Every write must succeed, every file and folder must be the
# group's, and an account outside the group must read nothing. Making accounts needs root:
# skipped (77) otherwise; a tool missing or an account that cannot be made fails under CI.
# The accounts and their group are removed at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../manque.sh"
source "$(dirname "${BASH_SOURCE[0]}")/installation_comptes.sh"
aide="$1"
sources="$2"

[ "$(id -u)" = 0 ] || { echo "SKIP: making accounts needs root"; exit 77; }
for outil in useradd userdel groupadd groupdel install setpriv; do
  command -v "$outil" >/dev/null || manque "$outil is missing"
done

n=$$
groupe="ztc$n"
enseignant="zte$n"
eleves="ztp$n"
autre="zto$n"
tmp="$(mktemp -d)"
fin() {
  for compte in "$enseignant" "$eleves" "$autre"; do userdel "$compte" >/dev/null 2>&1 || true; done
  groupdel "$groupe" >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap fin EXIT
echec() { echo "FAIL: $*" >&2; exit 1; }

groupadd "$groupe" || manque "cannot make a group"
for compte in "$enseignant" "$eleves"; do
  useradd -M -s /bin/sh -G "$groupe" "$compte" || manque "cannot make accounts"
done
useradd -M -s /bin/sh "$autre" || manque "cannot make accounts"
# As the account, with its groups, and a home of its own that does not exist (as made above).
en_tant_que() {
  local compte="$1"; shift
  HOME="/nonexistent/$compte" setpriv --reuid="$(id -u "$compte")" --regid="$(id -g "$compte")" --init-groups \
    -- "$@"
}

installer_pour_comptes

comme() {
  local compte="$1"; shift
  en_tant_que "$compte" sh -c 'umask 022; cd /; exec "$@"' sh "$tmp/aide" "$classe" "$tmp/donnees" "$@"
}
ligne="13-12-26|La table de 7                                |  12|  12|   0|   0|  33|"
comme "$enseignant" nom 0 Anne || echec "the teacher's first start"
comme "$eleves" nom 5 Noah || echec "the pupils' account typing a name"
comme "$eleves" resultat ZUM_0005.DAT "$ligne" || echec "the pupils' account appending its result"
comme "$enseignant" effacer ZUM_0005.DAT "$ligne" || echec "the teacher deleting the pupil's line"

ls -lR "$classe" | grep -v '\.ZUM$'
grep -q Noah "$classe/_groupes/GROUPE00.DAT" || echec "the name is not in the group file"
[ -f "$classe/_bilan/ZUM_0005.DAT" ] && [ ! -s "$classe/_bilan/ZUM_0005.DAT" ] || echec "the line was not deleted"
grep -q "La table de 7" "$classe/_bilan/BILAN.RTF" || echec "the print log lacks the result"
[ ! -e "$tmp/srv/_groupes" ] || echec "the classes were made beside the class folder"
autres="$(find "$classe" \( -type f ! -perm 660 \) -o \( -type d ! -perm 2770 \) -o ! -group "$groupe")"
[ -z "$autres" ] || echec "not the class's rights: $autres"
if en_tant_que "$autre" cat "$classe/_groupes/GROUPE00.DAT" >/dev/null 2>&1 \
  || en_tant_que "$autre" ls "$classe" >/dev/null 2>&1; then
  echec "an account outside the group reads the class's files"
fi
# That account is refused the folder, with the cause, and makes no class of its own.
if comme "$autre" nom 1 Intrus 2>"$tmp/refus.txt"; then echec "an account outside the group used the folder"; fi
grep -q "$classe" "$tmp/refus.txt" || echec "the refusal does not name the folder"
echo "PASS"
