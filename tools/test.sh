#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test suite, then the soak, the
# fuzz targets and the suite again under the sanitizers. One step a line.
set -euo pipefail
cd "$(dirname "$0")/.."
# The three builds need about 3 GB; a full disk otherwise shows up late as a compiler crash.
echo "test: $(df -h --output=avail . | tail -n 1 | tr -d ' ') free on the build disk"
bash tools/setup/install-deps.sh                                       # Debian packages (only the missing ones)
bash tools/setup/build.sh                                              # g++ build of everything into build/
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)  # every suite
build/apps/sim/velmora-soak --levels 300 --seed 1                      # soak: 300 levels, random finger, checked each level (~2 min, one core)
bash tools/fuzz.sh                                                     # fuzz: every outside-input reader 45 s each, clang build in build-fuzz/ (~12 min on 2 cores)
[ "${CI:-}" = "true" ] && find build-fuzz build \( -name '*.o' -o -name '*.gch' -o -name '*.pch' \) -delete  # CI: objects of finished builds make room for the next
bash tools/test-sanitized.sh                                           # clang ASan+UBSan in build-sanitize/: suite, 50 sim levels, 3,000 bot frames
