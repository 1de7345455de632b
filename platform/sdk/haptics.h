#pragma once
// The phone's haptic engine: short notification, impact and selection feedback. Where
// the device has no haptic engine the calls do nothing.
namespace Velmora::Platform {

enum class HapticNotification { Success = 0, Warning = 1, Error = 2 };
enum class HapticImpact { Light = 0, Medium = 1, Heavy = 2 };

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual bool IsSupported() const = 0;
    virtual void Notification(HapticNotification type) = 0;
    virtual void Impact(HapticImpact type) = 0;
    virtual void Selection() = 0;
};

}  // namespace Velmora::Platform
