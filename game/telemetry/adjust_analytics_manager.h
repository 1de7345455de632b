#pragma once
// Analytics to the attribution SDK: only finished levels that the build has an event
// token for. The tokens (level name -> token issued by the attribution service) are a
// build setting, asset "Settings/Attribution", field "eventIdsByLevelIndex".
#include "core/iserviceable_manager.h"
#include "game/telemetry/ihyper_casual_analytics_manager.h"
#include "platform/assets/asset_database.h"
#include "platform/sdk/attribution_sdk.h"

#include <map>
#include <string>

namespace Velmora::Game {

class AdjustAnalyticsManager final : public IHyperCasualAnalyticsManager, public Core::ServiceableManager {
public:
    static constexpr const char* SettingsPath = "Settings/Attribution";

    using EventIds = std::map<std::string, std::string, std::less<>>;

    // Reads the tokens from the settings asset; throws naming the asset and field when
    // they are missing or malformed.
    AdjustAnalyticsManager(Platform::IAttributionSdk& sdk, Platform::AssetDatabase& assets);
    AdjustAnalyticsManager(Platform::IAttributionSdk& sdk, EventIds eventIdsByLevelIndex);

    // Level names are decimal numbers without leading zeros, tokens 6 lower-case letters
    // and digits, no token used twice.
    static EventIds LoadEventIds(Platform::AssetDatabase& assets);
    const EventIds& EventIdsByLevelIndex() const { return _eventIdsByLevelIndex; }

    void SendLevelFinishedEvent(const std::string& levelName) override;

    // Nothing else is attributed.

private:
    Platform::IAttributionSdk& _sdk;
    EventIds _eventIdsByLevelIndex;
};

}  // namespace Velmora::Game
