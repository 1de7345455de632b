#pragma once
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "utils/pair.h"
#include "utils/random_source.h"

namespace Velmora::Utils {

// The dictionary designers fill by hand: an ordered list of pairs in the order they were
// entered. Lookups scan from the front, so with a repeated key the first entry wins, and a
// missing key gives the value-initialised TValue (empty text, empty list, zero) instead of
// failing: a popup or level whose path is missing then simply loads nothing.
// The tables hold tens of entries and are read at level load, so a scan beats hashing.
template <class TKey, class TValue>
class SerializableDictionary {
public:
    using PairType = Pair<TKey, TValue>;
    using const_iterator = typename std::vector<PairType>::const_iterator;

    SerializableDictionary() = default;
    SerializableDictionary(std::initializer_list<PairType> pairs) : _elements(pairs) {}

    // Appends at the end, duplicates included, as the asset loader reads the designer's list.
    void Add(TKey key, TValue value) { _elements.emplace_back(std::move(key), std::move(value)); }

    int Count() const { return static_cast<int>(_elements.size()); }

    const_iterator begin() const { return _elements.begin(); }
    const_iterator end() const { return _elements.end(); }

    TValue GetValue(const TKey& key) const {
        const PairType* found = Find(key);
        return found ? found->Value() : TValue{};
    }

    bool TryGetValue(const TKey& key, TValue& value) const {
        const PairType* found = Find(key);
        value = found ? found->Value() : TValue{};
        return found != nullptr;
    }

    bool ContainsKey(const TKey& key) const { return Find(key) != nullptr; }

    bool ContainsValue(const TValue& value) const {
        for (const PairType& pair : _elements)
            if (pair.Value() == value) return true;
        return false;
    }

    // Callers only draw from filled tables; an empty one is a data error worth naming.
    template <RandomSource Rng>
    TValue GetValueRandomly(Rng& rng) const {
        if (_elements.empty())
            throw std::logic_error("SerializableDictionary::GetValueRandomly: the dictionary is empty");
        const int index = rng.Range(0, Count());
        if (index < 0 || index >= Count())
            throw std::out_of_range("SerializableDictionary::GetValueRandomly: drawn index " +
                                    std::to_string(index) + " is outside 0.." + std::to_string(Count() - 1));
        return _elements[static_cast<std::size_t>(index)].Value();
    }

    std::vector<TKey> GetKeys() const {
        std::vector<TKey> keys;
        keys.reserve(_elements.size());
        for (const PairType& pair : _elements) keys.push_back(pair.Key());
        return keys;
    }

    std::vector<TValue> GetValues() const {
        std::vector<TValue> values;
        values.reserve(_elements.size());
        for (const PairType& pair : _elements) values.push_back(pair.Value());
        return values;
    }

private:
    const PairType* Find(const TKey& key) const {
        for (const PairType& pair : _elements)
            if (pair.Key() == key) return &pair;
        return nullptr;
    }

    std::vector<PairType> _elements;
};

}  // namespace Velmora::Utils
