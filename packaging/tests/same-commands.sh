#!/usr/bin/env bash
# kolvex-cli's --help, its manual page and its bash completion name the same
# commands and the same options of the program's own, and each command the
# same options: a command or an option added to
# the program and left out of one of them (or dropped from the program and
# left in one) shows here. Short forms (-q, -h) are the manual page's alone.
set -euo pipefail
export LC_ALL=C.UTF-8
cli=$1 page=$2 completion=$3
source "$completion"

# The words of the input, sorted, on one line.
sorted() { sort -u | paste -sd' '; }
# The long options a text names.
long_options() { { grep -o -- '--[a-z][a-z-]*' || true; } | sorted; }

# The completion's offers for the last of the words.
offers() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _kolvex_cli
  printf '%s\n' "${COMPREPLY[@]}" | sorted
}

# The manual page's source, its escaped dashes plain.
manual=$(sed 's/\\-/-/g' "$page")
# Each form the synopsis gives, on a line that starts with its command.
synopsis=$(awk '/^\.SH SYNOPSIS/ { on = 1; next } /^\.SH/ { on = 0 }
  on && /^\.br/ { print form; form = ""; next }
  on { form = form " " $0 }
  END { print form }' <<<"$manual" | sed 's/^ *\.B kolvex-cli *//')
# The first word of each entry in the COMMANDS section.
explained=$(awk '/^\.SH COMMANDS/ { on = 1; next } /^\.SH/ { on = 0 }
  on && entry && /^\.B [a-z]/ { print $2 } { entry = /^\.TP/ }' <<<"$manual" | sorted)

overview=$("$cli" --help)
commands=$({ grep -o '^kolvex-cli [a-z][a-z]*' || true; } <<<"$overview" | cut -d' ' -f2 | sorted)
failed=0
same() {
  if [[ $3 != "$5" ]]; then
    echo "$1: $2 says '$3', $4 says '$5'" >&2
    failed=1
  fi
}

same commands --help "$commands" "the synopsis" "$(grep -o '^[a-z]*' <<<"$synopsis" | sorted)"
same commands --help "$commands" "the COMMANDS section" "$explained"
# The program's own options: in the overview, those on its unindented lines
# that are no command's usage.
same "options of the program" --help \
  "$({ grep -v -e '^kolvex-cli [a-z]' -e '^ ' || true; } <<<"$overview" | long_options)" \
  "the synopsis" "$(grep -v '^[a-z]' <<<"$synopsis" | long_options)"
# The first word: a command, or an option of the program's own.
same "first word" "--help's commands and the synopsis" \
  "$(printf '%s\n' $commands $(grep -v '^[a-z]' <<<"$synopsis" | long_options) | sorted)" \
  "the completion" "$(offers kolvex-cli "")"

for command in $commands; do
  helped=$("$cli" "$command" --help | long_options)
  same "$command" --help "$helped" "the synopsis" \
    "$({ grep "^$command " <<<"$synopsis" || true; } | long_options)"
  # Each command offers --help as well, which its usage leaves to the overview.
  same "$command" --help "$(printf '%s\n' $helped --help | sorted)" \
    "the completion" "$(offers kolvex-cli "$command" --)"
done
exit $failed
