#pragma once
// The two A/B switches of the upgrade flow.
#include "game/config/upgrade_button_rewarded_video_option.h"
#include "game/config/upgrade_option.h"

namespace Velmora::Game {

class IABManager {
public:
    virtual ~IABManager() = default;
    virtual Game::UpgradeOption UpgradeOption() const = 0;
    virtual Game::UpgradeButtonRewardedVideoOption UpgradeButtonRewardedVideoOption() const = 0;
};

}  // namespace Velmora::Game
