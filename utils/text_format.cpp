/*
 * Works on a copy of the format, counting n up with the values; a value whose "{n}" does not occur
 * is skipped without an error.
 */
#include "utils/text_format.h"

namespace Velmora::Utils {

std::string TextFormat::Format(std::string_view format, std::initializer_list<std::string_view> values) {
    std::string text(format);
    size_t n = 0;
    for (std::string_view value : values) {
        const std::string placeholder = "{" + std::to_string(n++) + "}";
        if (const size_t at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
    }
    return text;
}

}  // namespace Velmora::Utils
