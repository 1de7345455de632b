#pragma once
// Random sources for the utils tests: one that replays exact draws and records the bounds
// it was asked for, one seeded for statistical checks.
#include <deque>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/math.h"

namespace Velmora::Utils::Testing {

class ScriptedRandom {
public:
    std::deque<float> values;                  // Value() and Range(float, float) results, in order
    std::deque<int> ints;                      // Range(int, int) results
    std::deque<Platform::Vector2> discPoints;  // InsideUnitCircle() results
    std::vector<std::pair<float, float>> floatRanges;
    std::vector<std::pair<int, int>> intRanges;

    float Value() { return Next(values, "Value"); }
    float Range(float a, float b) {
        floatRanges.emplace_back(a, b);
        return Next(values, "Range(float, float)");
    }
    int Range(int a, int b) {
        intRanges.emplace_back(a, b);
        return Next(ints, "Range(int, int)");
    }
    Platform::Vector2 InsideUnitCircle() { return Next(discPoints, "InsideUnitCircle"); }

private:
    template <class T>
    static T Next(std::deque<T>& queue, const char* what) {
        if (queue.empty()) throw std::logic_error(std::string("ScriptedRandom: no scripted result left for ") + what);
        T v = queue.front();
        queue.pop_front();
        return v;
    }
};

class SeededRandom {
public:
    explicit SeededRandom(unsigned seed) : _engine(seed) {}

    // Both ends reachable, like the engine's generator.
    float Value() { return static_cast<float>(_engine() - std::mt19937::min()) / static_cast<float>(std::mt19937::max() - std::mt19937::min()); }
    float Range(float a, float b) { return a + (b - a) * Value(); }
    int Range(int a, int b) {
        if (a >= b) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(_engine);
    }
    Platform::Vector2 InsideUnitCircle() {
        for (;;) {
            const Platform::Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
            if (p.x * p.x + p.y * p.y <= 1.0f) return p;
        }
    }

private:
    std::mt19937 _engine;
};

}  // namespace Velmora::Utils::Testing
