#pragma once
// Analytics to the social network's app-events SDK: only the four level reports, as app
// events named by a prefix and the level name ("Finish-Level-20"). Ready once the social
// network service is ready (it may have failed to initialise, and then never is).
#include "core/iserviceable_manager.h"
#include "game/telemetry/ihyper_casual_analytics_manager.h"
#include "platform/sdk/social_sdk.h"

namespace Velmora::Game {

class FacebookAnalyticsManager final : public IHyperCasualAnalyticsManager, public Core::ServiceableManager {
public:
    explicit FacebookAnalyticsManager(Platform::ISocialSdk& sdk) : _sdk(sdk) {}

    void SendLevelLoadedEvent(const std::string& levelName) override { LogAppEvent("Load-Level-", levelName); }
    void SendLevelStartedEvent(const std::string& levelName) override { LogAppEvent("Start-Level-", levelName); }
    void SendLevelFinishedEvent(const std::string& levelName) override { LogAppEvent("Finish-Level-", levelName); }
    void SendLevelFailedEvent(const std::string& levelName) override { LogAppEvent("Fail-Level-", levelName); }

    // Economy decisions are not sent to the social network.

private:
    void LogAppEvent(const char* prefix, const std::string& levelName) {
        _sdk.LogAppEvent(prefix + levelName, std::nullopt);
    }

    Platform::ISocialSdk& _sdk;
};

}  // namespace Velmora::Game
