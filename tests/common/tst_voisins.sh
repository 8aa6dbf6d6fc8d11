#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
# Two accounts of one group share a class folder. The pupils' account plants links, a FIFO and a
# link in place of a folder among the class's files, each leading into the teacher's home; the
# teacher's account then starts, writes a result and the print log, and deletes a pupil's
# results. Nothing in the teacher's home may change (content, mode, group), nothing may be made
# there, no step may hang, and the start must name what it set aside. Making accounts needs
# root: skipped (77) otherwise; a tool missing or an account that cannot be made fails under
# CI. The accounts and their group are removed at the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../manque.sh"
source "$(dirname "${BASH_SOURCE[0]}")/installation_comptes.sh"
aide="$1"
sources="$2"

[ "$(id -u)" = 0 ] || { echo "SKIP: making accounts needs root"; exit 77; }
for outil in useradd userdel groupadd groupdel runuser install timeout mkfifo; do
  command -v "$outil" >/dev/null || manque "$outil is missing"
done

n=$$
groupe="zvc$n"
enseignant="zve$n"
eleves="zvp$n"
tmp="$(mktemp -d)"
fin() {
  for compte in "$enseignant" "$eleves"; do userdel "$compte" >/dev/null 2>&1 || true; done
  groupdel "$groupe" >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap fin EXIT
echec() { echo "FAIL: $*" >&2; exit 1; }

groupadd "$groupe" || manque "cannot make a group"
for compte in "$enseignant" "$eleves"; do
  useradd -M -s /bin/sh -G "$groupe" "$compte" || manque "cannot make accounts"
done

installer_pour_comptes

# The teacher's home, open to reading as many are, with private files in it.
prof="$tmp/prof"
install -d -m 755 -o "$enseignant" "$prof"
comme_prof_shell() { runuser -u "$enseignant" -- sh -c "umask 022; $1"; }
comme_prof_shell "cd '$prof' && printf 'mes notes\n' > notes.txt && chmod 600 notes.txt \
  && printf 'autres notes\n' > notes2.txt && chmod 600 notes2.txt && printf 'alias l=ls\n' > .bashrc \
  && mkdir -m 700 .ssh && printf 'clef\n' > .ssh/id && chmod 600 .ssh/id && mkdir -p .config/autostart"

releve() {
  (cd "$prof" && find . -printf '%p %y %m %g %u %s\n' | sort && find . -type f -exec md5sum {} + | sort)
}

comme() {
  local compte="$1"; shift
  timeout 120 runuser -u "$compte" -- sh -c 'umask 022; cd /; exec "$@"' sh "$tmp/aide" "$classe" "$tmp/donnees" "$@"
}
eleves_shell() { runuser -u "$eleves" -- sh -c "umask 022; cd '$classe' && $1"; }
ligne="13-12-26|La table de 7                                |  12|  12|   0|   0|  33|"

comme "$enseignant" nom 5 Noah >/dev/null || echec "the teacher's first start"
comme "$enseignant" resultat ZUM_0005.DAT "$ligne" >/dev/null || echec "the teacher's first result"
avant="$(releve)"

# First round: links where the program keeps its files, a FIFO in place of a results file.
eleves_shell "rm -f ressourc/choix.wav .zumi_copies && ln -s '$prof/notes.txt' .zumi_copies \
  && rm -f ressourc/erreur.wav && ln -s '$prof/.config/autostart/x.desktop' ressourc/erreur.wav \
  && rm -f _bilan/BILAN.RTF && ln -s '$prof/notes2.txt' _bilan/BILAN.RTF \
  && rm -f _bilan/ZUM_0005.DAT && mkfifo -m 660 _bilan/ZUM_0005.DAT"
sortie="$(comme "$enseignant" demarrer)" || echec "the teacher's start with links planted (status $?)"
for nom in .zumi_copies ressourc/erreur.wav; do
  grep -qF "$classe/$nom" <<<"$sortie" || echec "the start does not name $nom: $sortie"
done
set +e
comme "$enseignant" resultat ZUM_0005.DAT "$ligne" >/dev/null 2>&1; etat=$?
[ "$etat" = 124 ] && echec "the append to a FIFO hung"
comme "$enseignant" resultat ZUM_0006.DAT "$ligne" >/dev/null 2>&1; etat=$?
[ "$etat" = 124 ] && echec "the print log's append hung"
set -e
comme "$enseignant" supprimer 5 >/dev/null || echec "the deletion of the results (status $?)"
[ "$(releve)" = "$avant" ] || { diff <(echo "$avant") <(releve) >&2 || true; echec "the teacher's home changed"; }
[ ! -e "$prof/.config/autostart/x.desktop" ] || echec "a file was made in the teacher's home"
for nom in .zumi_copies ressourc/erreur.wav ressourc/choix.wav; do
  [ -f "$classe/$nom" ] && [ ! -L "$classe/$nom" ] || echec "$nom is not the program's own file again"
done
[ ! -e "$classe/_bilan/ZUM_0005.DAT" ] || echec "the FIFO in place of the results was not deleted"

# Second round: the results folder replaced by a link to the teacher's home.
eleves_shell "mv _bilan _bilan.x && ln -s '$prof' _bilan"
sortie="$(comme "$enseignant" demarrer)" || echec "the teacher's start with _bilan a link (status $?)"
grep -qF "$classe/_bilan" <<<"$sortie" || echec "the start does not name _bilan: $sortie"
comme "$enseignant" resultat ZUM_0005.DAT "$ligne" >/dev/null || echec "a result once _bilan is the program's again"
[ "$(releve)" = "$avant" ] || { diff <(echo "$avant") <(releve) >&2 || true; echec "the teacher's home changed"; }
[ -d "$classe/_bilan" ] && [ ! -L "$classe/_bilan" ] || echec "_bilan is not the program's folder again"
echo "PASS"
