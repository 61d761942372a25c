#!/usr/bin/env bash
# Headless start to first chart as a whole process against a bare process
# doing nothing, the bare process loading the catalogue and drawing the
# chart in plain code, and /bin/true: the start-up benchmarks of
# caelomap_bench, interleaved at random over repetitions, and the ratios of
# their medians.
#
# Usage: bench/startup.sh [BUILD_DIR] [REPETITIONS]
set -euo pipefail
build=${1:-build}
repetitions=${2:-15}
bench="$build/bench/caelomap_bench"
[ -x "$bench" ] || { echo "startup.sh: $bench is not built" >&2; exit 2; }
report=$(mktemp)
trap 'rm -f "$report"' EXIT
"$bench" --benchmark_filter='^BM_Process' --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$report"
python3 - "$report" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
median = {r["run_name"].split("/")[0]: r["real_time"]
          for r in runs if r.get("aggregate_name") == "median"}
unit = next(r["time_unit"] for r in runs)
chart = median["BM_ProcessHeadlessFirstChart"]
for name in ("BM_ProcessBareSameLibraries", "BM_ProcessBareFirstChart", "BM_ProcessBareTrue"):
    print(f"headless start to first chart {chart:.0f} {unit} / {name[len('BM_Process'):]} "
          f"{median[name]:.0f} {unit} = {chart / median[name]:.2f}x (medians)")
PY
