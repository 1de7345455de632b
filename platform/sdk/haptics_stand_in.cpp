/*
 * Feedback calls become HapticRequest values and go through Record, which drops them when
 * unsupported and otherwise stores and counts each one before raising Requested, so a handler
 * already finds the request in the list.
 */
#include "platform/sdk/haptics_stand_in.h"

namespace Velmora::Platform {

void HapticsStandIn::Record(const HapticRequest& request) {
    if (!_supported) return;
    if (_requests.size() == RequestCapacity) _requests.erase(_requests.begin());
    _requests.push_back(request);
    ++_requestCount;
    Requested.Invoke(request);
}

void HapticsStandIn::Notification(HapticNotification type) {
    HapticRequest r;
    r.RequestKind = HapticRequest::Kind::Notification;
    r.NotificationType = type;
    Record(r);
}

void HapticsStandIn::Impact(HapticImpact type) {
    HapticRequest r;
    r.RequestKind = HapticRequest::Kind::Impact;
    r.ImpactType = type;
    Record(r);
}

// A default HapticRequest already carries Kind::Selection.
void HapticsStandIn::Selection() { Record({}); }

}  // namespace Velmora::Platform
