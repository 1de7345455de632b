// A label's rich text as anything at all: it parses into runs, and the plain text holds
// no more than the text it came from.
#include "platform/ui/rich_text.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

using namespace Velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto runs = Platform::RichText::Parse(text, Platform::TextAlignment::Center);
    size_t length = 0;
    for (const auto& run : runs) {
        length += run.text.size();
        if (!std::isfinite(run.size) || !std::isfinite(run.lineHeight)) std::abort();
    }
    if (length > size) std::abort();
    if (Platform::RichText::PlainText(text).size() > size) std::abort();
    return 0;
}
