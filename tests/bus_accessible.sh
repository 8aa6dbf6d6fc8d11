#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
# Runs a test program (and its arguments: the test functions) on a virtual display of its own,
# with a D-Bus session and the AT-SPI bus: the one place where Qt sends accessibility events.
# A tool missing or a display that does not start fails under CI and is skipped (77) elsewhere.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/manque.sh"
for outil in Xvfb dbus-run-session; do
  command -v "$outil" >/dev/null 2>&1 || manque "$outil is missing"
done
# The bus's launcher, where the session bus would start it from: its D-Bus service file.
lanceur=""
IFS=: read -ra donnees <<<"${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
for d in "${donnees[@]}"; do
  service="$d/dbus-1/services/org.a11y.Bus.service"
  if [ -f "$service" ]; then
    lanceur="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$service" | head -n 1)"
    [ -n "$lanceur" ] && break
  fi
done
[ -n "$lanceur" ] && [ -x "$lanceur" ] || manque "the AT-SPI bus launcher is missing (no org.a11y.Bus service)"
dossier="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dossier/ecran" 2>"$dossier/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dossier"' EXIT
for _ in $(seq 100); do
  grep -qx '[0-9][0-9]*' "$dossier/ecran" 2>/dev/null && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$dossier/ecran" ]; then
  cat "$dossier/xvfb.log"
  manque "Xvfb did not start"
fi
numero="$(head -n 1 "$dossier/ecran")"
# The number comes with the display's socket; wait for both before a client connects.
for _ in $(seq 50); do
  [ -S "/tmp/.X11-unix/X$numero" ] && break
  sleep 0.1
done
export DISPLAY=":$numero"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_RUNTIME_DIR="$dossier"
# Under this bus the tests must see the events: they fail rather than skip.
export ZUMI_BUS_ACCESSIBLE=1
chmod 700 "$dossier"
dbus-run-session -- bash -c '"$0" --launch-immediately & bus=$!; "$@"; r=$?; kill "$bus"; exit "$r"' \
  "$lanceur" "$@"
