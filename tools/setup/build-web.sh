#!/usr/bin/env bash
# Builds the browser game, build/web/apps/web/velmora.html (one self-contained page),
# after installing what it needs. The desktop build makes the same page when emscripten
# is installed; this builds it alone.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/setup/install-deps.sh
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
cmake -S . -B build/web -G Ninja -DCMAKE_TOOLCHAIN_FILE=$toolchain -DCMAKE_BUILD_TYPE=Release \
  -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
cmake --build build/web --parallel "$(nproc)"
page=build/web/apps/web/velmora.html
echo "Built $page ($(stat -c %s $page) bytes); open it in a browser, from a file or any web server"
