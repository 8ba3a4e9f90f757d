#!/usr/bin/env bash
# Checks the file-type package: well-formed XML, accepted by the MIME database
# without a word, and each extension leading to its type there.
set -euo pipefail
package=$1
xmllint --noout "$package"

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/mime/packages"
cp "$package" "$data/mime/packages/"
said=$(XDG_DATA_HOME=$data XDG_DATA_DIRS=$data update-mime-database "$data/mime" 2>&1)
if [[ -n $said ]]; then
  printf '%s\n' "$said" >&2
  exit 1
fi
for line in "application/x-kolvex-part:*.ptz1" "application/x-kolvex-archive:*.aiof"; do
  if ! cut -d: -f2- "$data/mime/globs2" | grep -qxF "$line"; then
    echo "the MIME database lacks the glob $line" >&2
    exit 1
  fi
done
for line in application/x-kolvex-part:application-x-kolvex-part \
  application/x-kolvex-archive:application-x-kolvex-archive; do
  if ! grep -qxF "$line" "$data/mime/icons"; then
    echo "the MIME database lacks the icon $line" >&2
    exit 1
  fi
done
