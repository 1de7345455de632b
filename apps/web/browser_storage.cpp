/*
 * Bridges strings to the page's localStorage through two inline JavaScript functions whose
 * heap-allocated results Take turns into owned optionals.
 */
#include "apps/web/browser_storage.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// Both return text the caller frees; null for nothing.
EM_JS(char*, velmora_storage_read, (const char* key), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(key));
        // An empty stored value still comes back as an allocated pointer, so Read can tell it from
        // a missing key, which gives 0.
        return text === null ? 0 : allocateUTF8(text);
    } catch (e) {
        return 0;
    }
});

// The result is inverted: null means the text was kept, and text is the browser's reason for
// refusing, which Write passes on.
EM_JS(char*, velmora_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.message ? e.message : e));
    }
});

std::optional<std::string> Take(char* text) {
    if (!text) return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}

}  // namespace

namespace Velmora::Apps::BrowserStorage {

std::optional<std::string> Read(const std::string& key) { return Take(velmora_storage_read(key.c_str())); }

bool Write(const std::string& key, const std::string& text, std::string& problem) {
    if (auto refused = Take(velmora_storage_write(key.c_str(), text.c_str()))) {
        problem = *refused;
        return false;
    }
    return true;
}

}  // namespace Velmora::Apps::BrowserStorage
