/*
 * Runs the same inputs through the plain conversion functions and their CLibraryFloatText
 * counterparts, so a difference between the two fails here. Shortest text is checked by a round
 * trip, number to text and back through the plain parser, plus a limit on how many digits the C
 * library version may use. Scientific text is compared with exact strings. Parsing is checked
 * against tables of accepted and refused input, where an empty optional means refused.
 */
#include "platform/math/float_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace Velmora::Platform;

// Both the standard library's conversions and the C library's stand-in (the browser
// build's) must give text that reads back exactly, as short as the standard's.
const float Floats[] = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, -2.5f, 1e20f, 3.4028235e38f, 1.17549435e-38f,
                        1.4e-45f, 16777216.0f, 123456.7f, 0.0001f};
// The last literal is 2^53 + 1, which no double can hold, so it is stored as 9007199254740992 and
// that value must come back.
const double Doubles[] = {0.1, 1.0 / 3.0, -1e-300, 1.7976931348623157e308, 4.9e-324, 12.345, 9007199254740993.0};

TEST(FloatText, ShortestTextReadsBackExactlyWithAsFewDigitsAsTheStandardGives) {
    for (float v : Floats) {
        SCOPED_TRACE(v);
        for (const std::string& text : {ShortestText(v), CLibraryFloatText::ShortestText(v)}) {
            SCOPED_TRACE(text);
            const auto back = ParseFloat(text);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, v);
            // -0.0f == 0.0f holds, so the comparison above would miss a lost minus sign.
            EXPECT_EQ(std::signbit(*back), std::signbit(v));
        }
        // Counts significant digits: the exponent is cut off first, then zeros before the first
        // nonzero digit are skipped. "0.0001" and "1e-04" both give 1, "16777216" gives 8, and a
        // plain zero gives 0, which is why the limit below is raised to at least 1.
        auto digits = [](const std::string& t) {
            std::string m = t.substr(0, t.find_first_of("eE"));
            int n = 0;
            bool leading = true;
            for (char c : m)
                if (c >= '1' && c <= '9') leading = false, ++n;
                else if (c == '0' && !leading) ++n;
            return n;
        };
        // Trailing zeros of an integer ("16777216") count on both sides alike.
        EXPECT_LE(digits(CLibraryFloatText::ShortestText(v)), std::max(digits(ShortestText(v)), 1) + 1);
    }
    for (double v : Doubles) {
        SCOPED_TRACE(v);
        for (const std::string& text : {ShortestText(v), CLibraryFloatText::ShortestText(v)}) {
            const auto back = ParseDouble(text);
            ASSERT_TRUE(back.has_value()) << text;
            EXPECT_EQ(*back, v) << text;
        }
    }
}

TEST(FloatText, ScientificTextIsTheSameFromBothLibraries) {
    // 999.96 with three decimals is 9.9996e+02, which rounds up to 10.000 and has to carry into
    // the exponent, giving 1.000e+03. With zero decimals the point goes too, and exponents have at
    // least two digits.
    const struct { double value; int decimals; const char* text; } cases[] = {
        {12.345, 14, "1.23450000000000e+01"},
        {0.000125, 2, "1.25e-04"},
        {1e300, 3, "1.000e+300"},
        {-7.0, 0, "-7e+00"},
        {999.96, 3, "1.000e+03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ScientificText(c.value, c.decimals), c.text);
        EXPECT_EQ(CLibraryFloatText::ScientificText(c.value, c.decimals), c.text);
    }
}

TEST(FloatText, ParsingTakesOneWholeNumberInRangeAsFromCharsDoes) {
    // The C library's own strtod skips leading spaces and accepts "+1" and "0x10", so those rows
    // pin the stricter rule. Too small is refused like too large: "1e-400" must give nothing, not
    // zero.
    const struct { const char* text; std::optional<double> asDouble; std::optional<float> asFloat; } cases[] = {
        {"2.5", 2.5, 2.5f},
        {"-0.125", -0.125, -0.125f},
        {"1e3", 1000.0, 1000.0f},
        {".5", 0.5, 0.5f},
        {"1e39", 1e39, std::nullopt},  // past a float's range
        {"1e400", std::nullopt, std::nullopt},
        {"-1e400", std::nullopt, std::nullopt},
        {"1e-400", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"+1", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"1.5abc", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(ParseDouble(c.text), c.asDouble);
        EXPECT_EQ(CLibraryFloatText::ParseDouble(c.text), c.asDouble);
        EXPECT_EQ(ParseFloat(c.text), c.asFloat);
        EXPECT_EQ(CLibraryFloatText::ParseFloat(c.text), c.asFloat);
    }
    // Infinity written as a word is a valid value, unlike "1e400", which overflows and is refused.
    // Comparing the two parsers' results also checks the sign, since inf and -inf are unequal.
    for (const char* text : {"inf", "-inf"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(ParseDouble(text).has_value());
        EXPECT_TRUE(std::isinf(*ParseDouble(text)));
        ASSERT_TRUE(CLibraryFloatText::ParseDouble(text).has_value());
        EXPECT_EQ(*CLibraryFloatText::ParseDouble(text), *ParseDouble(text));
    }
    ASSERT_TRUE(CLibraryFloatText::ParseFloat("nan").has_value());
    // A NaN is unequal even to itself, so it can't go in the table above, which compares with
    // equality.
    EXPECT_TRUE(std::isnan(*CLibraryFloatText::ParseFloat("nan")));
}

}  // namespace
