#!/usr/bin/env bash
# Counts with callgrind the share of the merge sort's instructions that goes to its heap
# blocks, on 2^17 random longs (seed 1): operator new[] and operator delete[], with the
# malloc and free they call. Prints the figures the README gives, one line:
#   triFusion on 131072 random longs: 42% of all its instructions (39 of 94 million) in new[] and delete[]
# Exits 1 if the run fails or counts nothing, 2 if a tool it needs is missing.
# Usage: bench/heap_share.sh [build-dir]           (default build/release)
set -euo pipefail
exe="${1:-build/release}/bench/tris_icount"
. "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../scripts/needs.sh"
need_built "$exe" "configure with libbenchmark-dev installed, then build"
need_tool valgrind valgrind
need_tool callgrind_annotate valgrind
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
n=131072
function="$("$exe" --sorts | awk '$1 == "fusion" { print $4 }')"
[[ -n "$function" ]] || { echo "$me: $exe names no merge sort" >&2; exit 1; }
LD_BIND_NOW=1 valgrind --tool=callgrind --toggle-collect="$function" \
  --callgrind-out-file="$out/fusion.out" "$exe" fusion "$n" </dev/null >"$out/log" 2>&1 ||
  { cat "$out/log" >&2; echo "$me: triFusion failed" >&2; exit 1; }
# Each function's instructions with those of the functions it calls.
callgrind_annotate --inclusive=yes --threshold=100 "$out/fusion.out" >"$out/annotated"
awk -v n="$n" -v me="$me" '
  function count(s) { gsub(",", "", s); return s + 0 }
  / PROGRAM TOTALS/ { total = count($1) }
  /:operator new\[\]\(unsigned long\)/ || /:operator delete\[\]\(void\*\)/ { heap += count($1) }
  END {
    if (total == 0 || heap == 0) { print me ": callgrind counted no heap block" > "/dev/stderr"; exit 1 }
    printf "triFusion on %d random longs: %.0f%% of all its instructions (%.0f of %.0f million) in new[] and delete[]\n",
      n, 100 * heap / total, heap / 1e6, total / 1e6 }' "$out/annotated"
