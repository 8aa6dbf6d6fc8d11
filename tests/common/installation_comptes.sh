# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
# Sourced by the account tests, with $tmp, $sources, $aide and $groupe set: the program's helper
# and its installed data where every account can read them, and the administrator's class folder
# of the group (2770, as the README says) in $classe.
installer_pour_comptes() {
  chmod 755 "$tmp"
  mkdir -p "$tmp/donnees/ressourc" "$tmp/donnees/ZUM"
  cp "$sources"/ressourc/* "$tmp/donnees/ressourc/"
  cp "$sources"/exercices/* "$tmp/donnees/ZUM/"
  cp "$aide" "$tmp/aide"
  chmod -R a+rX "$tmp/donnees" "$tmp/aide"
  mkdir -m 755 "$tmp/srv"
  classe="$tmp/srv/zumi"
  install -d -m 2770 -g "$groupe" "$classe"
}
