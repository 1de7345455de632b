/*
 * Nesting is measured in two ways: one pass over the raw bytes with a counter, which needs neither
 * a parse nor recursion, and a recursive walk over a parsed value that stops once its budget is
 * spent.
 */
#include "platform/storage/json_depth.h"

namespace Velmora::Platform {

std::string JsonNestingProblem(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character cannot end the text
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return "arrays and objects nest deeper than " + std::to_string(maxDepth) + " levels at byte " +
                       std::to_string(i + 1);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return {};
}

namespace {

template <typename Json>
bool Deeper(const Json& value, int budget) {
    if (!value.is_structured()) return false;
    // With maxDepth 1, [[]] reaches the inner array with budget 0 and is too deep, while [1]
    // passes.
    if (budget <= 0) return true;
    for (const auto& child : value)
        if (Deeper(child, budget - 1)) return true;
    return false;
}

}  // namespace

bool JsonNestsDeeperThan(const nlohmann::json& value, int maxDepth) { return Deeper(value, maxDepth); }
bool JsonNestsDeeperThan(const nlohmann::ordered_json& value, int maxDepth) { return Deeper(value, maxDepth); }

}  // namespace Velmora::Platform
