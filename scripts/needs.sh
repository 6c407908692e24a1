# needs.sh - sourced by the project's scripts: each check stops the script with status 2
# and one line that says what is missing and where it comes from. Every message starts
# with the script's own path, as it is run from the project's root: "bench/plot.sh:",
# taken from where the script really lies, however it is run (through a link too).
# A script sources this file from its own real folder:
#   . "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../scripts/needs.sh"
real="$(readlink -f "$0")"
me="$(basename "$(dirname "$real")")/$(basename "$real")"
unset real

# need_built PATH HOW: PATH is a program of this build; HOW says how to get it built.
need_built() {
  [[ -x "$1" ]] || { echo "$me: no $1 ($2)" >&2; exit 2; }
}

# need_tool COMMAND PACKAGE: COMMAND is on the PATH; PACKAGE is the Debian package that brings it.
need_tool() {
  command -v "$1" >/dev/null || { echo "$me: $1 not found (Debian: $2)" >&2; exit 2; }
}

# need_output FILE EXTENSION...: FILE is a file that can be written (or made), in a folder
# that exists, and ends in one of the extensions; checked before any work, so that a
# picture never goes elsewhere. The scripts hand the path to the shell alone, never to
# a tool's script: the tool writes to its standard output, which the shell sends there.
need_output() {
  local file="$1" dir
  shift
  dir="$(dirname "$file")"
  [[ -d "$dir" ]] || { echo "$me: no folder $dir for $file" >&2; exit 2; }
  [[ -w "$dir" ]] || { echo "$me: cannot write in $dir" >&2; exit 2; }
  [[ ! -d "$file" ]] || { echo "$me: $file is a folder, not a file" >&2; exit 2; }
  [[ ! -e "$file" || (-f "$file" && -w "$file") ]] ||
    { echo "$me: $file is not a file that can be written" >&2; exit 2; }
  local ext endings=""
  for ext in "$@"; do
    [[ "$file" == *".$ext" ]] && return 0
    endings+="${endings:+ or }.$ext"
  done
  echo "$me: $file: the name must end in $endings" >&2
  exit 2
}
