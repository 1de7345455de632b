#!/usr/bin/env bash
# Builds the library, the tests and the programs the tests start (no benchmarks) with
# AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/, then runs every
# test suite that way. Any memory fault, leak or undefined behaviour fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${VELMORA_JOBS:-$(nproc)}"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# No optimisation and line tables only: the build stays quick and the sanitizers' stacks readable.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -g1" \
  -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF -DVELMORA_WERROR=$werror ${VELMORA_CMAKE_ARGS:-} >/dev/null
cmake --build build-sanitize --parallel "$jobs"

supp="$PWD/tools/sanitize"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
cd build-sanitize
ctest --output-on-failure --parallel "$jobs" --timeout 900
