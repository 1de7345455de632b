#pragma once
// Base of everything that lives in a scene. Each object carries a life token that
// weak references (Ref<T>) read, so a reference reads empty once the object is gone.
#include <cstdint>
#include <memory>
#include <string>

namespace Velmora::Platform {

class Object;

namespace Detail {
struct LifeToken {
    Object* object = nullptr;  // cleared when the object is destroyed
};
}  // namespace Detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int64_t InstanceId() const { return _instanceId; }
    const std::shared_ptr<Detail::LifeToken>& Life() const { return _life; }

    // Destroys at the end of the current frame (a game object with its children and
    // components, or a single component).
    static void Destroy(Object* object);
    // Destroys at once. Calling it from inside a handler of the object itself is allowed
    // only when nothing on the call stack touches the object afterwards.
    static void DestroyImmediate(Object* object);

protected:
    // Marks the object gone for every Ref before its memory is released.
    void KillLife();

private:
    virtual void RequestDestroy(bool immediate) = 0;

    std::shared_ptr<Detail::LifeToken> _life;
    int64_t _instanceId;
};

}  // namespace Velmora::Platform
