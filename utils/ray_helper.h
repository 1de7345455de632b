#pragma once
// Ray casts that want a component of what they hit: true only when the ray hit something
// and that thing (or, for the InParent forms, it or an ancestor) has the component. The
// component and the hit are cleared first, so a miss leaves neither pointing anywhere.
// `layer` is one layer by number, wrapped into 0..31 the way a shift by it wraps.
#include "platform/physics/layer_mask.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/scene/game_object.h"

#include <cstdint>

namespace Velmora::Utils {

class RayHelper {
public:
    RayHelper() = delete;

    // The mask of the single layer `layer` names (n mod 32, negatives wrapping as bits do).
    static uint32_t SingleLayer(int layer) { return 1u << (static_cast<uint32_t>(layer) & 31u); }

    // Unlimited distance, every layer a ray cast tests by default.
    template <typename T>
    static bool RaycastForComponent(const Platform::Ray& ray, T*& component, Platform::RaycastHit& hit) {
        return Cast<T, false>(ray, Platform::Physics::Infinity, Platform::LayerMask::DefaultRaycastLayers, component, hit);
    }
    template <typename T>
    static bool RaycastForComponent(const Platform::Ray& ray, float maxDistance, int layer, T*& component,
                                    Platform::RaycastHit& hit) {
        return Cast<T, false>(ray, maxDistance, SingleLayer(layer), component, hit);
    }
    template <typename T>
    static bool RaycastForComponentInParent(const Platform::Ray& ray, T*& component, Platform::RaycastHit& hit) {
        return Cast<T, true>(ray, Platform::Physics::Infinity, Platform::LayerMask::DefaultRaycastLayers, component, hit);
    }
    template <typename T>
    static bool RaycastForComponentInParent(const Platform::Ray& ray, float maxDistance, int layer, T*& component,
                                            Platform::RaycastHit& hit) {
        return Cast<T, true>(ray, maxDistance, SingleLayer(layer), component, hit);
    }

    // In the flat 2D world: from the ray origin's (x, y) along the direction's (x, y); a ray
    // with no (x, y) direction hits nothing.
    template <typename T>
    static bool RaycastForComponent2D(const Platform::Ray& ray, float maxDistance, int layer, T*& component,
                                      Platform::RaycastHit2D& hit) {
        return Cast2D<T, false>(ray, maxDistance, layer, component, hit);
    }
    template <typename T>
    static bool RaycastForComponentInParent2D(const Platform::Ray& ray, float maxDistance, int layer, T*& component,
                                              Platform::RaycastHit2D& hit) {
        return Cast2D<T, true>(ray, maxDistance, layer, component, hit);
    }

private:
    template <typename T, bool InParent>
    static T* Take(const Platform::GameObject& object) {
        if constexpr (InParent)
            return object.GetComponentInParent<T>();
        else
            return object.GetComponent<T>();
    }

    template <typename T, bool InParent>
    static bool Cast(const Platform::Ray& ray, float maxDistance, uint32_t mask, T*& component, Platform::RaycastHit& hit) {
        component = nullptr;
        hit = {};
        if (!Platform::Physics::Raycast(ray, hit, maxDistance, mask) || !hit.collider) return false;
        component = Take<T, InParent>(hit.collider->GetGameObject());
        return component != nullptr;
    }

    template <typename T, bool InParent>
    static bool Cast2D(const Platform::Ray& ray, float maxDistance, int layer, T*& component, Platform::RaycastHit2D& hit) {
        component = nullptr;
        hit = Platform::Physics2D::Raycast({ray.origin.x, ray.origin.y}, {ray.direction.x, ray.direction.y}, maxDistance,
                                           SingleLayer(layer));
        if (!hit) return false;
        component = Take<T, InParent>(hit.collider->GetGameObject());
        return component != nullptr;
    }
};

}  // namespace Velmora::Utils
