#!/usr/bin/env bash
# Runs tris_bench to JSON and draws its results with gnuplot: time per sort against n on
# log-log axes, one panel per input shape, one line per routine.
# Usage: bench/plot.sh [build-dir] [chart.svg|chart.png]   (default build/release docs/complexity.svg)
set -euo pipefail
build="${1:-build/release}"
chart="${2:-docs/complexity.svg}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/bench/tris_bench" --benchmark_filter='^(tri|std)' \
  --benchmark_out="$work/bench.json" --benchmark_out_format=json >/dev/null 2>&1

# One table per shape: n, then the time of each routine in microseconds ('?' when not run).
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
routines = ["triInsertion", "triRapide", "triFusion", "std::sort", "std::stable_sort"]
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
times = {}
for b in json.load(open(f"{work}/bench.json"))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    routine, shape, n = b["name"].split("/")[:3]
    times[(shape, routine, int(n))] = b["real_time"] * scale[b["time_unit"]]
for shape in ["random", "ascending", "descending", "equal"]:
    sizes = sorted({n for (s, _, n) in times if s == shape})
    with open(f"{work}/{shape}.dat", "w") as f:
        for n in sizes:
            cells = [times.get((shape, r, n)) for r in routines]
            f.write(" ".join([str(n)] + ["?" if c is None else f"{c:.6g}" for c in cells]) + "\n")
PY

if [[ "$chart" == *.png ]]; then
  terminal='pngcairo size 1000,760 font "sans,10"'
else
  terminal='svg size 1000,760 dynamic font "sans,11" background "white"'
fi
gnuplot <<GP
set terminal $terminal
set output "$chart"
set datafile missing "?"
set logscale x 2
set logscale y 10
set format x "2^{%L}"
set format y "10^{%L}"
set xlabel "n (longs)"
set ylabel "time per sort (µs)"
set grid
set key bottom right noenhanced
set multiplot layout 2,2 title "What each sort costs as n grows (log-log)"
do for [shape in "random ascending descending equal"] {
  set title shape
  plot for [c=2:6] "$work/".shape.".dat" using 1:c with linespoints pt 7 ps 0.5 lw 1.5 \
       title word("triInsertion triRapide triFusion std::sort std::stable_sort", c-1)
}
unset multiplot
GP
echo "wrote $chart"
