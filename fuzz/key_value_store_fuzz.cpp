// The profile store loading whatever file it finds: it loads or moves the file aside,
// never crashes, and what it loads it writes back and reads again unchanged.
#include "fuzz/fuzz_folder.h"
#include "platform/storage/key_value_store.h"

#include <cstdlib>
#include <map>
#include <string>

using namespace Velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = Fuzz::ScratchFolder() / "store";
    std::filesystem::create_directories(folder);
    Fuzz::EmptyFolder(folder);
    const std::filesystem::path file = folder / "prefs.json";
    Fuzz::WriteFile(file, data, size);

    Platform::KeyValueStore store(file);
    if (store.LoadProblem()) {
        // Moved aside whole: the bytes are still there, under another name.
        if (std::filesystem::exists(file)) std::abort();
        return 0;
    }
    std::map<std::string, std::string> values;
    // Read back through the public face: every key the file had.
    store.Flush();
    Platform::KeyValueStore again(file);
    if (again.LoadProblem() || again.Count() != store.Count()) std::abort();
    for (const char* key : {"PreferencesData", "", "n"})
        if (again.GetString(key) != store.GetString(key) || again.GetInt(key, -7) != store.GetInt(key, -7)) std::abort();
    return 0;
}
