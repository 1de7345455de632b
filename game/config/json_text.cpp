/*
 * Turns JSON values into the integers, floats, texts and lists the config models hold, refusing a
 * value that does not fit rather than rounding or wrapping it. Two error styles are layered here:
 * the To… readers return false and put a phrase in `problem`, while ParseObject and ReadMember
 * build on them and throw std::invalid_argument with that phrase inside. A reader writes `out`
 * only on success, so a caller's default survives a refused value. The phrases come largely from
 * KindOf and are worded to follow "is" in a longer message.
 */
#include "game/config/json_text.h"

#include "platform/math/float_text.h"
#include "platform/storage/json_depth.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace Velmora::Game {

namespace {

// Shared by the 32-bit and 64-bit readers. The library stores integers as signed or unsigned
// 64-bit and the rest as double, so each form gets its own range check before the narrowing cast.
template <typename Int>
bool ToInteger(const JsonText::Json& json, Int& out, std::string& problem) {
    if (json.is_number_integer()) {
        if (json.is_number_unsigned()) {
            const auto value = json.get<uint64_t>();
            // Compared as unsigned: a value above the int64_t maximum would turn negative if read
            // as signed and could slip past an upper bound. For int32_t, 3000000000 is refused
            // here.
            if (value > static_cast<uint64_t>(std::numeric_limits<Int>::max())) {
                problem = std::to_string(value) + ", out of range";
                return false;
            }
            out = static_cast<Int>(value);
            return true;
        }
        const auto value = json.get<int64_t>();
        if (value < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
            value > static_cast<int64_t>(std::numeric_limits<Int>::max())) {
            problem = std::to_string(value) + ", out of range";
            return false;
        }
        out = static_cast<Int>(value);
        return true;
    }
    if (json.is_number_float()) {
        // Hand-edited values such as 60.0 mean the whole number; 60.5 means nothing.
        const double value = json.get<double>();
        if (!std::isfinite(value) || std::trunc(value) != value) {
            problem = json.dump() + ", not a whole number";
            return false;
        }
        // The upper bound is written as minus the minimum because that power of two is exact in a
        // double, whereas the int64_t maximum would round up to 2^63 and let 2^63 itself through
        // to an undefined cast. For int32_t, 2147483647.0 passes and 2147483648.0 is refused.
        if (value < static_cast<double>(std::numeric_limits<Int>::min()) ||
            value >= -static_cast<double>(std::numeric_limits<Int>::min())) {
            problem = json.dump() + ", out of range";
            return false;
        }
        out = static_cast<Int>(value);
        return true;
    }
    problem = JsonText::KindOf(json) + ", not a whole number";
    return false;
}

// All or nothing: elements gather in a local vector, so one bad element leaves `out` as it was.
// For [1, 2.5] the problem reads "an array whose element 1 is 2.5, not a whole number", counting
// from 0. An empty array is valid and empties `out`.
template <typename Int>
bool ToList(const JsonText::Json& json, std::vector<Int>& out, std::string& problem) {
    if (!json.is_array()) {
        problem = JsonText::KindOf(json) + ", not an array of whole numbers";
        return false;
    }
    std::vector<Int> values;
    values.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        Int value{};
        std::string why;
        if (!ToInteger(json[i], value, why)) {
            problem = "an array whose element " + std::to_string(i) + " is " + why;
            return false;
        }
        values.push_back(value);
    }
    out = std::move(values);
    return true;
}

}  // namespace

JsonText::Json JsonText::Float(float value) {
    if (!std::isfinite(value)) return Json(nullptr);  // JSON has no such number
    // The double nearest the float's shortest text prints back as that same text.
    return Json(std::strtod(Platform::ShortestText(value).c_str(), nullptr));
}

std::optional<JsonText::Json> JsonText::Parse(std::string_view text, std::string& problem) {
    // Must come before Json::parse, so that a text refused for its nesting never reaches the
    // parser.
    if (std::string deep = Platform::JsonNestingProblem(text); !deep.empty()) {
        problem = std::move(deep);
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // Not only broken syntax: a number past double's range (1e400) fails here too.
        problem = e.what();
        return std::nullopt;
    }
}

bool JsonText::ToBool(const Json& json, bool& out, std::string& problem) {
    if (!json.is_boolean()) {
        problem = KindOf(json) + ", not true or false";
        return false;
    }
    out = json.get<bool>();
    return true;
}

bool JsonText::ToInt32(const Json& json, int32_t& out, std::string& problem) { return ToInteger(json, out, problem); }

bool JsonText::ToInt64(const Json& json, int64_t& out, std::string& problem) { return ToInteger(json, out, problem); }

bool JsonText::ToFloat(const Json& json, float& out, std::string& problem) {
    if (!json.is_number()) {
        problem = KindOf(json) + ", not a number";
        return false;
    }
    const double value = json.get<double>();
    // Checked while still a double, since casting a value beyond float's range is undefined: 1e39
    // is a valid double but is refused here.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        problem = json.dump() + ", out of range";
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool JsonText::ToString(const Json& json, std::string& out, std::string& problem) {
    if (!json.is_string()) {
        problem = KindOf(json) + ", not a text";
        return false;
    }
    out = json.get<std::string>();
    return true;
}

bool JsonText::ToInt32List(const Json& json, std::vector<int32_t>& out, std::string& problem) {
    return ToList(json, out, problem);
}

bool JsonText::ToInt64List(const Json& json, std::vector<int64_t>& out, std::string& problem) {
    return ToList(json, out, problem);
}

JsonText::Json JsonText::ParseObject(std::string_view text) {
    std::string why;
    std::optional<Json> json = Parse(text, why);
    if (!json) throw std::invalid_argument("not valid JSON (" + why + ")");
    if (!json->is_object()) throw std::invalid_argument(KindOf(*json) + ", not a JSON object");
    // The move is needed because `*json` is not a plain local variable, so returning it bare would
    // copy the whole tree.
    return std::move(*json);
}

namespace {

// Only a missing member keeps the caller's value; a member present as null goes to the reader and
// throws, for example "member 'Interval' is null, not a whole number".
template <typename T, typename Reader>
void ReadPresent(const JsonText::Json& object, const char* member, T& out, Reader read) {
    const auto found = object.find(member);
    if (found == object.end()) return;
    std::string why;
    T value{};
    if (!read(*found, value, why)) throw std::invalid_argument("member '" + std::string(member) + "' is " + why);
    out = std::move(value);
}

}  // namespace

void JsonText::ReadMember(const Json& object, const char* member, int32_t& out) {
    ReadPresent(object, member, out, &JsonText::ToInt32);
}

void JsonText::ReadMember(const Json& object, const char* member, float& out) {
    ReadPresent(object, member, out, &JsonText::ToFloat);
}

void JsonText::ReadMember(const Json& object, const char* member, std::vector<int32_t>& out) {
    ReadPresent(object, member, out, &JsonText::ToInt32List);
}

// Texts and numbers are quoted by value so a message shows what was found; arrays and objects are
// only named, which keeps it short.
std::string JsonText::KindOf(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a text (" + json.dump() + ")";
        case Json::value_t::boolean: return json.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "the number " + json.dump();
        default: return "an unreadable value";
    }
}

}  // namespace Velmora::Game
