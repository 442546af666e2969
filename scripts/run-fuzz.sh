#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build over its committed seed corpus.
#   scripts/run-fuzz.sh BUILD_DIR RUNS        bounded number of runs (CI)
#   scripts/run-fuzz.sh BUILD_DIR 0 SECONDS   for a time instead (by hand)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
runs=${2:-20000}
seconds=${3:-0}
for bin in "$build"/fuzz/fuzz_*; do
  [[ -f "$bin" && -x "$bin" ]] || continue
  name=$(basename "$bin")
  corpus=fuzz/corpus/${name#fuzz_}
  work=$(mktemp -d)
  [[ -d "$corpus" ]] && cp -r "$corpus"/. "$work"/
  args=(-rss_limit_mb=2048 -max_len=4096)
  if [[ "$seconds" != 0 ]]; then args+=(-max_total_time="$seconds"); else args+=(-runs="$runs"); fi
  echo "== $name ${args[*]}"
  "$bin" "${args[@]}" "$work" 2>&1 | tail -n 3
  rm -rf "$work"
done
