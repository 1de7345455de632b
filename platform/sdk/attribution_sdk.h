#pragma once
// The attribution SDK as the game sees it: started by its scene object, then tracks events
// by token. Main-thread only.
#include "platform/sdk/attribution_sdk_config.h"
#include "platform/sdk/attribution_sdk_event.h"

#include <string_view>

namespace Velmora::Platform {

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;

    virtual void Start(const AttributionSdkConfig& config) = 0;
    virtual bool IsStarted() const = 0;
    // Tracking before Start, or with a token that is not 6 lower-case letters and digits,
    // is a misuse and throws.
    virtual void TrackEvent(const AttributionSdkEvent& event) = 0;

    // The form the attribution service issues tokens in.
    static bool IsWellFormedToken(std::string_view token) {
        if (token.size() != 6) return false;
        for (char ch : token)
            if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))) return false;
        return true;
    }
};

}  // namespace Velmora::Platform
