#!/usr/bin/env bash
# Configures and builds into build/ (CI builds treat warnings as errors).
set -euo pipefail
cd "$(dirname "$0")/../.."
werror=OFF
flags=()
if [ "${CI:-}" = "true" ]; then
  werror=ON
  # The same optimisation without debug information: nobody steps through a CI build, and
  # g++ takes about twice as long over a test file with it.
  flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=$werror "${flags[@]}" >/dev/null
cmake --build build --parallel "$(nproc)"
