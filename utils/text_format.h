#pragma once
// Fills the numbered placeholders of a display format ("x{0}", "{0}: {1}"): each "{n}"
// is replaced by the n-th value; a format without a placeholder is returned as it is.
#include <string>
#include <string_view>
#include <initializer_list>

namespace Velmora::Utils {

class TextFormat {
public:
    TextFormat() = delete;
    static std::string Format(std::string_view format, std::initializer_list<std::string_view> values);
    static std::string Format(std::string_view format, std::string_view value) { return Format(format, {value}); }
};

}  // namespace Velmora::Utils
