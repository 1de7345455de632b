// The designer fields of the engine's components and their registration. The fields are
// described here rather than next to each component so that the facilities need only a
// forward declaration of Fields, and so that this file is the one place a designer (or the
// validator's author) reads to learn what the engine's components take.
//
// JSON shapes (every field optional; defaults are the component's own):
//   MeshRenderer     {"_mesh": "box"|"sphere"|"cylinder"|"capsule"|"plane"|"quad"|"none",
//                     "_color": colour, "_castShadows": bool}
//   BoxCollider      {"_center": [x,y,z], "_size": [x,y,z], "_isTrigger": bool, "_friction": n, "_bounciness": n}
//   SphereCollider   {"_center", "_radius", "_isTrigger", "_friction", "_bounciness"}
//   CapsuleCollider  {"_center", "_radius", "_height", "_direction": 0|1|2 (x, y, z), "_isTrigger",
//                     "_friction", "_bounciness"}
//   BoxCollider2D    {"_offset": [x,y], "_size": [x,y], "_isTrigger": bool}
//   CircleCollider2D {"_offset": [x,y], "_radius": n, "_isTrigger": bool}
//   Rigidbody        {"_mass", "_drag", "_angularDrag", "_maxAngularVelocity" (rad/s), "_useGravity",
//                     "_isKinematic", "_constraints": a RigidbodyConstraints name ("FreezeRotation", ...)
//                     or the sum of flag values}
//   Canvas           {"_sortingOrder": int, "_referenceResolution": [w,h], "_match": 0..1}
//   RectTransform    {"_anchorMin": [x,y], "_anchorMax": [x,y], "_pivot": [x,y], "_sizeDelta": [w,h]};
//                    the anchored position is the object's own "position" [x, y, z]
//   Image            {"_color", "_fillAmount": 0..1, "_fillMethod": "Horizontal"|"Vertical"|"Radial90"|
//                     "Radial180"|"Radial360", "_fillOrigin": int, "_sprite": asset path, "_raycastTarget": bool}
//   TextLabel        {"_text": rich text, "_color", "_fontSize", "_alignment": "Left"|"Center"|"Right",
//                     "_space": "screen"|"world", "_outlineWidth": canvas units, "_outlineColor",
//                     "_oneSided": bool (world labels: drawn only from the front)}
//   Button           {"_interactable": bool}
//   CameraImage      {"_camera": path to a Camera (usually set by code: the camera is elsewhere)}
//   Camera           {"_orthographic": bool, "_fieldOfView": degrees, "_orthographicSize", "_near", "_far"}
//   FollowRig        {"_follow": path, "_lookAt": path, "_camera": path to a Camera, "_followOffset": [x,y,z],
//                     "_trackedObjectOffset": [x,y,z], "_damping": [x,y,z] seconds, "_aimDamping": seconds}
//   Spline           {"_nodes": [path, ...], "_samplesPerSegment": int >= 1}
//   Animator         {"_controller": {
//                       "name": text (for messages; default: where it is written),
//                       "parameters": [{"name", "type": "float"|"int"|"bool"|"trigger", "default": n|bool}],
//                       "states": [{"name", "speed": n, "clip": {"name", "length": s, "loop": bool,
//                                   "events": [{"time": s, "method": text}],
//                                   "curves": [{"path": node below the animator's object ("" : itself),
//                                               "property": "position"|"rotation"|"scale",
//                                               "interpolation": "linear"|"smooth"|"step",
//                                               "keys": [{"time": s, "value": [x,y,z] (rotation: Euler
//                                                         degrees) or [x,y,z,w] (a rotation quaternion)}]}]}}],
//                       "transitions": [{"from": state ("" or absent: any state), "to": state,
//                                        "conditions": [{"parameter", "mode": "If"|"IfNot"|"Greater"|"Less"|
//                                                        "Equals"|"NotEqual", "threshold": n}],
//                                        "hasExitTime": bool, "exitTime": n, "canTransitionToSelf": bool,
//                                        "duration": s (the blend into the new state, default 0.15)}],
//                       "defaultState": state}}
//   ParticleEmitter  {"_duration": s, "_loop", "_playOnAwake", "_maxParticles": int, "_rate": per s,
//                     "_bursts": [[time, count], ...], "_lifetime"/"_speed"/"_size"/"_spin": [min, max],
//                     "_cone": degrees about up, "_radius", "_gravity": [x,y,z], "_drag": per s,
//                     "_sizeOverLifetime": [birth, death], "_startColors": [colour, ...],
//                     "_colorOverLifetime": [colour, ...], "_space": "local"|"world"|"ui",
//                     "_material": "disc"|"square"|"spark", "_destroyWhenDone": bool,
//                     "_travel": [from age, to age] (flight to a target), "_sprite": asset path (UI space)}
//   Tilemap          {"_cells": [{"cell": [x,y,z], "tile": name, "sprite": asset path}]}; cells naming the
//                    same tile share it (the sprite given first holds)
//
// Four fields go through their component's setter instead of straight into the member,
// because the setter does work the component relies on: the animator's controller (checked,
// parameters made, default state entered), the spline's samples per segment (at least 1),
// the capsule's direction (0..2) and the tile map's cells (the bounds grow). Fields has no custom readers, so
// each of those is a specialisation of Fields<T>::Field for that member's type.
#include "platform/assets/engine_components.h"

