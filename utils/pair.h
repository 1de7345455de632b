#pragma once
#include <utility>

namespace Velmora::Utils {

// One designer-entered entry of a SerializableDictionary. Read-only once built, apart from
// Set, so a lookup can hand out references without the entry changing under the caller.
template <class TKey, class TValue>
class Pair {
public:
    Pair() = default;
    Pair(TKey key, TValue value) : _key(std::move(key)), _value(std::move(value)) {}

    const TKey& Key() const { return _key; }
    const TValue& Value() const { return _value; }

    void Set(TKey key, TValue value) {
        _key = std::move(key);
        _value = std::move(value);
    }

private:
    TKey _key{};
    TValue _value{};
};

}  // namespace Velmora::Utils
