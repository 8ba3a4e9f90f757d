#!/usr/bin/env bash
# Runs a checker and fails when it fails or has anything to say: warnings count.
set -uo pipefail
export LC_ALL=C.UTF-8
said=$("$@" 2>&1)
status=$?
if [[ $status -ne 0 || -n $said ]]; then
  printf '%s\n' "$said" >&2
  echo "$1 failed (exit status $status) or warned" >&2
  exit 1
fi
