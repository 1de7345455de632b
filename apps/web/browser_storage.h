#pragma once
// The browser's lasting storage (the page origin's localStorage) under one key, for the
// profile file, whose file system lasts only as long as the page.
#include <optional>
#include <string>

namespace Velmora::Apps::BrowserStorage {

// The text kept under `key`, or nothing when none is kept or the storage is unavailable.
std::optional<std::string> Read(const std::string& key);
// Keeps `text` under `key`; false (with the browser's reason in `problem`) when the
// storage refused it, full or switched off.
bool Write(const std::string& key, const std::string& text, std::string& problem);

}  // namespace Velmora::Apps::BrowserStorage
