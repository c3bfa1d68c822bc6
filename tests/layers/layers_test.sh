#!/usr/bin/env bash
# Checks that the code's folders stack one way: no include reaches a folder above the includer's,
# no folder's CMakeLists.txt builds another folder's sources, only app/ links the features together.
# With --graph it prints the folder graph (one "from -> to" line per include edge) instead.
set -euo pipefail
cd "$(dirname "$0")/../.."

# Bottom to top. A folder may include itself and the folders before it.
layers=(
  platform/strings platform/buffer platform/textfile platform/ini platform/registry platform/session
  platform/runner platform/printserver platform/palette platform/editor platform/widgets
  core
  highlight preview search print export document recovery execute plugins shell tools settings
  app
  dist
)

rank_of() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" == "$1" ] && { echo "$i"; return; }; done
  echo -1
}

folder_of() {  # the layer a path belongs to: platform/<part> or the top folder
  case "$1" in
    platform/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "$1" | cut -d/ -f1 ;;
  esac
}

edges=$(
  for layer in "${layers[@]}"; do
    find "$layer" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null
  done | while read -r file; do
    from=$(folder_of "$file")
    grep -o '^#include "[^"]*/[^"]*"' "$file" | sed 's/^#include "//; s/"$//' | while read -r inc; do
      to=$(folder_of "$inc")
      [ "$to" != "$from" ] && echo "$from -> $to $file"
    done || true
  done
)

if [ "${1:-}" == "--graph" ]; then
  echo "$edges" | awk 'NF { print $1, $2, $3 }' | sort | uniq -c | awk '{ print $2, $3, $4, "(" $1 ")" }'
  exit 0
fi

failed=0
while read -r from arrow to file; do
  [ -z "$from" ] && continue
  rf=$(rank_of "$from")
  rt=$(rank_of "$to")
  if [ "$rf" -lt 0 ] || [ "$rt" -lt 0 ]; then
    echo "unknown folder in: $file includes $to (add it to the layers of $0)"
    failed=1
  elif [ "$rt" -ge "$rf" ]; then
    echo "upward include: $file ($from) includes $to"
    failed=1
  fi
done <<<"$edges"

# Every product folder with sources is a layer.
for dir in $(find . -path ./build\* -prune -o -path ./.git -prune -o -path ./tests -prune -o -path ./bench -prune \
               -o -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%h\n' | sed 's|^\./||' | sort -u); do
  [ "$(rank_of "$(folder_of "$dir")")" -ge 0 ] || { echo "folder $dir is in no layer"; failed=1; }
done

# A folder's CMakeLists.txt builds its own files; only app/ links the features into a program.
for cmake in $(find "${layers[@]}" -maxdepth 1 -name CMakeLists.txt 2>/dev/null); do
  if grep -nE '(\$\{CMAKE_SOURCE_DIR\}|\.\.)/[^ )]*\.(cpp|h)' "$cmake"; then
    echo "$cmake builds sources of another folder"
    failed=1
  fi
  if [ "$(dirname "$cmake")" != app ] && grep -nE 'target_link_libraries\(quill_app\b' "$cmake"; then
    echo "$cmake links itself into the program; app/ does that"
    failed=1
  fi
done

[ "$failed" -eq 0 ] && echo "layers: every include points down"
exit "$failed"
