#!/usr/bin/env bash
# truncate_assets.sh SRC DST
# Copies every file of the assets directory SRC to DST (same relative path),
# each cut to the first half of its bytes: torn pictures, sounds and
# particle files for the hostile replays.
set -eu
src="$1"; dst="$2"
rm -rf "$dst"; mkdir -p "$dst"
cd "$src"
find . -type f -print0 | while IFS= read -r -d '' file; do
  mkdir -p "$dst/$(dirname "$file")"
  size=$(wc -c < "$file")
  head -c $((size / 2)) "$file" > "$dst/$file"
done
