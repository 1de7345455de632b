#pragma once
// The engine's own components under the names designers write in templates: "MeshRenderer",
// "BoxCollider", "SphereCollider", "CapsuleCollider", "BoxCollider2D", "CircleCollider2D",
// "Rigidbody", "Canvas", "RectTransform", "Image", "TextLabel", "Button", "Camera",
// "FollowRig", "Spline", "Animator", "Tilemap". Their designer fields are described in
// engine_components.cpp, which opens with the JSON shape of each.
namespace Velmora::Platform {

class ComponentRegistry;

// Safe to call more than once on the same registry.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace Velmora::Platform
