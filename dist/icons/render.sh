#!/usr/bin/env bash
# Renders quillmark.svg into the PNG sizes that are committed beside it (needs rsvg-convert, from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" quillmark.svg --output "quillmark-$size.png"
done
