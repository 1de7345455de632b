#pragma once
// Where the challenge offer popup shows a live preview of the offered challenge: loads
// the composition template under its own node and disposes of it again. The holder sits
// in the game scene away from the track; its preview camera (designer-set) frames what
// it shows, sways slowly from side to side, and is on only while a composition is shown,
// so the popup's camera image draws the challenge against the sky and nothing of the level.
// A composition may name what to frame with a "PreviewFocus" node (see below).
#include "core/improved_behaviour.h"
#include "platform/assets/fields.h"
#include "platform/camera/camera.h"
#include "platform/math/math.h"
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
    // The view of the preview: from behind the lenses, above, like the runner's camera.
    static constexpr float PreviewPitch = 38.0f;      // degrees down
    static constexpr float SwayDegrees = 20.0f;       // to each side of straight on
    static constexpr float SwayPeriod = 9.0f;         // seconds for a full sway
    static constexpr float FrameMargin = 1.08f;       // room around the composition
    // A node of the composition whose position and scale give the box the preview frames;
    // without one the preview frames every mesh of the composition.
    static constexpr const char* PreviewFocusName = "PreviewFocus";

    // Where a camera of vertical field of view `fov` (degrees) at `aspect` stands to see the
    // whole box lo..hi from the direction of `pitch` and `yaw` (degrees), and how far it is.
    struct Framing {
        Platform::Vector3 position;
        Platform::Vector3 centre;
        float distance = 0;
    };
    static Framing Frame(const Platform::Vector3& lo, const Platform::Vector3& hi, float pitch, float yaw, float fov,
                         float aspect);

    static void Describe(Platform::Fields<ChallengeOfferCompositionHolderEntity>& f);
    void Inject(Platform::Container& container);

    // Builds the template at `compositionPath` under our node and keeps it as the one shown.
    // A previous composition is left in place (DisposeComposition removes only the latest).
    // Throws naming the path when the template cannot be built.
    void LoadComposition(const std::string& compositionPath);
    // Destroys the composition shown; nothing when none is.
    void DisposeComposition();

    Platform::GameObject* CompositionGo() const { return _compositionGo.Get(); }
    // On exactly while a composition is shown; null when the designer set none.
    Platform::Camera* PreviewCamera() const { return _previewCamera.Get(); }
    void SetPreviewCamera(Platform::Camera* camera) { _previewCamera = camera; }

private:
    void Awake() override;
    void Update() override;
    void PlaceCamera();

    Platform::Ref<Platform::GameObject> _compositionGo;
    Platform::Ref<Platform::Camera> _previewCamera;
    Platform::PrefabInstantiator* _prefabs = nullptr;  // the container's; outlives the scene's objects
    Platform::Vector3 _boundsLo{0}, _boundsHi{0};     // of the composition shown, in the world
    float _distance = 0;                               // the widest of the sway's framings
    float _swayTime = 0;
};

}  // namespace Velmora::Game
