#pragma once
// What an object looks like: a primitive mesh and a colour (a chip also has an inlay colour
// for the ring on its faces). The renderer reads it;
// game code only switches it on and off or recolours it.
#include "platform/math/color.h"
#include "platform/scene/component.h"
#include "platform/scene/primitive_mesh.h"

namespace Velmora::Platform {

template <typename T>
class Fields;

class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(PrimitiveMesh mesh, Color color) : _mesh(mesh), _color(color) {}
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<MeshRenderer>& f);

    PrimitiveMesh Mesh() const { return _mesh; }
    void SetMesh(PrimitiveMesh mesh) { _mesh = mesh; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    const Color& InlayColor() const { return _inlayColor; }
    void SetInlayColor(const Color& color) { _inlayColor = color; }
    // Size of the mesh's bounding box in its own units.
    Vector3 MeshSize() const { return PrimitiveMeshSize(_mesh); }
    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

    PrimitiveMesh _mesh = PrimitiveMesh::Box;
    Color _color = Color::White();
    Color _inlayColor = Color::White();
    bool _castShadows = true;
};

}  // namespace Velmora::Platform
