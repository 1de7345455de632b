/*
 * Shows one challenge template at a time through a swaying preview camera. LoadComposition builds
 * the template, measures a world box around it, picks a camera distance that suits the whole sway
 * and switches the camera on. Update then only advances the sway time and moves the camera,
 * reusing that box and distance until DisposeComposition clears the reference and switches the
 * camera off.
 */
#include "game/challenges/challenge_offer_composition_holder_entity.h"

#include "platform/app/application.h"
#include "platform/di/container.h"
#include "platform/di/prefab_instantiator.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene_system.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Velmora::Game {

void ChallengeOfferCompositionHolderEntity::Describe(Platform::Fields<ChallengeOfferCompositionHolderEntity>& f) {
    f.Field("_previewCamera", &ChallengeOfferCompositionHolderEntity::_previewCamera);
}

void ChallengeOfferCompositionHolderEntity::Inject(Platform::Container& container) {
    // A missing instantiator is tolerated here; it becomes an error only when LoadComposition is
    // called.
    _prefabs = container.TryResolve<Platform::PrefabInstantiator>();
}

void ChallengeOfferCompositionHolderEntity::Awake() {
    ImprovedBehaviour::Awake();
    // Nothing to show yet: an idle camera would draw an empty sky every frame.
    if (Platform::Camera* camera = _previewCamera.Get()) camera->SetEnabled(false);
}

ChallengeOfferCompositionHolderEntity::Framing ChallengeOfferCompositionHolderEntity::Frame(
    const Platform::Vector3& lo, const Platform::Vector3& hi, float pitch, float yaw, float fov, float aspect) {
    const Platform::Quaternion rotation = Platform::Math::Euler(pitch, yaw, 0);
    const Platform::Vector3 forward = rotation * Platform::Math::Forward;
    const Platform::Vector3 right = rotation * Platform::Math::Right;
    const Platform::Vector3 up = rotation * Platform::Math::Up;
    // Dividing by the margin narrows the view used for the sums, which leaves about 8% of room
    // around the box.
    const float tanV = std::tan(fov * 0.5f * Platform::Math::Deg2Rad) / FrameMargin;
    // The floor on the aspect keeps tanH above zero for the division below.
    const float tanH = tanV * std::max(aspect, 0.1f);
    Framing framing;
    framing.centre = (lo + hi) * 0.5f;
    // Each corner, seen from the camera, must lie inside both halves of the view.
    for (int i = 0; i < 8; ++i) {
        const Platform::Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Platform::Vector3 v = corner - framing.centre;
        const float x = std::fabs(glm::dot(v, right)), y = std::fabs(glm::dot(v, up)), z = glm::dot(v, forward);
        // A corner at depth z from the centre is distance + z away from the camera, so it fits
        // when distance is at least x / tanH - z, and likewise for y. With a field of view of 90
        // and a corner at y = 2, z = -1, that is 2 × 1.08 + 1 = 3.16; nearer corners need more
        // distance.
        framing.distance = std::max(framing.distance, std::max(x / tanH, y / tanV) - z);
    }
    // Even a box shrunk to a point keeps the camera one unit from its centre.
    framing.distance = std::max(framing.distance, 1.0f);
    framing.position = framing.centre - forward * framing.distance;
    return framing;
}

