#!/usr/bin/env bash
# How well the highlighters agree with Pygments on real files of this machine: exports system
# headers, core Perl modules, the JDK's sources and any .js/.sql/.pas files through
# quillmark-export and prints F1 scores for comments, strings and numbers per language.
# Usage: bench/highlight_quality.sh [path/to/quillmark-export] [--mb N] [--only C,Perl] [--examples N]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exporter="$here/../build/quillmark-export"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then exporter=$1; shift; fi
[ -x "$exporter" ] || { echo "no quillmark-export at $exporter: build first or pass its path" >&2; exit 1; }
# Debian's Pygments, whatever python3 comes first on PATH.
py=/usr/bin/python3
if ! "$py" -c 'import pygments' 2>/dev/null; then
  sudo=(); [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get install -y -qq python3-pygments >/dev/null 2>&1 ||
    { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq python3-pygments >/dev/null; }
fi
exec "$py" "$here/highlight_quality.py" --exporter "$(realpath "$exporter")" "$@"