#include "platform/animation/animator.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/component_registry.h"
#include "platform/camera/camera.h"
#include "platform/camera/follow_rig.h"
#include "platform/particles/particle_emitter.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/spline/spline.h"
#include "platform/tilemap/tilemap.h"
#include "platform/ui/button.h"
#include "platform/ui/camera_image.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Velmora::Platform {

namespace {

using Json = nlohmann::json;

// Reads the keys of one JSON object of a nested designer value, naming each by its path
// inside the field ("states[1].clip.length") when it is wrong.
class NestedReader {
public:
    NestedReader(const Json& j, FieldReadContext& ctx, std::string path, std::initializer_list<const char*> keys)
        : _j(j), _ctx(ctx), _path(std::move(path)) {
        if (!j.is_object()) Fail("expected an object, got " + FieldCodec::Describe(j));
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) {
                std::string list;
                for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
                Fail("unknown key '" + key + "'; expected " + list);
            }
        }
    }

    bool Has(const char* key) const { return _j.contains(key); }
    std::string Path(const char* key) const { return _path.empty() ? key : _path + "." + key; }

    template <typename V>
    void Optional(const char* key, V& out) const {
        if (!Has(key)) return;
        _ctx.PushElement(Path(key));
        FieldCodec::Read(out, _j[key], _ctx);
        _ctx.PopElement();
    }
    template <typename V>
    void Required(const char* key, V& out) const {
        if (!Has(key)) Fail("needs \"" + std::string(key) + "\"");
        Optional(key, out);
    }
    // A list of nested objects, each read by `read(element, path)`.
    template <typename F>
    void List(const char* key, F read) const {
        if (!Has(key)) return;
        const Json& list = _j[key];
        if (!list.is_array()) {
            _ctx.PushElement(Path(key));
            _ctx.Fail("expected a list, got " + FieldCodec::Describe(list));
        }
        for (size_t i = 0; i < list.size(); ++i) read(list[i], Path(key) + "[" + std::to_string(i) + "]");
    }
    template <typename E>
    void Name(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names) const {
        if (!Has(key)) return;
        std::string text;
        Optional(key, text);
        for (const auto& [n, v] : names)
            if (text == n) {
                out = v;
                return;
            }
        std::string list;
        for (const auto& entry : names) list += (list.empty() ? "" : ", ") + std::string(entry.first);
        _ctx.PushElement(Path(key));
        _ctx.Fail("unknown value \"" + text + "\"; expected one of " + list);
    }

    [[noreturn]] void Fail(const std::string& what) const {
        if (!_path.empty()) _ctx.PushElement(_path);
        _ctx.Fail(what);
    }

private:
    const Json& _j;
    FieldReadContext& _ctx;
    std::string _path;
};

