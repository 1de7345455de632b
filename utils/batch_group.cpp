#include "utils/batch_group.h"

#include "platform/assets/fields.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace Velmora::Utils {

using namespace Platform;

void BatchGroup::Describe(Fields<BatchGroup>& f) { f.Field("_startOnInit", &BatchGroup::_startOnInit); }

void BatchGroup::Awake() {
    if (_startOnInit) Combine();
}

namespace {

// Walks by each object's own active flag rather than its active-in-hierarchy: in Awake the
// scene is still switching this subtree on, top down, so the children do not read active yet.
void Gather(const GameObject& object, std::vector<Ref<MeshRenderer>>& out) {
    if (!object.ActiveSelf()) return;
    for (const auto& c : object.Components())
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get()); r && r->Enabled()) out.emplace_back(r);
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) Gather(t.GetChild(i).GetGameObject(), out);
}

}  // namespace

void BatchGroup::Combine() {
    _batch.clear();
    if (GetGameObject().ActiveInHierarchy()) Gather(GetGameObject(), _batch);
    _combined = true;
}

}  // namespace Velmora::Utils
