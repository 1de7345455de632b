#!/usr/bin/env bash
# Builds the fuzz targets with clang and the sanitizers into build-fuzz/ and runs each on
# its seeds for a bounded time (VELMORA_FUZZ_SECONDS, default 45; longer by hand, e.g.
# VELMORA_FUZZ_SECONDS=3600 bash tools/fuzz.sh rich_text_fuzz). Any crash, leak, hang
# (an input taking over 10 s) or memory blow-up fails the run; the input that did it is
# left in build-fuzz/findings/. A finding, once fixed, joins fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${VELMORA_FUZZ_SECONDS:-45}"
jobs="${VELMORA_JOBS:-$(nproc)}"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(key_value_store_fuzz profile_text_fuzz remote_config_file_fuzz
  remote_value_text_fuzz asset_template_fuzz level_record_fuzz rich_text_fuzz)

CC="${CC:-clang}" CXX="${CXX:-clang++}" cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DVELMORA_FUZZ=ON ${VELMORA_CMAKE_ARGS:-} >/dev/null
cmake --build build-fuzz --parallel "$jobs" --target "${targets[@]}"

# Seeds: the inputs kept for each target, and the designers' and the tests' own files.
seeds_for() {
  case "$1" in
    asset_template_fuzz) echo "assets tests/fixtures/assets" ;;
    level_record_fuzz) echo "assets/Levels/Records assets/Worlds/Records assets/Offers/Records" ;;
    rich_text_fuzz) echo "assets/Localization" ;;
    remote_config_file_fuzz) echo "tools/remote" ;;
    *) echo "" ;;
  esac
}

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p build-fuzz/findings
failed=0
for target in "${targets[@]}"; do
  work="build-fuzz/corpus/$target"
  mkdir -p "$work" "fuzz/corpus/$target"
  # shellcheck disable=SC2046
  if ! (cd build-fuzz/findings && "../fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
          -max_len=65536 -dict=../../fuzz/json.dict -print_final_stats=1 \
          "../../$work" "../../fuzz/corpus/$target" $(for s in $(seeds_for "$target"); do echo "../../$s"; done) \
          >"../$target.log" 2>&1); then
    echo "fuzz: $target found a fault (build-fuzz/$target.log, input in build-fuzz/findings/):"
    grep -E "ERROR|SUMMARY|Test unit written" "build-fuzz/$target.log" | head -10
    failed=1
  fi
  runs=$(grep -Eo "stat::number_of_executed_units: *[0-9]+" "build-fuzz/$target.log" | grep -Eo "[0-9]+$" || echo "?")
  echo "fuzz: $target: $runs inputs in ${seconds} s"
done
exit $failed
