#pragma once
// An object that is not in any scene, for plain objects (a mediator, a service) that
// start tweens and delayed calls: they target the anchor, which dies with its owner.
#include "platform/scene/object.h"

namespace Velmora::Platform {

class LifetimeAnchor final : public Object {
private:
    void RequestDestroy(bool) override {}  // lives exactly as long as its owner
};

}  // namespace Velmora::Platform
