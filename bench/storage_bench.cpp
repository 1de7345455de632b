// What saving and loading the profile costs: a flush is a full atomic rewrite (two fsyncs),
// a load parses the whole file. Sizes: a typical profile (~60 short values) and one with a
// few large values (saved level progress, logs of recent runs).
#include "platform/storage/key_value_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Velmora::Platform::KeyValueStore;

fs::path FreshFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern is a writable string that
    // then holds the real path. If no folder can be made, the program aborts.
    std::string pattern = (fs::temp_directory_path() / "velmora-store-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

// Writes key_0 up to key_(keys - 1), each value one letter repeated valueBytes times. The letters
// wrap after 26 keys, so key_25 holds z and key_26 holds a again.
void Fill(KeyValueStore& store, int keys, size_t valueBytes) {
    for (int i = 0; i < keys; ++i)
        store.SetString("key_" + std::to_string(i), std::string(valueBytes, static_cast<char>('a' + i % 26)));
}

void BM_Flush(benchmark::State& state) {
    const fs::path folder = FreshFolder();
    KeyValueStore store(folder / "prefs.json");
    Fill(store, static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
    int n = 0;
    for (auto _ : state) {
        // A new counter value on each pass means no two flushes write the same contents.
        store.SetInt("counter", ++n);
        store.Flush();
    }
    // Counts value bytes only, 60 * 16 = 960 per pass for the small profile; keys, the counter and
    // the file's syntax are left out.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * state.range(1));
    fs::remove_all(folder);
}
BENCHMARK(BM_Flush)->Args({60, 16})->Args({8, 64 * 1024})->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
    const fs::path folder = FreshFolder();
    {
        // This store is destroyed at the end of the block, before the timed loads open the same
        // file.
        KeyValueStore store(folder / "prefs.json");
        Fill(store, static_cast<int>(state.range(0)), static_cast<size_t>(state.range(1)));
        store.Flush();
    }
    for (auto _ : state) {
        // The store's destruction at the end of each pass is timed along with the load.
        KeyValueStore store(folder / "prefs.json");
        benchmark::DoNotOptimize(store.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * state.range(1));
    fs::remove_all(folder);
}
BENCHMARK(BM_Load)->Args({60, 16})->Args({8, 64 * 1024})->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
    const fs::path folder = FreshFolder();
    KeyValueStore store(folder / "prefs.json");
    Fill(store, 60, 16);
    const std::string value = "1250 coins, level 7";
    // Fill already made key_30, so this measures overwriting: the first pass replaces sixteen e's,
    // later ones set the same text again. No pass calls Flush.
    for (auto _ : state) store.SetString("key_30", value);
    fs::remove_all(folder);
}
BENCHMARK(BM_SetString);

}  // namespace

BENCHMARK_MAIN();
