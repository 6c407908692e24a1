# needs.sh - sourced by the project's scripts: each check stops the script with status 2
# and one line that says what is missing and where it comes from.

# need_built PATH HOW: PATH is a program of this build; HOW says how to get it built.
need_built() {
  [[ -x "$1" ]] || { echo "${0##*/}: no $1 ($2)" >&2; exit 2; }
}

# need_tool COMMAND PACKAGE: COMMAND is on the PATH; PACKAGE is the Debian package that brings it.
need_tool() {
  command -v "$1" >/dev/null || { echo "${0##*/}: $1 not found (Debian: $2)" >&2; exit 2; }
}
