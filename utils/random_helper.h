#pragma once
#include <cstddef>
#include <vector>

#include "platform/math/math.h"
#include "utils/random_source.h"
#include "utils/serializable_dictionary.h"

namespace Velmora::Utils {

// Random picks shared by the challenges and the slot machine. Every draw goes through the
// generator handed in, so a seeded or scripted generator replays a run exactly.
class RandomHelper {
public:
    RandomHelper() = delete;

    // Weights below this never win; zero and negative weights are how designers switch an
    // outcome off.
    static constexpr float MinimumWeight = 1e-13f;

    // -1 or +1 with equal chance: a spin or throw direction.
    template <RandomSource Rng>
    static int Sign(Rng& rng) {
        return static_cast<float>(rng.Value()) < 0.5f ? -1 : 1;
    }

    // A planar direction of length 1. The one draw that lands on the disc's centre (no
    // direction to normalise) gives the zero vector rather than NaNs.
    template <RandomSource Rng>
    static Platform::Vector2 OnUnitCircle(Rng& rng) {
        return NormalizedOrZero(rng.InsideUnitCircle());
    }

    // One candidate, with chance proportional to its weight (weights need not sum to 1).
    // The running sums and the draw are single precision, and a draw that lands exactly on
    // a running sum goes to the earlier candidate, so a draw of the total is the last one.
    // Nothing to pick (no entries, or none at or above MinimumWeight) gives T{}; the draw is
    // still made, so a seeded run consumes the same number of draws either way.
    // Each entry is its own candidate, so a repeated key simply adds a second slice.
    template <class T, RandomSource Rng>
    static T GetRandomItemFromProbabilities(const SerializableDictionary<T, float>& probabilities, Rng& rng) {
        std::vector<const Pair<T, float>*> candidates;
        candidates.reserve(static_cast<std::size_t>(probabilities.Count()));
        for (const Pair<T, float>& pair : probabilities)
            if (!(pair.Value() < MinimumWeight)) candidates.push_back(&pair);

        std::vector<float> cumulative;
        cumulative.reserve(candidates.size());
        float sum = 0.0f;
        for (const Pair<T, float>* candidate : candidates) {
            sum += candidate->Value();
            cumulative.push_back(sum);
        }

        const float r = static_cast<float>(rng.Range(0.0f, sum));
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (r <= cumulative[i]) return candidates[i]->Key();
        return T{};
    }

private:
    static Platform::Vector2 NormalizedOrZero(Platform::Vector2 v);
};

}  // namespace Velmora::Utils
