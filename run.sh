#!/usr/bin/env bash
# Installs what is missing, builds and starts Quillmark: ./run.sh [FILE]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build" --target quillmark quillmark-export
exec "$here/build/quillmark" "$@"
