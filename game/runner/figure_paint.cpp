/*
 * Holds one colour and one list of mesh renderers for each slot, and pushes the colour onto the
 * renderers when the figure wakes and after every SetColor. ColorOf and PartsOf turn a slot into
 * its field, and Paint joins the two. The stored colour is the source: Paint takes no colour of
 * its own, so the field has to change first.
 */
#include "game/runner/figure_paint.h"

#include "platform/scene/mesh_renderer.h"

namespace Velmora::Game {

void FigurePaint::Describe(Platform::Fields<FigurePaint>& f) {
    f.Field("_body", &FigurePaint::_body)
        .Field("_legs", &FigurePaint::_legs)
        .Field("_skin", &FigurePaint::_skin)
        .Field("_accent", &FigurePaint::_accent)
        .Field("_bodyParts", &FigurePaint::_bodyParts)
        .Field("_legsParts", &FigurePaint::_legsParts)
        .Field("_skinParts", &FigurePaint::_skinParts)
        .Field("_accentParts", &FigurePaint::_accentParts);
}

void FigurePaint::Awake() {
    for (Slot s : {Slot::Body, Slot::Legs, Slot::Skin, Slot::Accent}) Paint(s);
}

Platform::Color& FigurePaint::ColorOf(Slot slot) {
    switch (slot) {
        case Slot::Body: return _body;
        case Slot::Legs: return _legs;
        case Slot::Skin: return _skin;
        case Slot::Accent: break;
    }
    return _accent;
}

FigurePaint::Parts& FigurePaint::PartsOf(Slot slot) {
    switch (slot) {
        case Slot::Body: return _bodyParts;
        case Slot::Legs: return _legsParts;
        case Slot::Skin: return _skinParts;
        case Slot::Accent: break;
    }
    // Accent leaves the switch to reach this return.
    return _accentParts;
}

const Platform::Color& FigurePaint::GetColor(Slot slot) const { return const_cast<FigurePaint*>(this)->ColorOf(slot); }

void FigurePaint::SetColor(Slot slot, const Platform::Color& color) {
    ColorOf(slot) = color;
    Paint(slot);
}

void FigurePaint::Paint(Slot slot) {
    // An entry whose renderer is unset or gone is skipped, and the rest of the slot is still
    // painted.
    for (const auto& part : PartsOf(slot))
        if (Platform::MeshRenderer* r = part.Get()) r->SetColor(ColorOf(slot));
}

}  // namespace Velmora::Game
