#!/usr/bin/env bash
# Builds the library, the tests and the programs the tests start (no benchmarks) with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/, then runs that way
# every test suite, 50 levels of the headless runner and 3,000 frames of the desktop game
# played by the greedy bot. Any memory fault, leak or undefined behaviour fails the run.
# VELMORA_JOBS sets the parallel jobs; VELMORA_CMAKE_ARGS adds options (say -DVELMORA_FUZZ=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${VELMORA_JOBS:-$(nproc)}"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# -O1 keeps the sanitized programs quick enough for the suite, line tables keep the stacks readable.
CC="${CC:-clang}" CXX="${CXX:-clang++}" cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DVELMORA_WERROR=$werror ${VELMORA_CMAKE_ARGS:-} >/dev/null
cmake --build build-sanitize --parallel "$jobs"

# The only suppressions are for the system's OpenGL driver (tools/sanitize/lsan.supp).
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/sanitize/lsan.supp:print_suppressions=0"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

(cd build-sanitize && ctest --output-on-failure --parallel "$jobs" --timeout 900)
build-sanitize/apps/sim/velmora-sim --levels 50 --data-dir "$data/sim" | tail -n 3
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build-sanitize/apps/desktop/velmora \
  --bot greedy --bench-frames 3000 --size 540x960 --data-dir "$data/desktop"
echo "sanitizers: the suite, 50 levels and 3,000 bot frames ran clean"
