#pragma once
// Shared by the pacing policy tests: the real profile over a throwaway key-value file,
// the real remote configuration over a throwaway remote-values file, the real ad manager
// over an SDK that records what it is asked, the real native service over a store-review
// facility that counts requests, and a clock the test sets by hand.
#include "tests/temp_folder.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ad_test_support.h"
#include "game/config/remote_config_manager.h"
#include "game/flow/ios_native_manager.h"
#include "game/flow/policies/policy_clock.h"
#include "game/profile/preferences_manager.h"
#include "game/telemetry/quillon_service_loaded_signal.h"
#include "platform/sdk/file_remote_config_store.h"
#include "platform/sdk/store_review.h"
#include "platform/storage/key_value_store.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>


namespace Velmora::Game::PolicyTests {

namespace fs = std::filesystem;

// How often the SDK was asked for `call`.
inline int Calls(const AdTests::Lines& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

class CountingStoreReview final : public Platform::IStoreReview {
public:
    void RequestReview() override { ++requests; }
    int requests = 0;
};

class ReadyService final : public Core::BaseService {
public:
    ReadyService() { SetIsReady(true); }
};

using ::Velmora::Testing::TempFolder;

// Remote values as the publisher would serve them; whole structured values, since a
// member left out of one reads as 0.
inline nlohmann::json RemoteValues(int interval = 30, int startShowingFromLevel = 2, bool showChallengeOffers = false,
                                   std::vector<int> offerOrder = {1, 2, 3, 4, 5}) {
    return {
        {"Interstitial", {{"Interval", interval}, {"StartShowingFromLevel", startShowingFromLevel}}},
        {"ShowChallengeOffers", showChallengeOffers},
        {"ChallengeOfferPopup", {{"ProgressionPercentage", 1.0}, {"Order", offerOrder}, {"ButtonInterval", 2.0}}},
    };
}

// Everything the policies talk to, built in member order. `storedProfile` holds the
// profile members the device has on disk when the game starts (the rest are a fresh
// profile's).
struct PolicyWorld {
    explicit PolicyWorld(const nlohmann::json& storedProfile = nlohmann::json::object(),
                         const nlohmann::json& remoteValues = RemoteValues(), bool startAdSdk = true)
        : store(Seeded(folder.Path() / "prefs.json", storedProfile)),
          preferences(*store, [](const std::string&) {}),
          remoteStore(Written(folder.Path() / "remote.json", remoteValues)),
          remoteConfig(*remoteStore, [](const std::string&) {}),
          ads(adSdk, AdTests::TestSettings()),
          native(storeReview) {
        remoteConfig.OnServiceLoaded(QuillonServiceLoadedSignal(&publisher));
        if (!startAdSdk) return;
        ads.InitTesmarAdSDK({});
        adSdk.Initialized.Invoke("ok");
    }

    PolicyClock::Now Clock() {
        return [this] { return now; };
    }

    // The profile as a later start of the game would read it from disk.
    nlohmann::json StoredProfile() const {
        std::ifstream in(folder.Path() / "prefs.json");
        const nlohmann::json file = nlohmann::json::parse(in);
        return nlohmann::json::parse(file.at(PreferencesManager::Key).get<std::string>());
    }

    static std::unique_ptr<Platform::KeyValueStore> Seeded(const fs::path& file, const nlohmann::json& profile) {
        auto kv = std::make_unique<Platform::KeyValueStore>(file);
        if (!profile.empty()) {
            kv->SetString(PreferencesManager::Key, profile.dump());
            kv->Flush();
        }
        return kv;
    }
    static std::unique_ptr<Platform::FileRemoteConfigStore> Written(const fs::path& file, const nlohmann::json& values) {
        std::ofstream(file) << values.dump();
        return std::make_unique<Platform::FileRemoteConfigStore>(file, [](const std::string&) {});
    }

    int64_t now = 1'700'000'000;
    TempFolder folder;
    std::unique_ptr<Platform::KeyValueStore> store;
    PreferencesManager preferences;
    std::unique_ptr<Platform::FileRemoteConfigStore> remoteStore;
    ReadyService publisher;
    RemoteConfigManager remoteConfig;
    AdTests::RecordingAdSdk adSdk;
    AdManager ads;
    CountingStoreReview storeReview;
    IOSNativeManager native;
};

}  // namespace Velmora::Game::PolicyTests
