#pragma once
// An append-only log of one JSON object per line, the form every stand-in SDK writes
// its reports in (analytics, app events, attribution, crash log lines). Each line is
// written whole and flushed, so a crash loses at most the line being written.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <mutex>

namespace Velmora::Platform {

class JsonLinesLog {
public:
    explicit JsonLinesLog(std::filesystem::path file);

    void Append(const nlohmann::json& record);
    const std::filesystem::path& File() const { return _file; }
    // Every record of a log file, for tests and tools; a torn last line is skipped.
    static std::vector<nlohmann::json> ReadAll(const std::filesystem::path& file);

private:
    std::filesystem::path _file;
    std::ofstream _out;
    std::mutex _mutex;  // the crash reporter may write from its worker thread
};

}  // namespace Velmora::Platform