AnimatorController ReadController(const Json& j, FieldReadContext& ctx) {
    AnimatorController c;
    const NestedReader top(j, ctx, "", {"name", "parameters", "states", "transitions", "defaultState"});
    c.name = ctx.Where();
    top.Optional("name", c.name);
    top.List("parameters", [&](const Json& e, const std::string& path) {
        const NestedReader r(e, ctx, path, {"name", "type", "default"});
        AnimatorParameter p;
        r.Required("name", p.name);
        r.Name("type", p.type, {{"float", AnimatorParameterType::Float}, {"int", AnimatorParameterType::Int},
                                {"bool", AnimatorParameterType::Bool}, {"trigger", AnimatorParameterType::Trigger}});
        if (r.Has("default") && e["default"].is_boolean()) {
            bool b = false;
            r.Optional("default", b);
            p.defaultValue = b ? 1.0f : 0.0f;
        } else {
            r.Optional("default", p.defaultValue);
        }
        c.parameters.push_back(std::move(p));
    });
    top.List("states", [&](const Json& e, const std::string& path) {
        const NestedReader r(e, ctx, path, {"name", "speed", "clip"});
        AnimatorState s;
        r.Required("name", s.name);
        r.Optional("speed", s.speed);
        s.clip.name = s.name;
        if (r.Has("clip")) {
            const NestedReader clip(e["clip"], ctx, r.Path("clip"), {"name", "length", "loop", "events", "curves"});
            clip.Optional("name", s.clip.name);
            clip.Optional("length", s.clip.length);
            clip.Optional("loop", s.clip.loop);
            clip.List("events", [&](const Json& ev, const std::string& evPath) {
                const NestedReader er(ev, ctx, evPath, {"time", "method"});
                AnimationEvent event;
                er.Required("time", event.time);
                er.Required("method", event.method);
                s.clip.events.push_back(std::move(event));
            });
            clip.List("curves", [&](const Json& cj, const std::string& cPath) {
                const NestedReader cr(cj, ctx, cPath, {"path", "property", "interpolation", "keys"});
                ClipCurve curve;
                cr.Optional("path", curve.path);
                if (!cr.Has("property")) cr.Fail("needs \"property\"");
                cr.Name("property", curve.property, {{"position", AnimationProperty::Position}, {"rotation", AnimationProperty::Rotation},
                                                     {"scale", AnimationProperty::Scale}});
                cr.Name("interpolation", curve.interpolation, {{"linear", AnimationInterpolation::Linear},
                                                               {"smooth", AnimationInterpolation::Smooth},
                                                               {"step", AnimationInterpolation::Step}});
                if (!cr.Has("keys")) cr.Fail("needs \"keys\"");
                cr.List("keys", [&](const Json& kj, const std::string& kPath) {
                    const NestedReader kr(kj, ctx, kPath, {"time", "value"});
                    AnimationKey key;
                    kr.Required("time", key.time);
                    if (!kr.Has("value")) kr.Fail("needs \"value\"");
                    const Json& v = kj["value"];
                    const bool quaternion = curve.property == AnimationProperty::Rotation && v.is_array() && v.size() == 4;
                    if (!curve.keys.empty() && quaternion != curve.quaternionKeys) {
                        ctx.PushElement(kPath + ".value");
                        ctx.Fail("mixes Euler angles [x, y, z] and quaternions [x, y, z, w] in one curve");
                    }
                    curve.quaternionKeys = quaternion;
                    if (quaternion) {
                        Vector4 q{0, 0, 0, 1};
                        kr.Required("value", q);
                        key.rotation = glm::normalize(Quaternion(q.w, q.x, q.y, q.z));
                    } else {
                        kr.Required("value", key.value);
                    }
                    curve.keys.push_back(key);
                });
                s.clip.curves.push_back(std::move(curve));
            });
        }
        c.states.push_back(std::move(s));
    });
    top.List("transitions", [&](const Json& e, const std::string& path) {
        const NestedReader r(e, ctx, path, {"from", "to", "conditions", "hasExitTime", "exitTime", "canTransitionToSelf", "duration"});
        AnimatorTransition t;
        r.Optional("from", t.from);
        r.Required("to", t.to);
        r.Optional("hasExitTime", t.hasExitTime);
        r.Optional("exitTime", t.exitTime);
        r.Optional("canTransitionToSelf", t.canTransitionToSelf);
        r.Optional("duration", t.duration);
        r.List("conditions", [&](const Json& ce, const std::string& cPath) {
            const NestedReader cr(ce, ctx, cPath, {"parameter", "mode", "threshold"});
            AnimatorCondition cond;
            cr.Required("parameter", cond.parameter);
            cr.Name("mode", cond.mode, {{"If", AnimatorConditionMode::If}, {"IfNot", AnimatorConditionMode::IfNot},
                                        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
                                        {"Equals", AnimatorConditionMode::Equals}, {"NotEqual", AnimatorConditionMode::NotEqual}});
            cr.Optional("threshold", cond.threshold);
            t.conditions.push_back(std::move(cond));
        });
        c.transitions.push_back(std::move(t));
    });
    top.Optional("defaultState", c.defaultState);
    return c;
}

}  // namespace

