#pragma once
// Picks the next challenge offer and decides, at the level end, whether its popup
// follows the level report: offers must be switched on remotely, a locked offer must be
// left, and the profile's offer progress must be full.
#include <cstdint>
#include <functional>
#include <string>

#include "utils/serializable_dictionary.h"

namespace Velmora::Platform {
class Container;
}

namespace Velmora::Game {

class IGameRemoteConfigManager;
class IHyperCasualPreferencesManager;

class ChallengeOfferPolicy {
public:
    static constexpr const char* PopupViewName = "ChallengeOfferPopupView";
    // Progress at or above this shows the offer; float steps may fall just short of 1.
    static constexpr float RequiredProgressionRatio = 0.99f;

    using ChallengeOfferPathsById = Utils::SerializableDictionary<int, std::string>;
    // Shows the popup named PopupViewName, whose initialiser loads the challenge offer
    // record at recordPath and hands it to the view's InitWithData(id, record).
    using ShowChallengeOfferPopupView = std::function<void(int32_t id, const std::string& recordPath)>;

    // The services and the table are the application's and outlive the policy. Throws
    // std::invalid_argument when showPopupView is empty.
    ChallengeOfferPolicy(const IGameRemoteConfigManager& remoteConfigManager,
                         IHyperCasualPreferencesManager& preferencesManager,
                         const ChallengeOfferPathsById& challengeOfferPathsById,
                         ShowChallengeOfferPopupView showPopupView);
    // Resolves IGameRemoteConfigManager and IHyperCasualPreferencesManager.
    ChallengeOfferPolicy(const Platform::Container& container, const ChallengeOfferPathsById& challengeOfferPathsById,
                         ShowChallengeOfferPopupView showPopupView);

    // The first id of the remote offer order that has a record path and is neither
    // unlocked nor skipped in the profile; -1 and false when there is none.
    bool FindNextLockedChallengeOffer(int32_t& id) const;
    // True when the popup was requested; the offer progress then starts again from 0.
    bool ShouldShowChallengeOfferPopup();

private:
    const IGameRemoteConfigManager& _remoteConfigManager;
    IHyperCasualPreferencesManager& _preferencesManager;
    const ChallengeOfferPathsById& _challengeOfferPathsById;
    ShowChallengeOfferPopupView _showPopupView;
};

}  // namespace Velmora::Game
