#!/usr/bin/env bash
# Draws a visual trace of each sort with gnuplot, from tris_trace's data form: one strip
# of bars per step (a bar's height is its value), the range the step worked on dark and
# the rest grey, on the same 48 pseudo-random values between 1 and 99 for every sort.
# Usage: trace/plot.sh [build-dir] [out-dir]   (default build/release docs)
# writes out-dir/trace-insertion.svg, trace-rapide.svg and trace-fusion.svg.
set -euo pipefail
# tris_trace's usage and headings are read below in English: a French locale would give
# them in French (its data form is the same in every language).
export LC_ALL=C
build="${1:-build/release}"
outdir="${2:-docs}"
trace="$build/trace/tris_trace"
. "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../scripts/needs.sh"
need_built "$trace" "configure, then build"
need_tool gnuplot gnuplot-nox

# The sorts, as tris_trace names them in its usage line: "[insertion|rapide|fusion [value ...]]".
sorts=$("$trace" --help | sed -n '1s/^usage: [^[]*\[--data\] \[\([a-z|]*\) .*/\1/p' | tr '|' ' ')
[[ -n "$sorts" ]] || { echo "$me: no sorts in the usage of $trace" >&2; exit 1; }
for sort in $sorts; do
  need_output "$outdir/trace-$sort.svg" svg
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

RANDOM=2026 # a fixed seed: the same values, and so the same pictures, on every run
values=()
for _ in {1..48}; do
  values+=($((RANDOM % 99 + 1)))
done

for sort in $sorts; do
  data="$work/$sort.dat"
  "$trace" --data "$sort" "${values[@]}" >"$data"
  heading=$(sed -n '1s/^# \(Tri [A-Za-z]*\):.*/\1/p' "$data")
  rows=$(grep -c '^# row ' "$data")
  # Each strip is labelled on the left with its step, as in the text trace.
  ytics=$(sed -n 's/^# row \([0-9]*\): \(.*\)$/"\2" -\1+0.42/p' "$data" | paste -sd, -)
  # gnuplot runs in the work folder, reads its data by a name of the sort alone and
  # writes to its standard output: no path of the user's is ever part of its script.
  (cd "$work" && gnuplot) <<GP >"$work/$sort.svg"
set terminal svg size 900,$((rows * 20 + 90)) dynamic font "sans,9" background "white"
set output
set title "$heading on 48 values: a strip per step, the range it worked on dark"
set xrange [-1:${#values[@]}]
set yrange [-$rows + 0.9:1]
set ytics ($ytics) scale 0 noenhanced
unset xtics
unset key
set border 0
set style fill solid noborder
# Bars rise from the bottom of row r's strip (y = -r) to at most 0.85 of its height.
plot "$sort.dat" using 2:(-\$1 + 0.425 * \$3 / 99):(0.4):(0.425 * \$3 / 99): \
     (\$4 > 0 ? 0x2b4c7e : 0xc8c8c8) with boxxyerror lc rgb variable title "$heading"
GP
  cat "$work/$sort.svg" >"$outdir/trace-$sort.svg" # whole, before it replaces the old one
  echo "wrote $outdir/trace-$sort.svg ($rows rows)"
done
