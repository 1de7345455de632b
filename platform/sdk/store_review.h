#pragma once
// The platform's store-review prompt. The game only asks; the platform decides whether
// and how a prompt is shown, and never says what the player did.
namespace Velmora::Platform {

class IStoreReview {
public:
    virtual ~IStoreReview() = default;
    virtual void RequestReview() = 0;
};

}  // namespace Velmora::Platform
