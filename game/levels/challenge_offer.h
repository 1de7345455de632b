#pragma once
// A challenge the player may unlock for a rewarded video: its name and icon, the
// composition shown as a preview, and the levels unlocking it adds to the player's
// waiting and added lists. Stored as
//   {"_name": "Horse Race", "_compositionPrefabPath": "...", "_iconPath": "...", "_levelIds": [21, 22]}
#include "platform/assets/asset_database.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::Game {

class ChallengeOffer {
public:
    // Throws AssetError naming the asset path and the field. `_levelIds` may be left out.
    static ChallengeOffer Load(Platform::AssetDatabase& assets, std::string_view path);

    const std::string& Name() const { return _name; }
    const std::string& CompositionPrefabPath() const { return _compositionPrefabPath; }
    const std::string& IconPath() const { return _iconPath; }
    const std::vector<int32_t>& LevelIds() const { return _levelIds; }

private:
    std::string _name;
    std::string _compositionPrefabPath;
    std::string _iconPath;
    std::vector<int32_t> _levelIds;
};

}  // namespace Velmora::Game
