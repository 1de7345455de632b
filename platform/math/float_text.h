#pragma once
// Floating-point numbers to and from text, as std::to_chars and std::from_chars give them.
// The browser build's standard library has neither for floating point yet; there the
// same results come from the C library (whose "C" locale the game never changes).
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Platform {

// The shortest text that reads back as exactly `value` ("0.1", "1e+20", "-3.25").
std::string ShortestText(float value);
std::string ShortestText(double value);
// d.ddd...e±XX with `decimals` digits after the point, rounded to nearest.
std::string ScientificText(double value, int decimals);

// The whole text as a number, written as std::from_chars reads it (no leading space or
// '+', no hexadecimal; "inf" and "nan" are numbers). Nothing when the text is not one
// number or the number is past the type's range.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// The C library's versions, used where the standard library lacks floating-point
// conversions; here so tests hold them to the same results everywhere.
namespace CLibraryFloatText {
std::string ShortestText(float value);
std::string ShortestText(double value);
std::string ScientificText(double value, int decimals);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
}  // namespace CLibraryFloatText

}  // namespace Velmora::Platform
