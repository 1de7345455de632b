#pragma once
// Base of most game components: keeps its own scene node at hand and takes its tweens
// with it when destroyed.
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace Velmora::Core {

class ImprovedBehaviour : public Platform::Component {
public:
    Platform::Transform& Transform() const { return *_transform; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Transform* _transform = nullptr;  // our own node; lives as long as we do
};

}  // namespace Velmora::Core
