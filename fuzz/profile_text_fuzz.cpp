// The profile's stored text (the JSON under "PreferencesData") as anything at all: the
// profile loads it or keeps it aside and starts fresh, repairs what no player could have,
// and what it stores loads again the same with nothing more to say.
#include "fuzz/fuzz_folder.h"
#include "game/profile/preferences_manager.h"
#include "platform/storage/key_value_store.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace Velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = Fuzz::ScratchFolder() / "profile";
    std::filesystem::create_directories(folder);
    Fuzz::EmptyFolder(folder);
    const std::filesystem::path file = folder / "prefs.json";
    {
        Platform::KeyValueStore store(file);
        try {
            store.SetString(Game::PreferencesManager::Key, std::string(reinterpret_cast<const char*>(data), size));
        } catch (const std::invalid_argument&) {
            return 0;  // not UTF-8: the store never holds such text
        }
        store.Flush();
    }
    const auto stamp = [] { return int64_t{1700000000}; };
    Platform::KeyValueStore store(file);
    Game::PreferencesManager profile(store, [](const std::string&) {}, stamp);
    if (profile.LevelIndex() < 1 || profile.Coins() < 0 || profile.Luck() < 1 || profile.Token() < 1 ||
        profile.Income() < 1)
        std::abort();
    const float ratio = profile.ChallengeOfferProgressionRatio();
    if (!(ratio >= 0 && ratio <= 1)) std::abort();

    // A second start finds a profile it takes as it is.
    Platform::KeyValueStore reopened(file);
    bool said = reopened.LoadProblem().has_value();
    Game::PreferencesManager again(reopened, [&](const std::string&) { said = true; }, stamp);
    if (said || again.LevelIndex() != profile.LevelIndex() || again.Coins() != profile.Coins() ||
        again.WaitingLevelList() != profile.WaitingLevelList() || again.AddedLevelList() != profile.AddedLevelList() ||
        again.UnlockedChallengeOffers() != profile.UnlockedChallengeOffers())
        std::abort();
    return 0;
}
