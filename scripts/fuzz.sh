#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 ZUMI contributors
# Fuzzing campaign: builds the harnesses with clang, libFuzzer, ASan and UBSan, runs each for
# the given number of seconds (two at a time), and prints executions, coverage and findings.
#   bash scripts/fuzz.sh [seconds per harness] [harness ...]
# New interesting inputs stay in build-fuzz/corpus/<harness>; findings in build-fuzz/findings/.
# A finding, once minimised (./build-fuzz/fuzz/<harness> -minimize_crash=1 FILE), goes into
# fuzz/corpus/<harness>/ so that CTest replays it on every run.
set -euo pipefail

racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
construction="$racine/build-fuzz"
duree="${1:-60}"
shift || true

command -v clang++-14 >/dev/null || { echo "clang++-14 is missing: apt-get install clang-14 libclang-rt-14-dev" >&2; exit 1; }
if [ $# -gt 0 ]; then harnais=("$@"); else
  mapfile -t harnais < <(cd "$racine/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi
cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++-14 -DZUMI_FUZZ=ON >/dev/null
# Only the harnesses asked for: the rest of the program is not needed to fuzz them.
cmake --build "$construction" -j 2 --target "${harnais[@]}" >/dev/null
mkdir -p "$construction/findings" "$construction/journaux"

lancer() {
  local h="$1" corpus="$construction/corpus/$1"
  mkdir -p "$corpus" "$construction/findings/$h"
  cp -n "$racine/fuzz/corpus/$h"/* "$corpus"/ 2>/dev/null || true
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    TMPDIR="${TMPDIR_FUZZ:-/dev/shm}" "$construction/fuzz/$h" "$corpus" -max_total_time="$duree" -max_len=8192 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$construction/findings/$h/" \
    >"$construction/journaux/$h.log" 2>&1 || true
}
export -f lancer
export construction racine duree
printf '%s\n' "${harnais[@]}" | xargs -P 2 -I{} bash -c 'lancer {}'

printf '%-30s %12s %8s %9s\n' harness executions coverage findings
total=0
for h in "${harnais[@]}"; do
  j="$construction/journaux/$h.log"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$j" | grep -o '[0-9]*$' | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$j" | tail -1 | grep -o '[0-9]*')
  trouves=$(find "$construction/findings/$h" -type f | wc -l)
  printf '%-30s %12s %8s %9s\n' "$h" "${execs:-0}" "${cov:-?}" "$trouves"
  total=$((total + ${execs:-0}))
done
printf '%-30s %12s\n' total "$total"
