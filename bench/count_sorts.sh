#!/usr/bin/env bash
# Counts with callgrind the instructions of each sort of the trace module's table on
# random longs (seed 1): 65536 values for a sort whose benchmark reaches that many
# random values, 4096 for the others (triInsertion); tris_icount --sorts says which
# sorts, their sizes and the function to count. Prints one line per sort,
# "triRapide 65536 <instructions>", after a "#" line naming the compiler and build type;
# compare two such outputs with compare_counts.sh. Symbols are bound at start
# (LD_BIND_NOW), so that a first call through the PLT adds nothing to a count.
# Exits 1 if a run fails or counts nothing, 2 if a tool it needs is missing.
# Usage: bench/count_sorts.sh [build-dir]          (default build/release)
set -euo pipefail
build="${1:-build/release}"
exe="$build/bench/tris_icount"
. "$(dirname "$0")/../scripts/needs.sh"
need_built "$exe" "configure with libbenchmark-dev installed, then build"
need_tool valgrind valgrind
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" 2>/dev/null || true; }
compiler="$(cache CMAKE_CXX_COMPILER)"
version="$("${compiler:-false}" --version 2>/dev/null | head -n1 || true)"
echo "# ${version:-unknown compiler}, $(cache CMAKE_BUILD_TYPE)"

count() { # count MODE SORT N FUNCTION: one run of tris_icount under callgrind, counting SORT
  LD_BIND_NOW=1 valgrind --tool=callgrind --toggle-collect="$4" \
    --callgrind-out-file="$out/$1.out" "$exe" "$1" "$3" </dev/null >"$out/$1.log" 2>&1 ||
    { cat "$out/$1.log" >&2; echo "$me: $2 failed" >&2; exit 1; }
  local n
  n=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/$1.log")
  [[ -n "$n" ]] || { echo "$me: no instruction count from callgrind for $2" >&2; exit 1; }
  # Nothing collected: no function of the program is named $4.
  ((n > 0)) || { echo "$me: callgrind found no function $4 to count $2 in" >&2; exit 1; }
  echo "$2 $3 $n"
}
"$exe" --sorts >"$out/sorts" || { echo "$me: $exe --sorts failed" >&2; exit 1; }
[[ -s "$out/sorts" ]] || { echo "$me: $exe names no sort" >&2; exit 1; }
while read -r mode sort n function; do
  count "$mode" "$sort" "$n" "$function"
done <"$out/sorts"