// ---- fields that go through a setter ----------------------------------------------------

template <>
template <>
Fields<Animator>& Fields<Animator>::Field(std::string name, std::shared_ptr<const AnimatorController> Animator::*member) {
    if (member != &Animator::_controller) throw std::logic_error("Only the animator's controller is read as a controller");
    return Add(std::move(name), [](Animator& self, const Json& j, FieldReadContext& ctx) {
        // Read once per template: every animator placed from it shares the controller. One
        // that is named by where it is written is read again where that place differs.
        const AssetDatabase* cache = ctx.TemplateCache();
        std::shared_ptr<const AnimatorController> controller = cache ? cache->Made<AnimatorController>(j) : nullptr;
        if (controller && !j.contains("name") && controller->name != ctx.Where()) controller = nullptr;
        if (!controller) {
            controller = std::make_shared<const AnimatorController>(ReadController(j, ctx));
            if (cache) cache->KeepMade(j, controller);
        }
        // The animator's own message starts with the controller's name, which by default is
        // where it is written, already said by the context.
        const std::string prefix = "Animator controller '" + controller->name + "' (on '" + self.GetGameObject().Name() + "'): ";
        try {
            self.SetController(std::move(controller));
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            ctx.Fail(what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what);
        }
    });
}

template <>
template <>
Fields<Spline>& Fields<Spline>::Field(std::string name, int Spline::*member) {
    if (member != &Spline::_samplesPerSegment) throw std::logic_error("Only the spline's samples per segment is an int field");
    return Add(std::move(name), [](Spline& self, const Json& j, FieldReadContext& ctx) {
        int samples = 0;
        FieldCodec::Read(samples, j, ctx);
        if (samples < 1) ctx.Fail("samples per segment must be at least 1, got " + std::to_string(samples));
        self.SetSamplesPerSegment(samples);
    });
}

template <>
template <>
Fields<CapsuleCollider>& Fields<CapsuleCollider>::Field(std::string name, int CapsuleCollider::*member) {
    if (member != &CapsuleCollider::_direction) throw std::logic_error("Only the capsule's direction is an int field");
    return Add(std::move(name), [](CapsuleCollider& self, const Json& j, FieldReadContext& ctx) {
        self.SetDirection(static_cast<int>(FieldCodec::ReadInteger(j, ctx, 0, 2)));
    });
}

template <>
template <>
Fields<Tilemap>& Fields<Tilemap>::Field(std::string name, decltype(Tilemap::_cells) Tilemap::*member) {
    if (member != &Tilemap::_cells) throw std::logic_error("Only the tile map's cells are read as cells");
    return Add(std::move(name), [](Tilemap& self, const Json& j, FieldReadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list of {\"cell\": [x, y, z], \"tile\": name}, got " + FieldCodec::Describe(j));
        std::map<std::string, std::shared_ptr<const Tile>> shared;
        for (size_t i = 0; i < j.size(); ++i) {
            const NestedReader r(j[i], ctx, "[" + std::to_string(i) + "]", {"cell", "tile", "sprite"});
            Vector3Int cell{0, 0, 0};
            Tile tile;
            r.Required("cell", cell);
            r.Required("tile", tile.name);
            r.Optional("sprite", tile.sprite);
            auto& slot = shared[tile.name];
            if (!slot) slot = std::make_shared<const Tile>(std::move(tile));
            self.SetTile(cell, slot);
        }
    });
}

