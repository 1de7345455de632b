#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup/install-deps.sh
bash tools/setup/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
