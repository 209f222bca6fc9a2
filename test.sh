#!/usr/bin/env bash
# Installs what is missing, then builds and tests every preset.
set -euo pipefail
cd "$(dirname "$0")"

tools/install_packages.sh
for preset in release sanitize fuzz; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset" --parallel "$(nproc)"
done
