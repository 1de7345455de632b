// A remote values file as anything at all: refused with a clear error, or read with every
// value the game relies on within its range.
#include "fuzz/fuzz_folder.h"
#include "fuzz/remote_config_support.h"
#include "platform/sdk/file_remote_config_store.h"

#include <stdexcept>

using namespace Velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = Fuzz::ScratchFolder() / "remote.json";
    Fuzz::WriteFile(file, data, size);
    std::optional<Platform::FileRemoteConfigStore> store;
    try {
        store.emplace(file, [](const std::string&) {});
    } catch (const std::runtime_error&) {
        return 0;  // a bad file stops the start with its message
    }
    Fuzz::ReadAndCheck(*store);
    return 0;
}
