#pragma once
// One attribution event: the token the attribution service issued for it, nothing else.
#include <string>
#include <utility>

namespace Velmora::Platform {

struct AttributionSdkEvent {
    explicit AttributionSdkEvent(std::string eventToken) : EventToken(std::move(eventToken)) {}
    std::string EventToken;
};

}  // namespace Velmora::Platform
