#pragma once
// Haptics for machines without a haptic engine: every request is kept in order and
// announced, so a desktop front end can flash the screen edge and tests can read what
// the game asked for. Constructed unsupported it behaves like a phone without one:
// requests are dropped.
#include "platform/scene/event.h"
#include "platform/sdk/haptics.h"

#include <vector>

namespace Velmora::Platform {

struct HapticRequest {
    enum class Kind { Notification = 0, Impact = 1, Selection = 2 };
    Kind RequestKind = Kind::Selection;
    HapticNotification NotificationType = HapticNotification::Success;  // for Notification
    HapticImpact ImpactType = HapticImpact::Light;                      // for Impact

    bool operator==(const HapticRequest&) const = default;
};

class HapticsStandIn final : public IHaptics {
public:
    explicit HapticsStandIn(bool supported = true) : _supported(supported) {}

    bool IsSupported() const override { return _supported; }
    void Notification(HapticNotification type) override;
    void Impact(HapticImpact type) override;
    void Selection() override;

    const std::vector<HapticRequest>& Requests() const { return _requests; }
    void ClearRequests() { _requests.clear(); }

    // Raised for every request that a phone would have felt.
    Event<const HapticRequest&> Requested;

private:
    void Record(const HapticRequest& request);

    bool _supported;
    std::vector<HapticRequest> _requests;
};

}  // namespace Velmora::Platform
