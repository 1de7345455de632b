#include "game/challenges/challenge_offer_composition_holder_entity.h"

#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"

#include <stdexcept>

namespace Velmora::Game {

void ChallengeOfferCompositionHolderEntity::Inject(Platform::Container& container) {
    _prefabs = container.TryResolve<Platform::PrefabInstantiator>();
}

void ChallengeOfferCompositionHolderEntity::LoadComposition(const std::string& compositionPath) {
    if (!_prefabs)
        throw std::logic_error("ChallengeOfferCompositionHolderEntity on '" + GetGameObject().Name() +
                               "' was not injected: it cannot load '" + compositionPath + "'");
    _compositionGo = &_prefabs->Instantiate(compositionPath, GetTransform());
}

void ChallengeOfferCompositionHolderEntity::DisposeComposition() {
    if (Platform::GameObject* go = _compositionGo.Get()) Platform::Object::Destroy(go);
    _compositionGo = nullptr;
}

}  // namespace Velmora::Game
