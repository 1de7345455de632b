/*
 * Append turns a record into one line, rotates the file if that line would cross the bound, then
 * writes and flushes it; ReadAll reads both files back. Rotation hangs on _size, which Open takes
 * from the disk and Append advances, with the check, the write and the count under _mutex.
 */
#include "platform/sdk/json_lines_log.h"
#include "platform/storage/json_depth.h"

#include <stdexcept>

namespace Velmora::Platform {

JsonLinesLog::JsonLinesLog(std::filesystem::path file, uintmax_t maxBytes) : _file(std::move(file)), _maxBytes(maxBytes) {
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path());
    Open();
}

std::filesystem::path JsonLinesLog::PreviousFile(const std::filesystem::path& file) {
    std::filesystem::path previous = file;
    previous += ".1";
    return previous;
}

void JsonLinesLog::Open() {
    _out.open(_file, std::ios::app | std::ios::binary);
    if (!_out) throw std::runtime_error("Cannot open log file '" + _file.string() + "' for appending");
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(_file, ec);
    _size = ec ? 0 : size;
}

void JsonLinesLog::Rotate() {
    _out.close();
    std::error_code ec;
    std::filesystem::rename(_file, PreviousFile(_file), ec);
    if (ec) {
        // The log goes on in the same file rather than losing records.
        _out.clear();
        Open();
        // Open has just read the full size again, which would send the very next Append back into
        // another rename attempt.
        _size = 0;  // try again only after another bound's worth
        return;
    }
    _out.clear();
    Open();
}

void JsonLinesLog::Append(const nlohmann::json& record) {
    if (JsonNestsDeeperThan(record)) {
        // Done before the lock is taken: the nested call locks _mutex itself, and a std::mutex
        // cannot be locked twice by one thread.
        Append({{"error", "record not written: it nests deeper than " + std::to_string(MaxJsonDepth) + " levels"}});
        return;
    }
    // Invalid UTF-8 is replaced because a strict dump would throw, and line breaks inside strings
    // come out escaped, which keeps one record on one line.
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard lock(_mutex);
    // With a bound of 100 and 90 bytes written, a 10-byte line still fits and an 11-byte line
    // rotates first. An empty file is not rotated, so a line longer than the whole bound is still
    // written.
    if (_size > 0 && _size + line.size() > _maxBytes) Rotate();
    _out.write(line.data(), static_cast<std::streamsize>(line.size()));
    _out.flush();
    _size += line.size();
}

std::vector<nlohmann::json> JsonLinesLog::ReadAll(const std::filesystem::path& file) {
    std::vector<nlohmann::json> records;
    for (const std::filesystem::path& part : {PreviousFile(file), file}) {
        std::ifstream in(part, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || !JsonNestingProblem(line).empty()) continue;
            auto parsed = nlohmann::json::parse(line, nullptr, false);
            if (!parsed.is_discarded()) records.push_back(std::move(parsed));
        }
    }
    return records;
}

}  // namespace Velmora::Platform