void ChallengeOfferCompositionHolderEntity::LoadComposition(const std::string& compositionPath) {
    if (!_prefabs)
        throw std::logic_error("ChallengeOfferCompositionHolderEntity on '" + GetGameObject().Name() +
                               "' was not injected: it cannot load '" + compositionPath + "'");
    Platform::GameObject& composition = _prefabs->Instantiate(compositionPath, GetTransform());
    _compositionGo = &composition;

    Platform::Camera* camera = _previewCamera.Get();
    // Without a camera the composition still stands and is remembered, so DisposeComposition can
    // remove it.
    if (!camera) return;
    // The box starts inside out, so the first corner replaces both ends, and a box still inside
    // out after the loop means nothing was measured.
    _boundsLo = Platform::Vector3(1e30f);
    _boundsHi = Platform::Vector3(-1e30f);
    std::vector<Platform::MeshRenderer*> meshes;
    if (const Platform::Transform* focus = composition.GetTransform().Find(PreviewFocusName)) {
        // The designer's box: a long race is seen at its start, not shrunk to fit its whole lane.
        const Platform::Vector3 half = glm::abs(focus->LossyScale()) * 0.5f;
        // A scale of (4, 2, 6) reaches 2, 1 and 3 to each side of the node. The absolute value
        // above keeps lo below hi for a mirrored node, and the mesh list stays empty, so the loop
        // below cannot widen this box.
        _boundsLo = focus->Position() - half;
        _boundsHi = focus->Position() + half;
    } else {
        composition.GetComponentsInChildren(meshes);
    }
    for (const Platform::MeshRenderer* mesh : meshes) {
        if (!mesh->Enabled() || mesh->Mesh() == Platform::PrimitiveMesh::None) continue;
        const glm::mat4& model = mesh->GetTransform().LocalToWorldMatrix();
        const Platform::Vector3 h = mesh->MeshSize() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            // All eight corners go through the matrix because a turned mesh can have any of them
            // as its extreme in the world.
            const Platform::Vector3 w{model * glm::vec4((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z, 1)};
            _boundsLo = glm::min(_boundsLo, w);
            _boundsHi = glm::max(_boundsHi, w);
        }
    }
    if (_boundsLo.x > _boundsHi.x) {  // nothing drawn: look at the holder itself
        _boundsLo = GetTransform().Position() - Platform::Vector3(2);
        _boundsHi = GetTransform().Position() + Platform::Vector3(2);
    }
    // One distance for the whole sway, so the picture turns without breathing in and out.
    _distance = 0;
    for (const float yaw : {-SwayDegrees, -SwayDegrees * 0.5f, 0.0f, SwayDegrees * 0.5f, SwayDegrees})
        _distance = std::max(_distance, Frame(_boundsLo, _boundsHi, PreviewPitch, yaw, camera->FieldOfView(),
                                              camera->Aspect()).distance);
    const float radius = glm::length(_boundsHi - _boundsLo) * 0.5f;
    // The near plane goes halfway to the sphere around the box, but no closer than 0.3: distance
    // 20 and radius 6 give near 7 and far 42.
    camera->SetNearClipPlane(std::max(0.3f, (_distance - radius) * 0.5f));
    camera->SetFarClipPlane(_distance + radius * 2 + 10);
    _swayTime = 0;
    // The camera is placed before it is enabled, so it does not draw from its previous pose.
    PlaceCamera();
    camera->SetEnabled(true);
}

void ChallengeOfferCompositionHolderEntity::DisposeComposition() {
    if (Platform::GameObject* go = _compositionGo.Get()) Platform::Object::Destroy(go);
    _compositionGo = nullptr;
    if (Platform::Camera* camera = _previewCamera.Get()) camera->SetEnabled(false);
}

void ChallengeOfferCompositionHolderEntity::Update() {
    if (!_compositionGo) return;
    // Unscaled time keeps the sway independent of the game's time scale.
    if (Platform::Application* app = System().App()) _swayTime += app->GetClock().UnscaledDeltaTime();
    PlaceCamera();
}

void ChallengeOfferCompositionHolderEntity::PlaceCamera() {
    Platform::Camera* camera = _previewCamera.Get();
    if (!camera) return;
    // The yaw starts at 0, reaches 20 degrees at 2.25 s, passes 0 at 4.5 s and reaches -20 at 6.75
    // s.
    const float yaw = SwayDegrees * std::sin(_swayTime * 2 * Platform::Math::Pi / SwayPeriod);
    const Platform::Quaternion rotation = Platform::Math::Euler(PreviewPitch, yaw, 0);
    const Platform::Vector3 centre = (_boundsLo + _boundsHi) * 0.5f;
    camera->GetTransform().SetPositionAndRotation(centre - rotation * Platform::Math::Forward * _distance, rotation);
}

}  // namespace Velmora::Game
