#!/usr/bin/env bash
# Installs what is missing, builds the viewer and starts it: ./run.sh [FILE.pdf]
set -euo pipefail
root=$(dirname "$(realpath "$0")")

"$root/tools/install_packages.sh"
(
  cd "$root"
  [[ -f build/release/build.ninja ]] || cmake --preset release
  cmake --build --preset release --target velmora
)
exec "$root/build/release/bin/velmora" "$@"
