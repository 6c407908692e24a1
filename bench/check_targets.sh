#!/usr/bin/env bash
# Checks the speed targets: the ratio families of tris_bench (median of interleaved
# pairs), then callgrind's instruction counts for the insertion sort. Exits 1 and names
# each target missed; exits 2 if a tool it needs is missing.
# Usage: bench/check_targets.sh [build-dir]        (default build/release)
set -euo pipefail
here="$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")" # the real folder, when run through a link too
build="${1:-build/release}"
bench="$build/bench/tris_bench"
. "$here/../scripts/needs.sh"
# Everything both parts need, before the first one runs for a minute.
need_built "$bench" "configure with libbenchmark-dev installed, then build"
need_built "$build/bench/tris_icount" "configure with libbenchmark-dev installed, then build"
need_tool python3 python3
need_tool valgrind valgrind

json="$(mktemp)"
trap 'rm -f "$json"' EXIT
"$bench" --benchmark_filter='^ratio/' --benchmark_out="$json" --benchmark_out_format=json

missed=0
python3 - "$json" <<'PY' || missed=1
import json, sys
missed = []
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if "target" in b:
        if b["ratio"] > b["target"]:
            missed.append(f'{b["name"]}: {b["ratio"]:.3f} > {b["target"]:.3f}')
for m in missed:
    print(f"missed target: {m}")
sys.exit(1 if missed else 0)
PY
"$here/count_insertion.sh" "$build" || missed=1
if ((missed)); then
  exit 1
fi
echo "all speed targets met"
