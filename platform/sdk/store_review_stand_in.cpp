/*
 * Counts each review request, then raises Requested, so listeners already see the new count.
 */
#include "platform/sdk/store_review_stand_in.h"

namespace Velmora::Platform {

void StoreReviewStandIn::RequestReview() {
    ++_requestCount;
    Requested.Invoke();
}

}  // namespace Velmora::Platform
