#pragma once
// Haptics for machines without a haptic engine: every request is announced, so a desktop
// front end can flash the screen edge, and the latest ones are kept in order (a ring of
// RequestCapacity, so a long play does not pile them up), so tests can read what the
// game asked for. Constructed unsupported it behaves like a phone without one:
// requests are dropped.
#include "platform/scene/event.h"
#include "platform/sdk/haptics.h"

#include <cstddef>
#include <cstdint>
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

    static constexpr size_t RequestCapacity = 256;

    // The latest requests, oldest first, at most RequestCapacity of them.
    const std::vector<HapticRequest>& Requests() const { return _requests; }
    // Every request since construction or the last clear, including those the ring let go.
    uint64_t RequestCount() const { return _requestCount; }
    void ClearRequests() {
        _requests.clear();
        _requestCount = 0;
    }

    // Raised for every request that a phone would have felt.
    Event<const HapticRequest&> Requested;

private:
    void Record(const HapticRequest& request);

    bool _supported;
    std::vector<HapticRequest> _requests;
    uint64_t _requestCount = 0;
};

}  // namespace Velmora::Platform
