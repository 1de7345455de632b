/*
 * Answers typed lookups from one JSON object that is read whole during construction. An
 * unreadable, malformed or non-object file throws there, so the getters do no file access and have
 * no such errors to handle. They share one path: Find gives the stored value, Number or Whole
 * converts it where needed, and the caller's default is returned when the key is absent. A value
 * of the wrong kind also yields the default, but WrongKind logs it first.
 */
#include "platform/sdk/file_remote_config_store.h"

#include "platform/math/float_text.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/app/launch_options.h"
#include "platform/di/container.h"
#include "platform/storage/json_depth.h"

namespace Velmora::Platform {

namespace {

using Json = nlohmann::ordered_json;

// The value as a double when it is a number or a text holding exactly one number.
std::optional<double> Number(const Json& value) {
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    return ParseDouble(text);
}

// Accepts 12, 12.0 and the text "12", but not 12.5 or a value outside Int's range. JSON integers
// are compared as integers, because a double cannot hold every 64-bit value: 9007199254740993
// would lose its last digit.
template <typename Int>
std::optional<Int> Whole(const Json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            // The unsigned form is handled apart since it can exceed int64_t: 9223372036854775808
            // read as signed would come out negative and might pass the range test.
            const auto u = value.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return std::nullopt;
            return static_cast<Int>(u);
        }
        const auto i = value.get<int64_t>();
        if (i < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
            i > static_cast<int64_t>(std::numeric_limits<Int>::max()))
            return std::nullopt;
        return static_cast<Int>(i);
    }
    const std::optional<double> d = Number(value);
    if (!d || !std::isfinite(*d) || std::trunc(*d) != *d) return std::nullopt;
    // The upper bound is written as minus the minimum, a power of two that a double holds exactly.
    // For int that is 2147483648, itself refused, while 2147483647 passes. The maximum of int64_t
    // would round up to 2^63 and let that value through to an overflowing cast.
    if (*d < static_cast<double>(std::numeric_limits<Int>::min()) ||
        *d >= -static_cast<double>(std::numeric_limits<Int>::min()))
        return std::nullopt;
    return static_cast<Int>(*d);
}

void WriteToStandardError(const std::string& line) { std::cerr << line << '\n'; }

}  // namespace

FileRemoteConfigStore::FileRemoteConfigStore(const std::optional<std::filesystem::path>& file, LogSink log)
    : _file(file), _log(log ? std::move(log) : LogSink(&WriteToStandardError)) {
    if (!_file) return;
    const std::string name = "'" + _file->string() + "'";
    // A folder opens as a stream that reads nothing, which would pass for an empty file.
    std::error_code typeError;
    // The error_code form does not throw for a missing file, which goes on to the open below and
    // is reported there with the system's reason.
    if (std::filesystem::is_directory(*_file, typeError))
        throw std::runtime_error("Remote values file " + name + " cannot be read: it is a folder");
    std::ifstream in(*_file, std::ios::binary);
    if (!in)
        throw std::runtime_error("Remote values file " + name + " cannot be read: " +
                                 std::error_code(errno, std::generic_category()).message());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("Remote values file " + name + " cannot be read");
    const std::string bytes = text.str();
    // An empty answer means the nesting is acceptable; this is checked on the raw bytes, before
    // the parser builds anything from them.
    if (const std::string deep = JsonNestingProblem(bytes); !deep.empty())
        throw std::runtime_error("Remote values file " + name + " is not valid JSON: " + deep);
    try {
        _values = Json::parse(bytes);
    } catch (const Json::exception& e) {
        // Broken syntax and numbers past double's range (1e400) alike.
        throw std::runtime_error("Remote values file " + name + " is not valid JSON: " + e.what());
    }
    // Text such as [1] or 5 is valid JSON but has no keys to look up.
    if (!_values.is_object())
        throw std::runtime_error("Remote values file " + name + " must hold one JSON object from key to value, not " +
                                 std::string(_values.type_name()));
}

FileRemoteConfigStore::FileRemoteConfigStore(Container& container)
    : FileRemoteConfigStore(container.Resolve<LaunchOptions>().remoteConfigFile) {}

// The pointer leads into _values and is null for an absent key alone. A key stored with JSON null
// is found, so HasKey is true for it and the number and bool getters treat it as a wrong kind.
const Json* FileRemoteConfigStore::Find(std::string_view key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? nullptr : &*found;
}

void FileRemoteConfigStore::WrongKind(std::string_view key, const Json& value, const char* wanted,
                                      const std::string& defaultText) const {
    _log("Remote value '" + std::string(key) + "' in '" + (_file ? _file->string() : std::string()) + "' is " +
         value.dump() + ", not " + wanted + "; using the default " + defaultText);
}

bool FileRemoteConfigStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::string FileRemoteConfigStore::GetString(std::string_view key, const std::string& defaultValue) const {
    const Json* value = Find(key);
    if (!value) return defaultValue;
    if (value->is_string()) return value->get<std::string>();
    // Other kinds are given as their JSON text, without a log line: 5 becomes "5", true becomes
    // "true", and an object its compact form.
    return value->dump();
}

int FileRemoteConfigStore::GetInt(std::string_view key, int defaultValue) const {
    const Json* value = Find(key);
    if (!value) return defaultValue;
    if (const auto whole = Whole<int>(*value)) return *whole;
    WrongKind(key, *value, "a whole number", std::to_string(defaultValue));
    return defaultValue;
}

int64_t FileRemoteConfigStore::GetLong(std::string_view key, int64_t defaultValue) const {
    const Json* value = Find(key);
    if (!value) return defaultValue;
    if (const auto whole = Whole<int64_t>(*value)) return *whole;
    WrongKind(key, *value, "a whole number", std::to_string(defaultValue));
    return defaultValue;
}

float FileRemoteConfigStore::GetFloat(std::string_view key, float defaultValue) const {
    const Json* value = Find(key);
    if (!value) return defaultValue;
    const std::optional<double> number = Number(*value);
    // The range is tested while the value is still a double, as casting one beyond float's range
    // is undefined: 1e39 is over the limit of about 3.4e38 and gives the default.
    if (number && std::isfinite(*number) && std::fabs(*number) <= std::numeric_limits<float>::max())
        return static_cast<float>(*number);
    WrongKind(key, *value, "a number", Json(defaultValue).dump());
    return defaultValue;
}

bool FileRemoteConfigStore::GetBool(std::string_view key, bool defaultValue) const {
    const Json* value = Find(key);
    if (!value) return defaultValue;
    if (value->is_boolean()) return value->get<bool>();
    // The match is exact: "True", "1" and the number 1 are logged as a wrong kind and give the
    // default.
    if (value->is_string()) {
        if (*value == "true") return true;
        if (*value == "false") return false;
    }
    WrongKind(key, *value, "true or false", defaultValue ? "true" : "false");
    return defaultValue;
}

}  // namespace Velmora::Platform
