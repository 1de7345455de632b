#pragma once
// The finish line's trigger volume. It tells its slot machine when a chain token crosses
// it and when the runner does; at the runner's arrival it switches itself off, so tokens
// that come after the runner are never counted.
#include "platform/assets/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace Velmora::Platform {
class Collider;
}

namespace Velmora::Game {

class FinishBlockEntity;

class FinishTriggerEntity final : public Platform::Component {
public:
    static void Describe(Platform::Fields<FinishTriggerEntity>&) {}

    void OnTriggerEnter(Platform::Collider& other) override;

    FinishBlockEntity* GetFinishBlockEntity() const { return _finishBlockEntity.Get(); }

protected:
    void Awake() override;

private:
    Platform::Ref<FinishBlockEntity> _finishBlockEntity;  // on our object or above it; may be removed before us
    Platform::Collider* _collider = nullptr;          // on our own object: lives as long as we do
};

}  // namespace Velmora::Game
