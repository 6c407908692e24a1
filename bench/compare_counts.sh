#!/usr/bin/env bash
# Compares two outputs of count_sorts.sh, OLD (the reference) and NEW: prints for each
# sort both counts and NEW / OLD. Exits 1 and names each sort whose count grew by more
# than 0.5%, or that is missing from NEW or counted on another size; exits 1 too if the
# two files come from different compilers or build types (their "#" lines); exits 2 if
# a file is missing, unreadable or holds no count.
# Usage: bench/compare_counts.sh OLD NEW
set -euo pipefail
. "$(dirname "$0")/../scripts/needs.sh"
(($# == 2)) || { echo "usage: $me OLD NEW" >&2; exit 2; }
for f in "$@"; do
  [[ -r "$f" ]] || { echo "$me: cannot read $f" >&2; exit 2; }
  grep -q '^[^#]' "$f" || { echo "$me: no counts in $f" >&2; exit 2; }
done
awk -v me="$me" '
  FNR == 1 { file++ }
  /^#/ { build[file] = $0; next }
  NF != 3 { next }
  file == 1 { size[$1] = $2; old[$1] = $3; order[++sorts] = $1; next }
  { newSize[$1] = $2; new[$1] = $3 }
  END {
    if (build[1] != build[2]) {
      printf "%s: not the same build:\n  %s\n  %s\n", me, build[1], build[2]
      missed = 1
    }
    printf "%-14s %8s %14s %14s %8s\n", "sort", "n", "old", "new", "new/old"
    for (k = 1; k <= sorts; k++) {
      s = order[k]
      if (!(s in new) || newSize[s] != size[s]) {
        printf "missed target: %s: not counted on %s values in the new file\n", s, size[s]
        missed = 1
        continue
      }
      printf "%-14s %8d %14d %14d %8.4f\n", s, size[s], old[s], new[s], new[s] / old[s]
      if (new[s] > old[s] * 1.005) { grew = grew " " s; missed = 1 }
    }
    if (grew != "") print "missed target: more than 0.5% more instructions:" grew
    exit missed
  }' "$1" "$2"
