#pragma once
// The review prompt on machines without a store: counts the requests and announces
// each, so a front end can show a note and tests can check when the game asked.
#include "platform/scene/event.h"
#include "platform/sdk/store_review.h"

namespace Velmora::Platform {

class StoreReviewStandIn final : public IStoreReview {
public:
    void RequestReview() override;

    int RequestCount() const { return _requestCount; }

    Event<> Requested;

private:
    int _requestCount = 0;
};

}  // namespace Velmora::Platform
