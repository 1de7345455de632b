#pragma once
// Reads remote values through the game's configuration manager as the game does once the
// publisher is ready, and checks what the game is then promised.
#include "core/base_service.h"
#include "game/config/remote_config_manager.h"
#include "game/telemetry/quillon_service_loaded_signal.h"
#include "platform/sdk/remote_config_store.h"

#include <cmath>
#include <cstdlib>

namespace Velmora::Fuzz {

class ReadyService final : public Core::BaseService {
public:
    ReadyService() { SetIsReady(true); }
};

inline void ReadAndCheck(Platform::IRemoteConfigStore& store) {
    Game::RemoteConfigManager manager(store, [](const std::string&) {});
    ReadyService service;
    manager.OnServiceLoaded(Game::QuillonServiceLoadedSignal(&service));
    const float speed = manager.PlayerSpeed();
    if (!(speed >= 1 && speed <= 100)) std::abort();
    if (manager.LevelReportRewardedMultiplier() < 1) std::abort();
    for (int level : {-1, 0, 1, 2, 50, 1 << 30}) {
        if (manager.GetLuckUpgradePrice(level) < -1 || manager.GetTokenUpgradePrice(level) < -1 ||
            manager.GetIncomeUpgradePrice(level) < -1)
            std::abort();
    }
}

}  // namespace Velmora::Fuzz
