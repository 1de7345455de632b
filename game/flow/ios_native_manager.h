#pragma once
// The native service over the platform's store-review facility. Used on every
// platform: where there is no store, the facility is a stand-in that only records.
#include "game/shared/inative_manager.h"
#include "platform/sdk/store_review.h"

namespace Velmora::Game {

class IOSNativeManager final : public INativeManager {
public:
    // The store-review facility must outlive the manager.
    explicit IOSNativeManager(Platform::IStoreReview& storeReview) : _storeReview(storeReview) {}

    void ShowReviewPopup() override;

private:
    Platform::IStoreReview& _storeReview;
};

}  // namespace Velmora::Game
