#!/usr/bin/env bash
# Configures and builds into build/ (CI builds treat warnings as errors).
set -euo pipefail
cd "$(dirname "$0")/../.."
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=$werror >/dev/null
cmake --build build --parallel "$(nproc)"
