#pragma once
// The application's composition root: every long-lived service, installed once in a
// fixed order, then the four designer tables of the project record (asset
// "ProjectInstaller") under their identifiers.
#include "game/shared/challenge_result_type.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/asset_ref.h"
#include "platform/di/container.h"
#include "utils/serializable_dictionary.h"

#include <string>
#include <vector>

namespace Velmora::Game {

class ProjectInstaller {
public:
    using TokenPrefabs = std::vector<Platform::AssetRef>;
    using EmojiPrefabs = Utils::SerializableDictionary<ChallengeResultType, std::vector<Platform::AssetRef>>;
    using ChallengeOfferPaths = Utils::SerializableDictionary<int, std::string>;

    static constexpr const char* AssetPath = "ProjectInstaller";

    // Reads the designer record; a bad field is an error naming the asset and the field.
    static ProjectInstaller Load(Platform::AssetDatabase& assets);

    // Runs every installer against the application container, in the boot order.
    void InstallBindings(Platform::Container& container);
    // The installers run, in order: what the boot order tests look at.
    const std::vector<std::string>& InstalledSteps() const { return _installedSteps; }

    TokenPrefabs _tokenPrefabs;
    Platform::AssetRef _tokenGroupPrefab;
    EmojiPrefabs _emojiPrefabs;
    ChallengeOfferPaths _challengeOfferPathsById;

private:
    std::vector<std::string> _installedSteps;
};

}  // namespace Velmora::Game
