/*
 * Converts floating-point numbers to text and back through one set of public functions with two
 * ways of doing the work. Where __cpp_lib_to_chars is defined they run on std::to_chars and
 * std::from_chars; otherwise they forward to the CLibraryFloatText versions, which print with
 * snprintf and read with strtof or strtod. Those versions are compiled in both cases, so they can
 * be called by their qualified names everywhere.
 */
#include "platform/math/float_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace Velmora::Platform {

namespace CLibraryFloatText {

namespace {

// A float goes through strtof because reading a double and then narrowing it rounds twice and can
// land on a neighbouring float.
template <typename T>
T Read(const char* text, char** end) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, end);
    else
        return std::strtod(text, end);
}

template <typename T>
std::string Shortest(T value) {
    // NaN never equals itself, so the read-back test in the loop could not accept it.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // The fewest significant digits that read back exactly; 9 (float) or 17 (double) always do.
    constexpr int MostDigits = std::is_same_v<T, float> ? 9 : 17;
    char buffer[64];
    // One third as a float does not read back from 7 digits (0.3333333) and stops at 8, as
    // 0.33333334.
    for (int digits = 1;; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (digits >= MostDigits || Read<T>(buffer, nullptr) == value) return buffer;
    }
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // One minus is skipped, so "-5" is judged by its 5; a lone "-" is judged as it stands and
    // refused.
    const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    // strtod would also take leading space, a plus sign and hexadecimal.
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '.' || first == 'i' || first == 'I' ||
          first == 'n' || first == 'N'))
        return std::nullopt;
    if (text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
    const std::string copy(text);  // strtod reads to a terminating zero
    char* end = nullptr;
    // The C library sets errno on an error but does not clear it on success, so an older ERANGE
    // would be taken for this call's.
    errno = 0;
    const T value = Read<T>(copy.c_str(), &end);
    // The read must use up the whole text: "1.5abc" stops at the a, and a zero byte inside the
    // text stops it early too.
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    // Past the range either way: overflow, or a nonzero number that rounds to zero.
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
    // A subnormal such as 1e-310 may also set ERANGE, but it is neither zero nor infinite and is
    // kept.
    return value;
}

}  // namespace

std::string ShortestText(float value) { return Shortest(value); }
std::string ShortestText(double value) { return Shortest(value); }

std::string ScientificText(double value, int decimals) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*e", decimals, value);
    return buffer;
}

std::optional<float> ParseFloat(std::string_view text) { return Parse<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return Parse<double>(text); }

}  // namespace CLibraryFloatText

#if defined(__cpp_lib_to_chars)

namespace {

template <typename T>
std::string StdShortest(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length comes from the returned end pointer.
    return std::string(buffer, result.ptr);
}

template <typename T>
std::optional<T> StdParse(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a valid prefix, so the end is compared as well as the error; a number out
    // of range comes back as an error.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string ShortestText(float value) { return StdShortest(value); }
std::string ShortestText(double value) { return StdShortest(value); }

std::string ScientificText(double value, int decimals) {
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    return std::string(buffer, result.ptr);
}

std::optional<float> ParseFloat(std::string_view text) { return StdParse<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return StdParse<double>(text); }

#else

std::string ShortestText(float value) { return CLibraryFloatText::ShortestText(value); }
std::string ShortestText(double value) { return CLibraryFloatText::ShortestText(value); }
std::string ScientificText(double value, int decimals) { return CLibraryFloatText::ScientificText(value, decimals); }
std::optional<float> ParseFloat(std::string_view text) { return CLibraryFloatText::ParseFloat(text); }
std::optional<double> ParseDouble(std::string_view text) { return CLibraryFloatText::ParseDouble(text); }

#endif

}  // namespace Velmora::Platform
