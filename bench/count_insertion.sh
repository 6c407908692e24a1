#!/usr/bin/env bash
# Counts the instructions of triInsertion and of the standard library's insertion sort
# on the same 4096 random longs with callgrind, and prints both and their ratio. Exits 1
# if the ratio misses its target (<= 1), 2 if a tool it needs is missing.
# Usage: bench/count_insertion.sh [build-dir]      (default build/release)
set -euo pipefail
exe="${1:-build/release}/bench/tris_icount"
. "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../scripts/needs.sh"
need_built "$exe" "configure with libbenchmark-dev installed, then build"
need_tool valgrind valgrind
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
count() {
  valgrind --tool=callgrind --toggle-collect="$2" --callgrind-out-file="$out/$1" "$exe" "$1" \
    >"$out/$1.log" 2>&1 || { cat "$out/$1.log" >&2; return 1; }
  local n
  n=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/$1.log")
  [[ -n "$n" ]] || { echo "$me: no instruction count from callgrind for $2" >&2; return 1; }
  echo "$n"
}
ours=$(count tris count_triInsertion)
theirs=$(count std count_stdInsertion)
awk -v a="$ours" -v b="$theirs" 'BEGIN {
  printf "triInsertion          %12d instructions\n", a
  printf "std::__insertion_sort %12d instructions\n", b
  printf "ratio                 %12.3f (target <= 1)\n", a / b
  if (a > b) { print "missed target: triInsertion instructions / std::__insertion_sort > 1"; exit 1 } }'
