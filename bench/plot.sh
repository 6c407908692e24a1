#!/usr/bin/env bash
# Runs tris_bench to JSON and draws its results with gnuplot: time per sort against n on
# log-log axes, one panel per input shape, one line per routine. The routines and shapes
# are read from the benchmark's own output, so a family added there shows here too.
# Usage: bench/plot.sh [build-dir] [chart.svg|chart.png] [tris_bench option ...]
#        (default build/release docs/complexity.svg; options after the chart go to tris_bench
#        after the script's own, for a shorter run: --benchmark_filter=... --benchmark_min_time=...)
set -euo pipefail
build="${1:-build/release}"
chart="${2:-docs/complexity.svg}"
shift $(($# < 2 ? $# : 2))
bench="$build/bench/tris_bench"
. "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../scripts/needs.sh"
need_built "$bench" "configure with libbenchmark-dev installed, then build"
need_tool python3 python3
need_tool gnuplot gnuplot-nox
need_output "$chart" svg png
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The console table goes nowhere; errors still reach the terminal and stop the script.
"$bench" --benchmark_filter='^(tri|std)' \
  --benchmark_out="$work/bench.json" --benchmark_out_format=json "$@" >/dev/null

# One table per shape: n, then the time of each routine in microseconds ('?' when not
# run); and a gnuplot file naming the routines and the shapes in the benchmark's order.
python3 - "$work" "$me" <<'PY'
import json, sys
work, me = sys.argv[1], sys.argv[2]
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
routines, shapes, times = [], [], {}
for b in json.load(open(f"{work}/bench.json"))["benchmarks"]:
    if b.get("run_type") != "iteration" or "error_occurred" in b:
        continue
    routine, shape, n = b["name"].split("/")[:3]
    routines += [routine] if routine not in routines else []
    shapes += [shape] if shape not in shapes else []
    times[(shape, routine, int(n))] = b["real_time"] * scale[b["time_unit"]]
if not times:
    sys.exit(f"{me}: the benchmark reported no results")
for shape in shapes:
    sizes = sorted({n for (s, _, n) in times if s == shape})
    with open(f"{work}/{shape}.dat", "w") as f:
        for n in sizes:
            cells = [times.get((shape, r, n)) for r in routines]
            f.write(" ".join([str(n)] + ["?" if c is None else f"{c:.6g}" for c in cells]) + "\n")
with open(f"{work}/names.gp", "w") as f:
    f.write(f'routines = "{" ".join(routines)}"\nshapes = "{" ".join(shapes)}"\n')
PY

if [[ "$chart" == *.png ]]; then
  terminal='pngcairo size 1200,900 font "sans,10"'
else
  terminal='svg size 1200,900 dynamic font "sans,11" background "white"'
fi
# gnuplot runs in the work folder, reads its files by their names there and writes to its
# standard output: no path of the user's is ever part of its script.
(cd "$work" && gnuplot) <<GP >"$work/chart"
load "names.gp"
set terminal $terminal
set output
set datafile missing "?"
set logscale x 2
set logscale y 10
set format x "2^{%L}"
set format y "10^{%L}"
set xlabel "n (longs)"
set ylabel "time per sort (µs)"
set grid
set key top left noenhanced
columns = (words(shapes) + 1) / 2
set multiplot layout 2,columns title "What each sort costs as n grows (log-log)"
do for [shape in shapes] {
  set title shape
  plot for [c=2:words(routines)+1] shape.".dat" using 1:c with linespoints pt 7 ps 0.5 lw 1.5 \
       title word(routines, c-1)
}
unset multiplot
GP
cat "$work/chart" >"$chart" # whole, before it replaces the old one
echo "wrote $chart"
