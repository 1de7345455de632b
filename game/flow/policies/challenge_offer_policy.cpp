/*
 * Walks the remotely configured offer order against the path table and the profile to find a
 * candidate, then has the injected callback show it. The checks themselves change nothing; the
 * popup request and the progress reset happen only after all of them pass. Showing an offer does
 * not mark it unlocked or skipped here, so the same id is found again until the profile changes.
 */
#include "game/flow/policies/challenge_offer_policy.h"

#include <stdexcept>
#include <utility>

#include "game/config/igame_remote_config_manager.h"
#include "game/profile/ihyper_casual_preferences_manager.h"
#include "platform/di/container.h"

namespace Velmora::Game {

ChallengeOfferPolicy::ChallengeOfferPolicy(const IGameRemoteConfigManager& remoteConfigManager,
                                           IHyperCasualPreferencesManager& preferencesManager,
                                           const ChallengeOfferPathsById& challengeOfferPathsById,
                                           ShowChallengeOfferPopupView showPopupView)
    : _remoteConfigManager(remoteConfigManager),
      _preferencesManager(preferencesManager),
      _challengeOfferPathsById(challengeOfferPathsById),
      _showPopupView(std::move(showPopupView)) {
    // Calling an empty std::function throws, which would otherwise surface only when the first
    // offer falls due.
    if (!_showPopupView)
        throw std::invalid_argument(std::string("ChallengeOfferPolicy: no way to show ") + PopupViewName +
                                    " was given");
}

ChallengeOfferPolicy::ChallengeOfferPolicy(const Platform::Container& container,
                                           const ChallengeOfferPathsById& challengeOfferPathsById,
                                           ShowChallengeOfferPopupView showPopupView)
    : ChallengeOfferPolicy(container.Resolve<IGameRemoteConfigManager>(),
                           container.Resolve<IHyperCasualPreferencesManager>(), challengeOfferPathsById,
                           std::move(showPopupView)) {}

bool ChallengeOfferPolicy::FindNextLockedChallengeOffer(int32_t& id) const {
    // The remote order decides priority: with 5, 3, 8, where 5 is unlocked and 3 has no path, the
    // result is 8.
    for (const int32_t candidate : _remoteConfigManager.ChallengeOfferOrder()) {
        // This test is also what lets the caller look up the path of the returned id.
        if (!_challengeOfferPathsById.ContainsKey(candidate)) continue;
        if (_preferencesManager.IsChallengeOfferUnlocked(candidate)) continue;
        if (_preferencesManager.IsChallengeOfferSkipped(candidate)) continue;
        id = candidate;
        return true;
    }
    id = -1;
    return false;
}

bool ChallengeOfferPolicy::ShouldShowChallengeOfferPopup() {
    if (!_remoteConfigManager.ShowChallengeOffers()) return false;
    int32_t id = -1;
    if (!FindNextLockedChallengeOffer(id)) return false;
    // A refusal keeps the progress: 0.98 returns here without a reset, while 0.99 goes on.
    if (_preferencesManager.ChallengeOfferProgressionRatio() < RequiredProgressionRatio) return false;
    _showPopupView(id, _challengeOfferPathsById.GetValue(id));
    _preferencesManager.ResetChallengeOfferProgressionRatio();
    return true;
}

}  // namespace Velmora::Game
