// Each remote value that holds JSON text, given any text: the first byte picks the key,
// the rest is its value. The game keeps its built-in value or reads one it can play with.
#include "fuzz/remote_config_support.h"
#include "game/config/challenge_offer_popup_json_model.h"
#include "game/config/interstitial_json_model.h"
#include "game/config/level_order_json_model.h"
#include "game/config/slot_machine_json_model.h"
#include "game/config/upgrade_prices_json_model.h"
#include "game/config/world_order_json_model.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

using namespace Velmora;

namespace {

// Remote values as the publisher hands them: texts under keys.
class TextStore final : public Platform::IRemoteConfigStore {
public:
    std::map<std::string, std::string, std::less<>> values;
    bool HasKey(std::string_view key) const override { return values.count(key) > 0; }
    std::string GetString(std::string_view key, const std::string& d) const override {
        auto it = values.find(key);
        return it == values.end() ? d : it->second;
    }
    int GetInt(std::string_view, int d) const override { return d; }
    int64_t GetLong(std::string_view, int64_t d) const override { return d; }
    float GetFloat(std::string_view, float d) const override { return d; }
    bool GetBool(std::string_view, bool d) const override { return d; }
};

template <typename Model>
void ReadModel(const std::string& text) {
    std::optional<Model> model;
    try {
        model.emplace(Model::FromJson(text));
    } catch (const std::exception&) {
        return;  // refused with a message: the game keeps its built-in value
    }
    // What it read, it writes as text that reads back.
    try {
        Model::FromJson(model->ToJson());
    } catch (const std::exception&) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* keys[] = {Game::RemoteConfigManager::UpgradePricesKey, Game::RemoteConfigManager::InterstitialKey,
                          Game::RemoteConfigManager::LevelOrderKey,    Game::RemoteConfigManager::WorldOrderKey,
                          Game::RemoteConfigManager::SlotMachineKey,   Game::RemoteConfigManager::ChallengeOfferPopupKey};
    const size_t which = data[0] % std::size(keys);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (which) {
        case 0: ReadModel<Game::UpgradePricesJSONModel>(text); break;
        case 1: ReadModel<Game::InterstitialJSONModel>(text); break;
        case 2: ReadModel<Game::LevelOrderJSONModel>(text); break;
        case 3: ReadModel<Game::WorldOrderJSONModel>(text); break;
        case 4: ReadModel<Game::SlotMachineJSONModel>(text); break;
        default: ReadModel<Game::ChallengeOfferPopupJSONModel>(text); break;
    }
    TextStore store;
    store.values[keys[which]] = text;
    Fuzz::ReadAndCheck(store);
    return 0;
}
