#pragma once
// Base of a scene's mediator: built by the scene's container, which initialises and
// disposes it. Its tweens and delayed calls target its anchor and stop at Dispose.
#include "platform/di/lifecycle.h"
#include "platform/scene/lifetime_anchor.h"

namespace Velmora::Platform {
class TweenSystem;
}

namespace Velmora::Core {

class BaseSceneMediator : public Platform::IInitializable, public Platform::IDisposable {
public:
    void Initialize() override {}
    void Dispose() override;

    // The target for the mediator's tweens and delayed calls.
    const Platform::LifetimeAnchor& TweenTarget() const { return _anchor; }

protected:
    explicit BaseSceneMediator(Platform::TweenSystem* tweens) : _tweens(tweens) {}

    Platform::TweenSystem* _tweens;  // the application's; outlives every scene

private:
    Platform::LifetimeAnchor _anchor;
};

}  // namespace Velmora::Core
