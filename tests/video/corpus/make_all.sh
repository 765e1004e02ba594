#!/usr/bin/env bash
# Makes every file of the corpus into the folder given (default: ./corpus-files).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-corpus-files}
mkdir -p "$out"
for script in "$here"/*.sh; do
    name=$(basename "$script" .sh)
    [ "$name" = make_all ] && continue
    file=$(sed -n 's/^# makes: //p' "$script" | head -n 1)
    bash "$script" "$out/${file:-$name}"
    echo "made $out/${file:-$name}"
done
