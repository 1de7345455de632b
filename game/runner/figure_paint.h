#pragma once
// The colours of a shaped figure (a runner, a racing dog or horse, a contestant): four
// colour slots, each painted on a list of the figure's mesh parts when it wakes. A placed
// figure takes other colours through overrides of this component, and game code may
// repaint a slot at any time (race runners of one template told apart by colour).
#include "core/improved_behaviour.h"
#include "platform/assets/fields.h"
#include "platform/math/color.h"
#include "platform/scene/ref.h"

#include <vector>

namespace Velmora::Platform {
class MeshRenderer;
}

namespace Velmora::Game {

class FigurePaint final : public Core::ImprovedBehaviour {
public:
    enum class Slot { Body = 0, Legs = 1, Skin = 2, Accent = 3 };

    static void Describe(Platform::Fields<FigurePaint>& f);

    const Platform::Color& GetColor(Slot slot) const;
    void SetColor(Slot slot, const Platform::Color& color);

private:
    using Parts = std::vector<Platform::Ref<Platform::MeshRenderer>>;
    void Awake() override;
    Platform::Color& ColorOf(Slot slot);
    Parts& PartsOf(Slot slot);
    void Paint(Slot slot);

    // Body: torso (and a four-legged figure's trunk); legs; skin: head and hands (or a
    // muzzle); accent: hair, ears, mane, tail, shoes.
    Platform::Color _body = Platform::Color::White();
    Platform::Color _legs = Platform::Color::White();
    Platform::Color _skin = Platform::Color::White();
    Platform::Color _accent = Platform::Color::White();
    Parts _bodyParts;
    Parts _legsParts;
    Parts _skinParts;
    Parts _accentParts;
};

}  // namespace Velmora::Game
