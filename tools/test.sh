#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup/install-deps.sh
bash tools/setup/build.sh
cd build
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
# Soak: 300 levels of the headless runner with a random finger, checked after each level
# (about 2 minutes; one core).
./apps/sim/velmora-soak --levels 300 --seed 1
cd ..
# Fuzz: every reader of outside input for 45 s each under the sanitizers, after a clang
# build into build-fuzz/ (about 12 minutes on 2 cores, 5 of them fuzzing).
bash tools/fuzz.sh
