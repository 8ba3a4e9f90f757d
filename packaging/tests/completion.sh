#!/usr/bin/env bash
# Completes command lines with kolvex-cli's bash completion in a folder of known
# files and compares the offers with what each place on the line expects.
set -euo pipefail
script=$1
bash -n "$script"
source "$script"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
mkdir sub
touch a.ptz1 b.ptz1 x.aiof notes.txt "with space.ptz1"

# Prints the offers for the line up to its end, one a line, sorted.
offers() {
  COMP_LINE=$1
  read -ra COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _kolvex_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}

failed=0
check() {
  local got
  got=$(offers "$1")
  if [[ $got != "$2" ]]; then
    echo "'$1': offered '$got', expected '$2'" >&2
    failed=1
  fi
}

check "kolvex-cli " "--help --version info join list pack restore split verify"
check "kolvex-cli re" "restore"
check "kolvex-cli split --" "--checksum --cut --help --max-size --parts --quiet"
check "kolvex-cli pack --" "--checksum --help --quiet"
check "kolvex-cli verify " "a.ptz1 b.ptz1 notes.txt sub with space.ptz1 x.aiof"
check "kolvex-cli split --parts " "2 3 4 5 6 7"
check "kolvex-cli split --max-size " "fat32"
check "kolvex-cli split --max-size 700M " "a.ptz1 b.ptz1 notes.txt sub with space.ptz1 x.aiof"
check "kolvex-cli split " "a.ptz1 b.ptz1 notes.txt sub with space.ptz1 x.aiof"
check "kolvex-cli join " "a.ptz1 b.ptz1 sub with space.ptz1"
check "kolvex-cli join a.ptz1 " "a.ptz1 b.ptz1 notes.txt sub with space.ptz1 x.aiof"
check "kolvex-cli join --manual a.ptz1 " "a.ptz1 b.ptz1 sub with space.ptz1"
check "kolvex-cli join --output " "a.ptz1 b.ptz1 notes.txt sub with space.ptz1 x.aiof"
check "kolvex-cli info w" "with space.ptz1"
check "kolvex-cli pack " "sub x.aiof"
check "kolvex-cli pack new.aiof " "a.ptz1 b.ptz1 notes.txt sub with space.ptz1 x.aiof"
check "kolvex-cli restore " "sub x.aiof"
check "kolvex-cli restore x.aiof " "sub"
check "kolvex-cli list " "sub x.aiof"
check "kolvex-cli list -- " "sub x.aiof"
exit $failed
