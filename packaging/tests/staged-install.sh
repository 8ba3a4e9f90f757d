#!/usr/bin/env bash
# Installs the build into a staging folder and compares what lands there, file by
# file, with the expected list: nothing missing, nothing outside the prefix, no
# stray file. The installed desktop entry, store listing and icons must agree.
set -euo pipefail
build=$1
expected=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
if ! diff -u "$expected" <(cd "$stage" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort); then
  echo "the installed files differ from $expected (- expected, + installed)" >&2
  exit 1
fi
appstreamcli validate-tree --no-net "$stage/usr"
