/*
 * Passes review popup requests on to the store review object.
 */
#include "game/flow/ios_native_manager.h"

namespace Velmora::Game {

// Returns nothing, so callers can't learn whether a popup appeared.
void IOSNativeManager::ShowReviewPopup() { _storeReview.RequestReview(); }

}  // namespace Velmora::Game
