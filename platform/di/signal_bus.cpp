/*
 * Finds which bus in the parent chain a call uses and keeps track of subscriptions placed on an
 * ancestor. Such a subscription lives in the ancestor's slot, with a matching record in _forwarded
 * here. Disposal follows raw pointers to those ancestors, so they must still exist when a child is
 * disposed or destroyed.
 */
#include "platform/di/signal_bus.h"

#include <algorithm>

namespace Velmora::Platform {

SignalBus::~SignalBus() { Dispose(); }

void SignalBus::Dispose() {
    for (const Forwarded& f : _forwarded)
        if (auto* slot = f.bus->FindLocal(f.type)) slot->Remove(f.handle);
    _forwarded.clear();
}

SignalHandle SignalBus::NextHandle() {
    // Everything runs on the main thread, so a plain counter is enough.
    static SignalHandle next = 0;
    // Incremented before it is returned, so the first handle is 1 and 0 stays free to mean "none
    // matched" in RemoveMethod.
    return ++next;
}

SignalDetail::SlotBase* SignalBus::FindLocal(std::type_index type) const {
    const auto it = _slots.find(type);
    return it == _slots.end() ? nullptr : it->second.get();
}

const SignalBus* SignalBus::FindDeclaring(const std::type_info& type) const {
    for (const SignalBus* bus = this; bus; bus = bus->_parent)
        if (bus->FindLocal(type)) return bus;
    return nullptr;
}

SignalBus* SignalBus::FindDeclaring(const std::type_info& type) {
    return const_cast<SignalBus*>(std::as_const(*this).FindDeclaring(type));
}

bool SignalBus::RemoveForwarded(SignalHandle handle) {
    const auto it = std::find_if(_forwarded.begin(), _forwarded.end(), [&](const Forwarded& f) { return f.handle == handle; });
    if (it == _forwarded.end()) return false;
    SignalDetail::SlotBase* slot = it->bus->FindLocal(it->type);
    const bool removed = slot && slot->Remove(handle);
    _forwarded.erase(it);
    return removed;
}

// Drops only the record: Unsubscribe by method has already removed the slot entry.
void SignalBus::ForgetForwarded(SignalHandle handle) {
    std::erase_if(_forwarded, [&](const Forwarded& f) { return f.handle == handle; });
}

}  // namespace Velmora::Platform
