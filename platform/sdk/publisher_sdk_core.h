#pragma once
// Marks the publisher SDK's core object, the one it keeps alive across scene loads. The
// intro scene looks for it to know whether the SDK is part of this build.
#include "platform/scene/component.h"

namespace Velmora::Platform {

class PublisherSdkCore final : public Component {};

}  // namespace Velmora::Platform
