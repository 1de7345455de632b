/*
 * Keeps the references through which the level code reaches the views, the runner's parts and the
 * objects the level placed. Describe ties the designer-set fields to their names, while the
 * setters fill in the rest once a level is loaded. After that only the list of loose chips is
 * edited, by NoteTokensOffChain, as chips leave the chain.
 */
#include "game/flow/game_scene.h"

#include "game/challenges/base_challenge_entity.h"
#include "game/challenges/challenge_offer_composition_holder_entity.h"
#include "game/runner/camera_target_entity.h"
#include "game/runner/obstacle_entity.h"
#include "game/runner/platform_entity.h"
#include "game/runner/player_entity.h"
#include "game/runner/player_spline_entity.h"
#include "game/runner/token_entity.h"
#include "game/runner/token_group_entity.h"
#include "game/runner/virtual_camera_entity.h"
#include "game/ui/game_view.h"
#include "game/ui/home_view.h"
#include "game/ui/title_bar_view.h"

#include <algorithm>

namespace Velmora::Game {

void GameScene::Describe(Platform::Fields<GameScene>& f) {
    f.Field("_homeView", &GameScene::_homeView)
        .Field("_gameView", &GameScene::_gameView)
        .Field("_titleBarView", &GameScene::_titleBarView)
        .Field("_virtualCameraEntity", &GameScene::_virtualCameraEntity)
        .Field("_cameraTargetEntity", &GameScene::_cameraTargetEntity)
        .Field("_playerEntity", &GameScene::_playerEntity)
        .Field("_playerSplineEntity", &GameScene::_playerSplineEntity)
        .Field("_challengeOfferCompositionHolderEntity", &GameScene::_challengeOfferCompositionHolderEntity);
}

void GameScene::SetPlatformEntity(Game::PlatformEntity* platform) { _platformEntity = platform; }

void GameScene::SetObstacleEntities(const std::vector<Game::ObstacleEntity*>& obstacles) {
    // Replaces the whole list, so obstacles of an earlier call do not pile up.
    _obstacleEntities.assign(obstacles.begin(), obstacles.end());
}

void GameScene::SetLevelEntities(const std::vector<Game::BaseChallengeEntity*>& challenges,
                                 const std::vector<Game::TokenGroupEntity*>& groups,
                                 const std::vector<Game::TokenEntity*>& looseTokens) {
    _challengeEntities.assign(challenges.begin(), challenges.end());
    _tokenGroupEntities.assign(groups.begin(), groups.end());
    _looseTokenEntities.assign(looseTokens.begin(), looseTokens.end());
}

// Moves the given chips to the end of the loose list. With A, B, C in the list and C, A leaving, B
// stays first and the result is B, C, A. Null entries are skipped when appending.
void GameScene::NoteTokensOffChain(std::span<Game::TokenEntity* const> tokens) {
    if (tokens.empty()) return;
    std::vector<const Game::TokenEntity*>& leaving = _leaving;
    leaving.assign(tokens.begin(), tokens.end());
    // Only this copy is sorted, for the binary search below. The span keeps the chain's order,
    // which the appending loop needs.
    std::sort(leaving.begin(), leaving.end());
    // Each leaves its earlier place (and chips already gone leave the list) ...
    std::erase_if(_looseTokenEntities, [&](const Platform::Ref<Game::TokenEntity>& ref) {
        const Game::TokenEntity* t = ref.Get();
        return !t || std::binary_search(leaving.begin(), leaving.end(), t);
    });
    // ... and comes last, in the order the chain let it go.
    for (Game::TokenEntity* token : tokens)
        if (token) _looseTokenEntities.emplace_back(token);
}

}  // namespace Velmora::Game
