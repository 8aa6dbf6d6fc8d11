#!/usr/bin/env bash
# Runs a test program (and its arguments: the test functions) on a virtual display of its own,
# with a D-Bus session and the AT-SPI bus: the one place where Qt sends accessibility events.
# Exits 77 (skipped) when a tool is missing.
set -u
lanceur=/usr/libexec/at-spi-bus-launcher
for outil in Xvfb dbus-run-session "$lanceur"; do
  if ! command -v "$outil" >/dev/null 2>&1; then
    echo "$outil is missing: skipped"
    exit 77
  fi
done
dossier="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dossier/ecran" 2>"$dossier/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dossier"' EXIT
for _ in $(seq 100); do
  [ -s "$dossier/ecran" ] && break
  sleep 0.1
done
if [ ! -s "$dossier/ecran" ]; then
  echo "Xvfb did not start: skipped"
  cat "$dossier/xvfb.log"
  exit 77
fi
export DISPLAY=":$(head -n 1 "$dossier/ecran")"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 XDG_RUNTIME_DIR="$dossier"
# Under this bus the tests must see the events: they fail rather than skip.
export ZUMI_BUS_ACCESSIBLE=1
chmod 700 "$dossier"
dbus-run-session -- bash -c '"$0" --launch-immediately & bus=$!; "$@"; r=$?; kill "$bus"; exit "$r"' \
  "$lanceur" "$@"
