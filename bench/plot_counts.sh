#!/usr/bin/env bash
# Runs tris_counts and draws its exact counts with gnuplot: comparisons (solid) and
# element moves (dashed) of each sort against n on log-log axes, one panel per input
# shape, laid out and coloured as plot.sh lays out the timings. The sorts and shapes are read from
# tris_counts' own output. Counts repeat exactly, so the chart does too (about 10 s).
# Usage: bench/plot_counts.sh [build-dir] [chart.svg|chart.png]   (default build/release docs/counts.svg)
set -euo pipefail
build="${1:-build/release}"
chart="${2:-docs/counts.svg}"
counts="$build/bench/tris_counts"
here="$(dirname "$(readlink -f "$0")")"
. "$here/../scripts/needs.sh"
need_built "$counts" "configure, then build"
need_tool gnuplot gnuplot-nox
need_output "$chart" svg png
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$counts" >"$work/counts.txt"

# One table per sort and shape, "n comparisons moves", named sort.shape.dat; and a gnuplot
# file naming the sorts and the shapes in tris_counts' order. Gnuplot reads the names as
# words of its own script, so each must be a plain name.
awk -v me="$me" -v work="$work" '
  /^#/ { next }
  NF != 5 || $1 !~ /^[A-Za-z]+$/ || $2 !~ /^[A-Za-z]+$/ {
    print me ": tris_counts printed an unexpected line: " $0 > "/dev/stderr"; bad = 1; exit 1
  }
  !($1 in seenSort) { seenSort[$1]; sorts = sorts (sorts == "" ? "" : " ") $1 }
  !($2 in seenShape) { seenShape[$2]; shapes = shapes (shapes == "" ? "" : " ") $2 }
  { print $3, $4, $5 > (work "/" $1 "." $2 ".dat") }
  END {
    if (bad) exit 1
    if (sorts == "") { print me ": tris_counts printed no counts" > "/dev/stderr"; exit 1 }
    printf "sorts = \"%s\"\nshapes = \"%s\"\n", sorts, shapes > (work "/names.gp")
  }' "$work/counts.txt"

if [[ "$chart" == *.png ]]; then
  terminal='pngcairo size 1200,900 font "sans,10"'
else
  terminal='svg size 1200,900 dynamic font "sans,11" background "white"'
fi
# Gnuplot runs in the scratch folder and writes the chart to its standard output: no
# path reaches its script, and the chart is copied into place only once it is whole.
(cd "$work" && gnuplot >chart) <<GP
load "names.gp"
set terminal $terminal
set logscale x 2
set logscale y 10
set format x "2^{%L}"
set format y "10^{%L}"
set xlabel "n (longs)"
set ylabel "comparisons, element moves"
set grid
set key top left noenhanced
columns = (words(shapes) + 1) / 2
set multiplot layout 2,columns title "What each sort does as n grows: comparisons (solid) and element moves (dashed), exact counts (log-log)"
do for [shape in shapes] {
  set title shape
  plot for [k=1:words(sorts)] word(sorts, k).".".shape.".dat" using 1:2 \
         with linespoints lt k pt 7 ps 0.5 lw 1.5 title word(sorts, k), \
       for [k=1:words(sorts)] word(sorts, k).".".shape.".dat" using 1:3 \
         with linespoints lt k dt 2 pt 6 ps 0.5 lw 1.5 notitle
}
unset multiplot
GP
cat "$work/chart" >"$chart"
echo "wrote $chart"
