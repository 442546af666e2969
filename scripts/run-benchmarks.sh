#!/usr/bin/env bash
# Builds the benchmarks in their own release build and runs each one, then
# prints the ratios to their references:
#   bench_rc4        the payload cipher against OpenSSL's RC4 (1 KiB, 64 KiB)
#   bench_engine     the engine's receive path against bare recvfrom, per datagram
#   bench_discovery  1000 devices answering one discovery, against its 4000 ms wait
#   bench_shape      a button's shape from its face, against Qt's mask route
#   bench_startup    the program's time and CPU time to its first frame and
#                    its peak memory, against a minimal Qt Widgets program
#                    showing one 600 x 450 window, in alternating pairs on an
#                    X server of its own (Xvfb -noreset)
#   bench_wizardpath the wizard's access-point path against apsim, the user's
#                    waits against the program's deliberate pauses
# The socket benchmarks run on loopback inside a network namespace of
# their own (unshare --net, needs root); without one they are skipped.
#   BUILD_DIR   build directory (default build-bench)
#   CORE_ONLY=1 build without the GUI parts and run only the three above
#   REPS        repetitions of each benchmark (default 5; medians are used)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${BUILD_DIR:-build-bench}
REPS=${REPS:-5}
core=()
[[ "${CORE_ONLY:-0}" == 1 ]] && core=(-DWIZARD_CORE_ONLY=ON)

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWIZARD_BENCH=ON \
  -DWIZARD_TESTS=OFF "${core[@]}" >/dev/null
targets=()
if [[ "${CORE_ONLY:-0}" == 1 ]]; then
  targets=(bench_rc4 bench_engine bench_discovery) # the others need the GUI parts
else
  for src in bench/bench_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
flock /tmp/wizard-build.lock cmake --build "$BUILD" -j "$(nproc)" --target "${targets[@]}"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

in_namespace() {
  unshare --net sh -c 'ip link set lo up && exec "$@"' sh "$@"
}

run() {
  local name=$1 bin="$BUILD/bench/$1"
  shift
  [[ -x "$bin" ]] || return 0
  echo "== $name"
  local args=(--benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true
    --benchmark_out="$out/$name.csv" --benchmark_out_format=csv)
  case "$name" in
    bench_engine | bench_discovery | bench_wizardpath)
      if ! unshare --net true 2>/dev/null; then
        echo "   skipped: needs a network namespace (root)"
        return 0
      fi
      # These two set their own repetitions.
      [[ "$name" != bench_engine ]] && args=(--benchmark_out="$out/$name.csv"
        --benchmark_out_format=csv)
      in_namespace "$bin" "${args[@]}"
      ;;
    bench_startup)
      if ! unshare --net true 2>/dev/null; then
        echo "   skipped: needs a network namespace (root)"
        return 0
      fi
      # One run of its pairs (BENCH_STARTUP_PAIRS, 20) gives the min, median
      # and max of the ratios; it starts its own X server.
      in_namespace "$bin" --benchmark_out="$out/$name.csv" --benchmark_out_format=csv
      ;;
    *) "$bin" "${args[@]}" ;;
  esac
}

load() { cut -d' ' -f1-3 /proc/loadavg; }
load_before=$(load)
for t in "${targets[@]}"; do run "$t"; done

# column VALUE of the row whose name is NAME in a benchmark CSV
value() {
  local file=$1 name=$2 column=$3
  [[ -f "$file" ]] || return 0
  awk -F, -v name="\"$name\"" -v col="$column" '
    /^name,/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); idx[$i] = i }; next }
    $1 == name { print $idx[col]; exit }' "$file"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "n/a"; else printf "%.3g", a / b }'; }

echo
echo "== ratios (medians of $REPS runs; load average $load_before before, $(load) after)"
for size in 1024 65536; do
  ours=$(value "$out/bench_rc4.csv" "BM_Crypt/${size}_median" bytes_per_second)
  ssl=$(value "$out/bench_rc4.csv" "BM_OpenSSL_RC4/${size}_median" bytes_per_second)
  echo "RC4 ${size} B: Crypt is $(ratio "$ours" "$ssl") x OpenSSL's speed (target >= 1)"
done
engine=$(value "$out/bench_engine.csv" "BM_EngineReceive_median" cpu_time)
bare=$(value "$out/bench_engine.csv" "BM_BareRecvfrom_median" cpu_time)
echo "Receive path: $(ratio "$engine" "$bare") x the bare recvfrom loop's cost per datagram (target <= 2)"
for i in 0 1; do
  shape=$(value "$out/bench_shape.csv" "BM_ShapeRuns/${i}_median" cpu_time)
  qt=$(value "$out/bench_shape.csv" "BM_ShapeQtMask/${i}_median" cpu_time)
  size=$([[ $i == 0 ]] && echo "85 x 21" || echo "600 x 450")
  [[ -n "$shape" ]] && echo "Shape of a $size face: $(ratio "$shape" "$qt") x Qt's route (target <= 1)"
done
startup() { value "$out/bench_startup.csv" "BM_StartupPairs/iterations:1/manual_time" "$1"; }
if [[ -n "$(startup frame_ms)" ]]; then
  spread() { printf "%.2f x (min %.2f, max %.2f)" "$(startup "$1_ratio")" "$(startup "$1_ratio_min")" "$(startup "$1_ratio_max")"; }
  echo "Start-up, over $(startup pairs) pairs (medians; ratios per pair):"
  printf "  to the first frame: %.1f ms, %s the minimal Qt program's %.1f ms (target <= 1.25)\n" \
    "$(startup frame_ms)" "$(spread frame_ms)" "$(startup frame_ms_ref)"
  printf "  CPU time to it:     %.1f ms, %s the minimal Qt program's %.1f ms\n" \
    "$(startup cpu_ms)" "$(spread cpu_ms)" "$(startup cpu_ms_ref)"
  printf "  peak memory:        %.0f KiB, %s the minimal Qt program's %.0f KiB (target <= 1.2)\n" \
    "$(startup rss_kb)" "$(spread rss_kb)" "$(startup rss_kb_ref)"
fi
ms=$(value "$out/bench_discovery.csv" "BM_Discover1000/iterations:5/manual_time" real_time)
devices=$(value "$out/bench_discovery.csv" "BM_Discover1000/iterations:5/manual_time" devices)
echo "Discovery: ${devices:-n/a} of 1000 devices in ${ms:-n/a} ms, $(ratio "$ms" 4000) x the 4000 ms wait (target: all of them, < 1)"
path=$(value "$out/bench_wizardpath.csv" "BM_WizardPath/iterations:3/manual_time" real_time)
beyond=$(value "$out/bench_wizardpath.csv" "BM_WizardPath/iterations:3/manual_time" beyond_ms)
echo "Wizard path: ${path:-n/a} ms to the success page, ${beyond:-n/a} ms waited beyond the 10600 ms of pauses (target < 1000)"
