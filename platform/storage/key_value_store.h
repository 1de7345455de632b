#pragma once
// The player's profile on disk: string values under string keys, held in memory and
// written to one JSON file only when the game asks (Flush). A flush replaces the file
// atomically, so a crash or a kill leaves either the previous or the new contents.
// Main thread only: nothing here locks.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Platform {

class KeyValueStore {
public:
    // Wall clock used only to stamp the name a corrupt file is moved aside to.
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Loads `file` (e.g. <dataDir>/prefs.json). A missing file is an empty store. A file
    // that cannot be read or is not a JSON object of strings is moved aside to
    // <file>.corrupt-<YYYYMMDD-HHMMSS>[-n] (UTC) and the store starts empty; LoadProblem()
    // then says what happened. Leftover temporary files of an interrupted flush are removed.
    explicit KeyValueStore(std::filesystem::path file, Clock clock = {});
    static KeyValueStore Open(std::filesystem::path file, Clock clock = {});

    KeyValueStore(KeyValueStore&&) noexcept = default;
    KeyValueStore& operator=(KeyValueStore&&) noexcept = default;
    KeyValueStore(const KeyValueStore&) = delete;             // two writers of one file
    KeyValueStore& operator=(const KeyValueStore&) = delete;  // would lose each other's work

    const std::filesystem::path& File() const { return _file; }
    // What went wrong while loading, naming the file and where it was moved; empty when
    // the store loaded cleanly or the file did not exist yet.
    const std::optional<std::string>& LoadProblem() const { return _loadProblem; }

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Key and value must be valid UTF-8 (they are written as JSON text); otherwise
    // std::invalid_argument naming the key, and the store is unchanged.
    void SetString(std::string_view key, std::string_view value);

    // Numbers are kept as their text. A value that does not read back as the asked type
    // (absent, not a number, out of range) yields the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);  // shortest text that reads back exactly

    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to the file: <file>.tmp-<pid>, fsync, rename over the file,
    // fsync the folder; creates the folder when missing. Throws std::runtime_error naming
    // the path and the OS error; the values in memory are kept either way.
    void Flush();

    size_t Count() const { return _values.size(); }

    // Told the text of every flush that reached the file, right after it did: a front end
    // whose file system does not outlast the program (the browser's) keeps that text in a
    // lasting place and puts it back in the file before the next start.
    using FlushListener = std::function<void(const std::string& text)>;
    void SetFlushListener(FlushListener listener) { _flushListener = std::move(listener); }

private:
    void Load();
    void RemoveLeftoverTemporaries() const;
    void MoveAside(const std::string& reason);

    std::filesystem::path _file;
    Clock _clock;
    std::map<std::string, std::string, std::less<>> _values;
    std::optional<std::string> _loadProblem;
    // Set when an unreadable file could not be moved aside at load; Flush retries the move
    // and refuses to write over the file while it still holds the player's old data.
    bool _unreadableFileInPlace = false;
    FlushListener _flushListener;
};

}  // namespace Velmora::Platform
