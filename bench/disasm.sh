#!/usr/bin/env bash
# Writes the disassembly of each public routine of the library, as linked into
# tris_icount (the code that count_sorts.sh counts; libtris.so instead when the build
# makes a shared library), one file per routine: OUT/triRapide.s, ... A routine's file
# holds its body and any part the compiler split off (fusion.cold, .part.0, ...).
# Normalised so that two builds diff line by line: no addresses and no raw bytes; a jump
# within the routine goes to a label (.L1, .L2, ... in address order), a call or jump
# elsewhere names its target, a rip-relative operand keeps only the symbol it reaches.
# Exits 1 if a routine is not found exactly once, 2 if a tool it needs is missing.
# Usage: bench/disasm.sh [build-dir] [out-dir]     (defaults build/release, build-dir/disasm)
#        diff -ru OLD-OUT NEW-OUT                  to compare two builds
set -euo pipefail
build="${1:-build/release}"
out="${2:-$build/disasm}"
. "$(dirname "$0")/../scripts/needs.sh"
need_tool objdump binutils
need_tool c++filt binutils
bin="$build/libtris.so"
if [[ ! -e "$bin" ]]; then
  bin="$build/bench/tris_icount"
  need_built "$bin" "configure with libbenchmark-dev installed, then build"
fi
mkdir -p "$out"

# Each defined function symbol of the binary, then a tab and its demangled name.
symbols="$(nm --defined-only "$bin" | awk '$2 ~ /^[tTW]$/ { print $3 }' | sort -u)"
table="$(paste <(echo "$symbols") <(echo "$symbols" | c++filt))"

normalise() { # reads objdump -d output of one routine's parts, twice (file named twice)
  awk '
    function target(text,    rest, hex, sym) { # "1616 <f+0xa6>" -> ".L3" or "<f+0xa6>"
      rest = ""
      while (match(text, /[0-9a-f]+ <[^>]*>/)) {
        hex = substr(text, RSTART, RLENGTH)
        sym = substr(hex, index(hex, "<"))
        sub(/ .*/, "", hex)
        rest = rest substr(text, 1, RSTART - 1) (hex in label ? label[hex] : sym)
        text = substr(text, RSTART + RLENGTH)
      }
      return rest text
    }
    /^ *[0-9a-f]+:\t/ { addr = $0; sub(/^ */, "", addr); sub(/:.*/, "", addr) }
    NR == FNR {
      if (/^ *[0-9a-f]+:\t/) {
        at[++n] = addr
        text = $0
        while (match(text, /[0-9a-f]+ </)) {
          jump[substr(text, RSTART, RLENGTH - 2)] = 1
          text = substr(text, RSTART + RLENGTH)
        }
      }
      next
    }
    FNR == 1 { for (k = 1; k <= n; k++) if (at[k] in jump) label[at[k]] = ".L" ++labels }
    /^[0-9a-f]+ <.*>:$/ { sub(/^[0-9a-f]+ /, ""); print; next }
    /^ *[0-9a-f]+:\t/ {
      if (addr in label) print label[addr] ":"
      text = $0
      sub(/^ *[0-9a-f]+:\t/, "", text)
      gsub(/-?0x[0-9a-f]+\(%rip\)/, "(%rip)", text)
      sub(/ +# [0-9a-f]+$/, "", text)
      text = target(text)
      sub(/ +$/, "", text)
      print "\t" text
    }' "$1" "$1" | c++filt
}

parts="$(mktemp)"
trap 'rm -f "$parts"' EXIT
missing=0
# The public routines are those the library's header declares, one a line.
header="$(dirname "$0")/../include/tris/tris.hpp"
mapfile -t routines < <(sed -nE 's/^[A-Za-z_:]+[ *]+([A-Za-z_]+)\(.*\);$/\1/p' "$header")
if ((${#routines[@]} == 0)); then
  echo "$me: no routine declared in $header" >&2
  exit 1
fi
for routine in "${routines[@]}"; do
  # The routine itself is the one symbol whose demangled name is "routine(...)": not a
  # namesake in a namespace, a template or a split-off part.
  mangled="$(awk -F'\t' -v r="$routine(" 'index($2, r) == 1 && $1 !~ /\./ { print $1 }' <<<"$table")"
  if [[ $(wc -w <<<"$mangled") -ne 1 ]]; then
    echo "$me: $routine: not one function of that name in $bin: ${mangled:-none}" >&2
    missing=1
    continue
  fi
  : >"$parts"
  for symbol in $(awk -F'\t' -v m="$mangled" '$1 == m || index($1, m ".") == 1 { print $1 }' <<<"$table"); do
    objdump -d --no-show-raw-insn --disassemble="$symbol" "$bin" >>"$parts"
  done
  normalise "$parts" >"$out/$routine.s"
done
exit "$missing"
