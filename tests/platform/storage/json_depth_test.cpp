/*
 * Checks the limit on JSON nesting from two sides: a scan of raw text that answers with an empty
 * string or a message, and a measure of values already parsed. The text cases are mostly built
 * from MaxJsonDepth, so they follow the bound when it changes.
 */
#include "platform/storage/json_depth.h"

#include <gtest/gtest.h>

#include <string>

namespace Velmora::Platform {
namespace {

std::string Nested(int depth, char open = '[', char close = ']') {
    return std::string(static_cast<size_t>(depth), open) + std::string(static_cast<size_t>(depth), close);
}

TEST(JsonDepth, TextIsMeasuredByItsArraysAndObjectsOnly) {
    // The siblings reach depth 61, while adding them up would give 121. Fifty stray closers must
    // not count as minus fifty, or the run after them would slip under the bound.
    const struct {
        const char* name;
        std::string text;
        bool accepted;
    } cases[] = {
        {"flat object", R"({"a": 1, "b": [1, 2]})", true},
        {"exactly at the bound", Nested(MaxJsonDepth), true},
        {"one past the bound", Nested(MaxJsonDepth + 1), false},
        {"objects past the bound", std::string(MaxJsonDepth + 1, '{'), false},
        {"70000 deep", Nested(70000), false},
        {"brackets inside a text", "[\"" + std::string(500, '[') + "\"]", true},
        {"escaped quote keeps the text open", "[\"\\\"" + std::string(500, '{') + "\"]", true},
        {"siblings do not add up", "[" + std::string(200, ' ') + Nested(60) + "," + Nested(60) + "]", true},
        {"stray closers do not earn depth", std::string(50, ']') + Nested(MaxJsonDepth + 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string problem = JsonNestingProblem(c.text);
        EXPECT_EQ(problem.empty(), c.accepted) << problem;
        if (!c.accepted) {
            EXPECT_NE(problem.find("deeper than " + std::to_string(MaxJsonDepth)), std::string::npos) << problem;
        }
    }
}

TEST(JsonDepth, ProblemNamesTheByteWhereTheBoundWasPassed) {
    // Bytes count from one: two spaces, then brackets at bytes 3, 4 and 5, and the third bracket
    // is the first past a bound of 2.
    EXPECT_NE(JsonNestingProblem("  [[[", 2).find("at byte 5"), std::string::npos) << JsonNestingProblem("  [[[", 2);
}

TEST(JsonDepth, ValuesAreMeasuredWithoutWalkingPastTheBound) {
    nlohmann::json deep = nlohmann::json::array();
    for (int i = 0; i < MaxJsonDepth; ++i) deep = nlohmann::json::array({deep});  // depth MaxJsonDepth + 1
    EXPECT_TRUE(JsonNestsDeeperThan(deep));
    // Taking off the outermost array leaves exactly MaxJsonDepth levels, which is still allowed.
    EXPECT_FALSE(JsonNestsDeeperThan(deep[0]));
    EXPECT_FALSE(JsonNestsDeeperThan(nlohmann::json(3)));
    EXPECT_FALSE(JsonNestsDeeperThan(nlohmann::ordered_json::parse(R"({"a": {"b": [1]}})"), 3));
    EXPECT_TRUE(JsonNestsDeeperThan(nlohmann::ordered_json::parse(R"({"a": {"b": [1]}})"), 2));
}

}  // namespace
}  // namespace Velmora::Platform
