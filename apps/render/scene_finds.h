#pragma once
// What the renderer reads from the loaded scenes each frame (cameras, mesh renderers,
// labels, particle emitters), found in one walk: the lists a find of each type would
// return (active objects, hierarchy order), with each component type sorted once
// instead of a cast per component per type.
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Velmora::Platform {
class Camera;
class Component;
class GameObject;
class MeshRenderer;
class ParticleEmitter;
class SceneSystem;
class TextLabel;
}  // namespace Velmora::Platform

namespace Velmora::Render {

class SceneFinds {
public:
    void Collect(const Platform::SceneSystem& scenes);

    std::vector<Platform::Camera*> cameras;
    std::vector<Platform::MeshRenderer*> meshes;
    std::vector<Platform::TextLabel*> labels;
    std::vector<Platform::ParticleEmitter*> emitters;

private:
    void Walk(const Platform::GameObject& go);
    uint8_t KindsOf(const Platform::Component& component);

    std::unordered_map<const std::type_info*, uint8_t> _kinds;
};

}  // namespace Velmora::Render
