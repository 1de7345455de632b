#pragma once
// The little the game asks of the phone's own system: the store-review prompt.
namespace Velmora::Game {

class INativeManager {
public:
    virtual ~INativeManager() = default;
    // Asks the store for a rating prompt; the store decides whether one appears.
    virtual void ShowReviewPopup() = 0;
};

}  // namespace Velmora::Game