// ---- field lists ------------------------------------------------------------------------

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    f.Enum("_mesh", &MeshRenderer::_mesh,
           {{"none", PrimitiveMesh::None}, {"box", PrimitiveMesh::Box}, {"sphere", PrimitiveMesh::Sphere},
            {"cylinder", PrimitiveMesh::Cylinder}, {"capsule", PrimitiveMesh::Capsule}, {"plane", PrimitiveMesh::Plane},
            {"quad", PrimitiveMesh::Quad}, {"chip", PrimitiveMesh::Chip}});
    f.Field("_color", &MeshRenderer::_color).Field("_castShadows", &MeshRenderer::_castShadows);
    f.Field("_inlayColor", &MeshRenderer::_inlayColor);
}

void BoxCollider::Describe(Fields<BoxCollider>& f) {
    f.Field("_center", &BoxCollider::_center).Field("_size", &BoxCollider::_size);
    f.Field("_isTrigger", &BoxCollider::_isTrigger).Field("_friction", &BoxCollider::_friction);
    f.Field("_bounciness", &BoxCollider::_bounciness);
}

void SphereCollider::Describe(Fields<SphereCollider>& f) {
    f.Field("_center", &SphereCollider::_center).Field("_radius", &SphereCollider::_radius);
    f.Field("_isTrigger", &SphereCollider::_isTrigger).Field("_friction", &SphereCollider::_friction);
    f.Field("_bounciness", &SphereCollider::_bounciness);
}

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    f.Field("_center", &CapsuleCollider::_center).Field("_radius", &CapsuleCollider::_radius);
    f.Field("_height", &CapsuleCollider::_height);
    f.Field("_direction", &CapsuleCollider::_direction);
    f.Field("_isTrigger", &CapsuleCollider::_isTrigger).Field("_friction", &CapsuleCollider::_friction);
    f.Field("_bounciness", &CapsuleCollider::_bounciness);
}

void BoxCollider2D::Describe(Fields<BoxCollider2D>& f) {
    f.Field("_offset", &BoxCollider2D::_offset).Field("_size", &BoxCollider2D::_size);
    f.Field("_isTrigger", &BoxCollider2D::_isTrigger);
}

void CircleCollider2D::Describe(Fields<CircleCollider2D>& f) {
    f.Field("_offset", &CircleCollider2D::_offset).Field("_radius", &CircleCollider2D::_radius);
    f.Field("_isTrigger", &CircleCollider2D::_isTrigger);
}

void Rigidbody::Describe(Fields<Rigidbody>& f) {
    f.Field("_mass", &Rigidbody::_mass).Field("_drag", &Rigidbody::_drag).Field("_angularDrag", &Rigidbody::_angularDrag);
    f.Field("_maxAngularVelocity", &Rigidbody::_maxAngularVelocity);
    f.Field("_useGravity", &Rigidbody::_useGravity).Field("_isKinematic", &Rigidbody::_isKinematic);
    using C = RigidbodyConstraints;
    f.Flags("_constraints", &Rigidbody::_constraints,
           {{"None", C::None}, {"FreezePositionX", C::FreezePositionX}, {"FreezePositionY", C::FreezePositionY},
            {"FreezePositionZ", C::FreezePositionZ}, {"FreezeRotationX", C::FreezeRotationX},
            {"FreezeRotationY", C::FreezeRotationY}, {"FreezeRotationZ", C::FreezeRotationZ},
            {"FreezePosition", C::FreezePosition}, {"FreezeRotation", C::FreezeRotation}, {"FreezeAll", C::FreezeAll}});
}

void Canvas::Describe(Fields<Canvas>& f) {
    f.Field("_sortingOrder", &Canvas::_sortingOrder).Field("_referenceResolution", &Canvas::_referenceResolution);
    f.Field("_match", &Canvas::_match);
}

void RectTransform::Describe(Fields<RectTransform>& f) {
    f.Field("_anchorMin", &RectTransform::_anchorMin).Field("_anchorMax", &RectTransform::_anchorMax);
    f.Field("_pivot", &RectTransform::_pivot).Field("_sizeDelta", &RectTransform::_sizeDelta);
}

void Image::Describe(Fields<Image>& f) {
    f.Field("_color", &Image::_color).Field("_fillAmount", &Image::_fillAmount);
    f.Enum("_fillMethod", &Image::_fillMethod,
           {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial90", FillMethod::Radial90},
            {"Radial180", FillMethod::Radial180}, {"Radial360", FillMethod::Radial360}});
    f.Field("_fillOrigin", &Image::_fillOrigin).Field("_sprite", &Image::_sprite);
    f.Field("_raycastTarget", &Image::_raycastTarget);
}

