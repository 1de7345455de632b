#pragma once
// The publisher's SDK as the game sees it: its own start scene, which gates the boot, and
// its analytics reports. Everything here is main-thread only.
#include "platform/sdk/publisher_sdk_event_parameters.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Velmora::Platform {

class IPublisherSdk {
public:
    virtual ~IPublisherSdk() = default;

    // Runs once, on the main thread, when the SDK's start scene is over. A handler set after
    // that moment is not called: the composition root wires it before the first frame.
    virtual void SetScenePassedHandler(std::function<void()> handler) = 0;
    virtual bool HasPassedStartScene() const = 0;

    // Analytics. Reports before the start scene has passed are a misuse and throw.
    virtual void ReportLevelStarted(int32_t level) = 0;
    virtual void ReportLevelCompleted(int32_t level) = 0;
    virtual void ReportLevelFailed(int32_t level) = 0;
    // `parameters` may be null: an event with no parameters.
    virtual void ReportCustomEvent(std::string_view eventName, int32_t level,
                                   const PublisherSdkEventParameters* parameters) = 0;
};

}  // namespace Velmora::Platform
