#pragma once
// A 2D box of `_size` around `_offset`, turned with its transform about z.
#include "platform/physics/collider_2d.h"

namespace Velmora::Platform {

template <typename T>
class Fields;

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(const Vector2& size, const Vector2& offset = {0, 0}) : _size(size) { _offset = offset; }
    // Designer fields; the readers live with the registration (platform/assets/engine_components.cpp).
    static void Describe(Fields<BoxCollider2D>& f);

    const Vector2& Size() const { return _size; }
    void SetSize(const Vector2& size) { _size = size; }

    bool Raycast(const Vector2& origin, const Vector2& direction, float maxDistance, float& distance,
                 Vector2& normal) const override;

private:
    Vector2 _size{1, 1};
};

}  // namespace Velmora::Platform
