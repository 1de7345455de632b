/*
 * Gives each object a unique id and a life token, and passes destroy requests to RequestDestroy,
 * ignoring null and objects whose token is already cleared.
 */
#include "platform/scene/object.h"

#include <atomic>

namespace Velmora::Platform {

static std::atomic<int64_t> g_nextInstanceId{1};

Object::Object() : _life(std::make_shared<Detail::LifeToken>()), _instanceId(g_nextInstanceId++) {
    _life->object = this;
}

Object::~Object() { KillLife(); }

// Can run twice: DestroyNow calls it, then the destructors do.
void Object::KillLife() {
    if (_life) _life->object = nullptr;
}

void Object::Destroy(Object* object) {
    if (object && object->_life->object) object->RequestDestroy(false);
}

void Object::DestroyImmediate(Object* object) {
    if (object && object->_life->object) object->RequestDestroy(true);
}

}  // namespace Velmora::Platform