void TextLabel::Describe(Fields<TextLabel>& f) {
    f.Field("_text", &TextLabel::_text).Field("_color", &TextLabel::_color).Field("_fontSize", &TextLabel::_fontSize);
    f.Enum("_alignment", &TextLabel::_alignment,
           {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
    f.Enum("_space", &TextLabel::_space, {{"screen", TextSpace::Screen}, {"world", TextSpace::World}});
    f.Field("_outlineWidth", &TextLabel::_outlineWidth).Field("_outlineColor", &TextLabel::_outlineColor);
    f.Field("_oneSided", &TextLabel::_oneSided);
}

void Button::Describe(Fields<Button>& f) { f.Field("_interactable", &Button::_interactable); }

void CameraImage::Describe(Fields<CameraImage>& f) { f.Field("_camera", &CameraImage::_camera); }

void Camera::Describe(Fields<Camera>& f) {
    f.Field("_orthographic", &Camera::_orthographic).Field("_fieldOfView", &Camera::_fieldOfView);
    f.Field("_orthographicSize", &Camera::_orthographicSize).Field("_near", &Camera::_near).Field("_far", &Camera::_far);
}

void FollowRig::Describe(Fields<FollowRig>& f) {
    f.Field("_follow", &FollowRig::_follow).Field("_lookAt", &FollowRig::_lookAt).Field("_camera", &FollowRig::_camera);
    f.Field("_followOffset", &FollowRig::_followOffset).Field("_trackedObjectOffset", &FollowRig::_trackedObjectOffset);
    f.Field("_damping", &FollowRig::_damping).Field("_aimDamping", &FollowRig::_aimDamping);
}

void Spline::Describe(Fields<Spline>& f) {
    f.Field("_nodes", &Spline::_nodes).Field("_samplesPerSegment", &Spline::_samplesPerSegment);
}

void Animator::Describe(Fields<Animator>& f) { f.Field("_controller", &Animator::_controller); }

void Tilemap::Describe(Fields<Tilemap>& f) { f.Field("_cells", &Tilemap::_cells); }

void ParticleEmitter::Describe(Fields<ParticleEmitter>& f) {
    using E = ParticleEmitter;
    f.Field("_duration", &E::_duration).Field("_loop", &E::_loop).Field("_playOnAwake", &E::_playOnAwake);
    f.Field("_maxParticles", &E::_maxParticles).Field("_rate", &E::_rate).Field("_bursts", &E::_bursts);
    f.Field("_lifetime", &E::_lifetime).Field("_speed", &E::_speed).Field("_size", &E::_size).Field("_spin", &E::_spin);
    f.Field("_cone", &E::_cone).Field("_radius", &E::_radius).Field("_gravity", &E::_gravity).Field("_drag", &E::_drag);
    f.Field("_sizeOverLifetime", &E::_sizeOverLifetime).Field("_startColors", &E::_startColors);
    f.Field("_colorOverLifetime", &E::_colorOverLifetime);
    f.Enum("_space", &E::_space,
           {{"local", ParticleSpace::Local}, {"world", ParticleSpace::World}, {"ui", ParticleSpace::Ui}});
    f.Enum("_material", &E::_material,
           {{"disc", ParticleMaterial::Disc}, {"square", ParticleMaterial::Square}, {"spark", ParticleMaterial::Spark}});
    f.Field("_destroyWhenDone", &E::_destroyWhenDone).Field("_travel", &E::_travel).Field("_sprite", &E::_sprite);
}

// ---- registration -----------------------------------------------------------------------

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<CircleCollider2D>("CircleCollider2D");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Image>("Image");
    registry.Register<TextLabel>("TextLabel");
    registry.Register<Button>("Button");
    registry.Register<CameraImage>("CameraImage");
    registry.Register<Camera>("Camera");
    registry.Register<FollowRig>("FollowRig");
    registry.Register<Spline>("Spline");
    registry.Register<Animator>("Animator");
    registry.Register<Tilemap>("Tilemap");
    registry.Register<ParticleEmitter>("ParticleEmitter");
}

}  // namespace Velmora::Platform
