#pragma once
// An append-only log of one JSON object per line, the form every stand-in SDK writes
// its reports in (analytics, app events, attribution, crash log lines). Each line is
// written whole and flushed, so a crash loses at most the line being written. A log that
// would grow past its size bound is rotated first: the file becomes "<file>.1" (replacing
// the one before) and a new file is begun, so a long play keeps at most about twice the
// bound on disk.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace Velmora::Platform {

class JsonLinesLog {
public:
    static constexpr uintmax_t DefaultMaxBytes = 8u * 1024u * 1024u;

    explicit JsonLinesLog(std::filesystem::path file, uintmax_t maxBytes = DefaultMaxBytes);

    void Append(const nlohmann::json& record);
    const std::filesystem::path& File() const { return _file; }
    // Where the previous file goes when the log is rotated.
    static std::filesystem::path PreviousFile(const std::filesystem::path& file);
    // Every record of a log file, the rotated one's first, for tests and tools; a torn
    // line is skipped.
    static std::vector<nlohmann::json> ReadAll(const std::filesystem::path& file);

private:
    void Open();
    void Rotate();

    std::filesystem::path _file;
    uintmax_t _maxBytes;
    uintmax_t _size = 0;
    std::ofstream _out;
    std::mutex _mutex;  // the crash reporter may write from its worker thread
};

}  // namespace Velmora::Platform
