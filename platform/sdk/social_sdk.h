#pragma once
// The social network's app-events SDK as the game sees it: initialise once, then log app
// events by name. Main-thread only.
#include <functional>
#include <optional>
#include <string_view>

namespace Velmora::Platform {

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    // Starts initialising; `onInitComplete` runs once on the main thread when the SDK has
    // answered, whether it succeeded or not (IsInitialized tells which).
    virtual void Init(std::function<void()> onInitComplete) = 0;
    // An app event with an optional value to sum. Logging before the SDK is initialised is
    // a misuse and throws.
    virtual void LogAppEvent(std::string_view eventName, std::optional<double> valueToSum) = 0;
};

}  // namespace Velmora::Platform
