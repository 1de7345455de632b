#pragma once
// A bound on how deeply outside JSON may nest. The JSON library writes, copies and
// compares nested values by recursion, and so does the game's own walking of them, so a
// file nested tens of thousands deep would overflow the stack. Every reader of a file,
// a remote value or an asset checks its text against the bound before parsing it, and
// treats a deeper text as a bad file.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Velmora::Platform {

// Far deeper than any profile, asset or remote value the game writes or reads.
inline constexpr int MaxJsonDepth = 100;

// Empty when the text's arrays and objects nest at most maxDepth deep; otherwise why not,
// naming the byte where the bound was passed. Malformed text is left to the parser.
std::string JsonNestingProblem(std::string_view text, int maxDepth = MaxJsonDepth);

// True when the value nests deeper than maxDepth (a scalar has depth 0). Looks no deeper
// than maxDepth + 1, so it is safe on any value.
bool JsonNestsDeeperThan(const nlohmann::json& value, int maxDepth = MaxJsonDepth);
bool JsonNestsDeeperThan(const nlohmann::ordered_json& value, int maxDepth = MaxJsonDepth);

}  // namespace Velmora::Platform
