#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
# Set-up, build, run and test ZUMI on Debian 12.
#   bash scripts/zumi.sh run    installs what is missing, builds, starts the program
#   bash scripts/zumi.sh test   installs what is missing, builds, runs every test headless
#   bash scripts/zumi.sh package  installs what is missing, builds, makes the Debian package
set -euo pipefail

racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
construction="$racine/build"
paquets=(cmake g++ ninja-build qt6-base-dev qt6-base-private-dev qt6-multimedia-dev qt6-translations-l10n libgl-dev libzip-dev libsodium-dev pkg-config
         fonts-liberation fonts-dejavu-core
         dpkg-dev file desktop-file-utils appstream libxml2-utils lintian
         xvfb dbus-daemon at-spi2-core acl)

installer() {
  local manquants=()
  for p in "${paquets[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
  done
  [ ${#manquants[@]} -eq 0 ] && return 0
  echo "Installing: ${manquants[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Run this command as root, or install sudo." >&2
      exit 1
    fi
    sudo="sudo"
  fi
  # Through env: sudo resets the environment and would drop the variable.
  $sudo apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${manquants[@]}"
}

# Builds the targets named, or everything (tests included) when none is.
construire() {
  cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=Release
  if [ $# -gt 0 ]; then
    cmake --build "$construction" -j "$(nproc)" --target "$@"
  else
    cmake --build "$construction" -j "$(nproc)"
  fi
}

case "${1:-}" in
  run)
    installer
    construire
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "ZUMI is built in $construction/zumi but needs a graphical display to start (no DISPLAY or WAYLAND_DISPLAY here)."
      exit 1
    fi
    exec "$construction/zumi/zumi"
    ;;
  test)
    installer
    construire
    cd "$construction"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
    ;;
  package)
    installer
    # Only what the package holds: the program (with its installation folder) and its sound module.
    construire zumi zumi_son
    cd "$construction"
    cpack -G DEB
    ls "$construction"/zumi_*.deb
    ;;
  *)
    echo "usage: bash scripts/zumi.sh run|test|package" >&2
    exit 2
    ;;
esac
