#!/usr/bin/env bash
# Installs what is needed, builds the game and plays it. Until the desktop window
# exists this runs the headless runner, which plays a level and prints its report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup/install-deps.sh
bash tools/setup/build.sh
if [ -x build/apps/desktop/velmora ]; then
  exec build/apps/desktop/velmora "$@"
elif [ -x build/apps/sim/velmora-sim ]; then
  exec build/apps/sim/velmora-sim "$@"
else
  echo "Built the engine and its tests; no playable front end is built yet." >&2
fi
