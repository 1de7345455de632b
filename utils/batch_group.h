#pragma once
// Marks a subtree whose meshes never move relative to each other (a level's scenery), so
// the renderer can draw them as one static batch rooted at this object. The batch is the
// list of mesh renderers gathered by Combine(); the renderer draws them from it once
// Combined() reads true.
#include "platform/scene/component.h"
#include "platform/scene/mesh_renderer.h"
#include "platform/scene/ref.h"

#include <vector>

namespace Velmora::Platform {
template <typename T>
class Fields;
}

namespace Velmora::Utils {

class BatchGroup final : public Platform::Component {
public:
    static void Describe(Platform::Fields<BatchGroup>& f);

    bool StartOnInit() const { return _startOnInit; }
    void SetStartOnInit(bool on) { _startOnInit = on; }

    // Gathers every active, enabled mesh renderer of this object and its subtree, replacing
    // any earlier batch.
    void Combine();
    bool Combined() const { return _combined; }
    // Renderers destroyed since read as empty.
    const std::vector<Platform::Ref<Platform::MeshRenderer>>& Batch() const { return _batch; }

private:
    void Awake() override;

    bool _startOnInit = true;
    bool _combined = false;
    std::vector<Platform::Ref<Platform::MeshRenderer>> _batch;
};

}  // namespace Velmora::Utils
