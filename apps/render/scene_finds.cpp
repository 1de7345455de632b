/*
 * Collect empties the four lists, then Walk descends from each root of the loaded scenes and uses
 * KindsOf to decide which lists an object feeds. The lists last until the next Collect, while the
 * type cache carries over.
 */
#include "apps/render/scene_finds.h"

#include "platform/camera/camera.h"
#include "platform/particles/particle_emitter.h"
#include "platform/scene/game_object.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_system.h"
#include "platform/ui/text_label.h"

namespace Velmora::Render {

namespace {
// One bit per list, so an object's components combine with |: a camera and a label give 1 | 4 = 5.
enum KindBits : uint8_t { CameraKind = 1, MeshKind = 2, LabelKind = 4, EmitterKind = 8 };
}  // namespace

// The casts depend only on the dynamic type, so one answer serves later components of that type, a
// 0 included.
uint8_t SceneFinds::KindsOf(const Platform::Component& component) {
    const std::type_info* type = &typeid(component);
    if (const auto it = _kinds.find(type); it != _kinds.end()) return it->second;
    uint8_t kinds = 0;
    if (dynamic_cast<const Platform::Camera*>(&component)) kinds |= CameraKind;
    if (dynamic_cast<const Platform::MeshRenderer*>(&component)) kinds |= MeshKind;
    if (dynamic_cast<const Platform::TextLabel*>(&component)) kinds |= LabelKind;
    if (dynamic_cast<const Platform::ParticleEmitter*>(&component)) kinds |= EmitterKind;
    _kinds.emplace(type, kinds);
    return kinds;
}

void SceneFinds::Walk(const Platform::GameObject& go) {
    // An inactive object ends the walk for its whole subtree.
    if (!go.ActiveInHierarchy()) return;
    uint8_t kinds = 0;
    for (const auto& c : go.Components()) kinds |= KindsOf(*c);
    // Only an object that holds one of them is asked for it, as a find asks it.
    if (kinds & CameraKind) go.GetComponents(cameras);
    if (kinds & MeshKind) go.GetComponents(meshes);
    if (kinds & LabelKind) go.GetComponents(labels);
    if (kinds & EmitterKind) go.GetComponents(emitters);
    // Recursing after the object's own finds puts parents ahead of their children.
    for (const auto& child : go.GetTransform().Children()) Walk(*child);
}

void SceneFinds::Collect(const Platform::SceneSystem& scenes) {
    cameras.clear();
    meshes.clear();
    labels.clear();
    emitters.clear();
    for (const Platform::Scene* scene : scenes.LoadedScenes())
        for (int i = 0; i < scene->RootCount(); ++i) Walk(scene->GetRoot(i));
}

}  // namespace Velmora::Render
