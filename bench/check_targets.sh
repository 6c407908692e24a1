#!/usr/bin/env bash
# Checks the three speed targets in one go: the ratio families of tris_bench (median of
# interleaved pairs), then callgrind's instruction counts for the insertion sort.
# Usage: bench/check_targets.sh [build-dir]        (default build/release)
set -euo pipefail
build="${1:-build/release}"
"$build/bench/tris_bench" --benchmark_filter='^ratio/'
"$(dirname "$0")/count_insertion.sh" "$build"
