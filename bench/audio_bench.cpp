// The mixer's cost on the audio thread, and what a play costs the game thread: it must
// allocate nothing once the sounds are loaded. Allocations are counted through a
// replaced global operator new.
#include "allocation_counter.h"

#include "game/audio/audio_manager.h"
#include "game/profile/ipreferences_manager.h"
#include "platform/app/clock.h"
#include "platform/assets/asset_database.h"
#include "platform/audio/audio_mixer.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Velmora;

namespace {

constexpr int Rate = 48000;
constexpr size_t Frames = 1024;  // the desktop's device block, about 21 ms

struct Switches final : Game::IPreferencesManager {
    void Save() override {}
    void Reset() override {}
    bool Music() const override { return true; }
    void SetMusic(bool) override {}
    bool Sound() const override { return true; }
    void SetSound(bool) override {}
    bool Vibration() const override { return true; }
    void SetVibration(bool) override {}
};

// A block with every voice busy and the music loop on: the worst a frame can ask for.
void BM_MixAFullBlock(benchmark::State& state) {
    Platform::AudioMixer mixer(Rate);
    Platform::AudioBuffer tone;
    tone.Samples.assign(44100 * 30, 0.1f);
    const Platform::SoundId id = mixer.Load("Tone", tone);
    mixer.PlayMusic(id, 0.5f);
    std::vector<float> out(Frames * 2);
    long long blocks = 0;
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        // The voices are played anew well before their 30 s run out.
        if (blocks++ % 1000 == 0)
            for (int i = 0; i < Platform::AudioMixer::VoiceCount; ++i) mixer.PlayOneShot(id, 0.5f, 1.0f + 0.01f * i);
        mixer.Render(out.data(), Frames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs_per_block"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(blocks);
    // Share of the block's real time the mixing takes.
    state.counters["block_seconds"] = static_cast<double>(Frames) / Rate;
}
BENCHMARK(BM_MixAFullBlock);

// The game thread's side: the sound service asked for pickups, as the level controller
// does, with the audio thread's block rendered now and then.
void BM_PlayAPickupFromTheGame(benchmark::State& state) {
    Platform::AssetDatabase assets(VELMORA_ASSET_ROOT);
    Switches profile;
    Platform::Clock clock;
    Platform::AudioMixer mixer(Rate);
    Game::AudioManager audio(mixer, assets, profile, clock, nullptr, nullptr);
    audio.Initialize();
    std::vector<float> out(Frames * 2);
    long long plays = 0;
    const long long before = Bench::AllocationCount();
    for (auto _ : state) {
        audio.PlayChipCollected();
        if (++plays % 8 == 0) mixer.Render(out.data(), 64);
    }
    state.counters["allocs_per_play"] = static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(plays);
}
BENCHMARK(BM_PlayAPickupFromTheGame);

}  // namespace

BENCHMARK_MAIN();
