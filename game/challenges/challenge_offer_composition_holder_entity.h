#pragma once
// Where the challenge offer popup shows a live preview of the offered challenge: loads
// the composition template under its own node and disposes of it again.
#include "core/improved_behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ref.h"

#include <string>

namespace Velmora::Platform {
class Container;
class PrefabInstantiator;
}  // namespace Velmora::Platform

namespace Velmora::Game {

class ChallengeOfferCompositionHolderEntity final : public Core::ImprovedBehaviour {
public:
    void Inject(Platform::Container& container);

    // Builds the template at `compositionPath` under our node and keeps it as the one shown.
    // A previous composition is left in place (DisposeComposition removes only the latest).
    // Throws naming the path when the template cannot be built.
    void LoadComposition(const std::string& compositionPath);
    // Destroys the composition shown; nothing when none is.
    void DisposeComposition();

    Platform::GameObject* CompositionGo() const { return _compositionGo.Get(); }

private:
    Platform::Ref<Platform::GameObject> _compositionGo;
    Platform::PrefabInstantiator* _prefabs = nullptr;  // the container's; outlives the scene's objects
};

}  // namespace Velmora::Game
