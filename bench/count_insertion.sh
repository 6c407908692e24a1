#!/usr/bin/env bash
# Counts the instructions of triInsertion and of the standard library's insertion sort
# on the same 4096 random longs with callgrind, and prints both and their ratio.
# Usage: bench/count_insertion.sh [build-dir]      (default build/release)
set -euo pipefail
exe="${1:-build/release}/bench/tris_icount"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
count() {
  valgrind --tool=callgrind --toggle-collect="$2" --callgrind-out-file="$out/$1" "$exe" "$1" \
    2>&1 | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
ours=$(count tris count_triInsertion)
theirs=$(count std count_stdInsertion)
awk -v a="$ours" -v b="$theirs" 'BEGIN {
  printf "triInsertion          %12d instructions\n", a
  printf "std::__insertion_sort %12d instructions\n", b
  printf "ratio                 %12.3f (target <= 1)\n", a / b }'
