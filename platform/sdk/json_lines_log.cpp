#include "platform/sdk/json_lines_log.h"

#include <stdexcept>

namespace Velmora::Platform {

JsonLinesLog::JsonLinesLog(std::filesystem::path file) : _file(std::move(file)) {
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path());
    _out.open(_file, std::ios::app | std::ios::binary);
    if (!_out) throw std::runtime_error("Cannot open log file '" + _file.string() + "' for appending");
}

void JsonLinesLog::Append(const nlohmann::json& record) {
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(_mutex);
    _out.write(line.data(), static_cast<std::streamsize>(line.size()));
    _out.flush();
}

std::vector<nlohmann::json> JsonLinesLog::ReadAll(const std::filesystem::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (!parsed.is_discarded()) records.push_back(std::move(parsed));
    }
    return records;
}

}  // namespace Velmora::Platform
