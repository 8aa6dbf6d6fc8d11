# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
# Sourced by the test scripts. A tool or a right a test needs is missing: under CI (CI=true),
# where the project's set-up installed everything, that is a failure with its reason; elsewhere
# the test is skipped (77).
manque() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: $* (under CI nothing may be missing)" >&2
    exit 1
  fi
  echo "SKIP: $*"
  exit 77
}
