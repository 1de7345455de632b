/*
 * Holds string pairs in memory and carries them to and from a single JSON object on disk.
 * Construction runs Load, which fills the map, leaves it empty because there was no file, or
 * leaves it empty after MoveAside has dealt with a file it could not use. Getters and setters
 * touch only the map, and numbers take the same string path as text. Flush serialises the whole
 * map, so what it writes replaces the file rather than merging with it. MoveAside and Flush share
 * _unreadableFileInPlace, which must be clear before Flush may write.
 */
#include "platform/storage/key_value_store.h"

#include "platform/math/float_text.h"
#include "platform/storage/json_depth.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace Velmora::Platform {

namespace fs = std::filesystem;

namespace {

// Flush builds its temporary's name from this mark and RemoveLeftoverTemporaries searches for it,
// so both must keep using the same text.
constexpr const char* TemporaryMark = ".tmp";
constexpr const char* CorruptMark = ".corrupt-";

// Takes the errno value as an argument, so a caller must save errno before a later call such as
// close can overwrite it.
std::string OsError(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and code points
// past U+10FFFF included, as a JSON writer rejects them), or npos when the text is valid.
size_t FirstInvalidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        uint32_t codePoint = 0;
        // Lead bytes C0 and C1 could only begin overlong forms, and 80 to BF are continuation
        // bytes, so neither range is accepted as a lead.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07u;
        } else {
            return i;
        }
        // A sequence cut off by the end of the text is reported at its lead byte; this check also
        // keeps the loop below inside the view.
        if (i + length > s.size()) return i;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0u) != 0x80u) return i;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        // The lead byte alone cannot rule these out: ED A0 80 is well formed but decodes to the
        // surrogate 0xD800.
        if (length == 3 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF))) return i;
        if (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF)) return i;
        i += length;
    }
    return std::string_view::npos;
}

// Reads the whole file; returns 0 or the errno that stopped it.
int ReadWholeFile(const fs::path& file, std::string& out) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    out.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Saved before close, which may set errno itself.
            const int err = errno;
            ::close(fd);
            return err;
        }
        if (got == 0) break;
        out.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return 0;
}

// Returns 0 or the errno that stopped it. One write may accept only part of the bytes: if 6 of 10
// are taken, the loop drops those 6 and offers the remaining 4.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return 0;
}

// The stamp resolves whole seconds only, so two files moved aside within one second get the same
// stamp; MoveAside adds a number to tell them apart.
std::string TimeStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// A bare file name has an empty parent path, which could not be opened or listed, so "." stands
// for the current folder.
fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path file, Clock clock) : _file(std::move(file)), _clock(std::move(clock)) {
    // Must come before Load, which can reach MoveAside; calling an empty std::function there would
    // throw.
    if (!_clock) _clock = [] { return std::chrono::system_clock::now(); };
    Load();
}

KeyValueStore KeyValueStore::Open(fs::path file, Clock clock) { return KeyValueStore(std::move(file), std::move(clock)); }

void KeyValueStore::Load() {
    // Done before the early returns below, so leftovers go even when the real file does not exist.
    RemoveLeftoverTemporaries();

    std::error_code ec;
    const fs::file_type type = fs::status(_file, ec).type();
    if (type == fs::file_type::not_found) return;  // first run: nothing saved yet
    // A status that could not be determined passes through to the read, whose errno then gives a
    // more exact reason.
    if (type != fs::file_type::regular && type != fs::file_type::none && type != fs::file_type::unknown) {
        MoveAside("is not a regular file");
        return;
    }

    std::string bytes;
    if (const int err = ReadWholeFile(_file, bytes); err == ENOENT || err == ENOTDIR || err == ENAMETOOLONG) {
        return;  // no file can be there; Flush reports why it cannot write one
    } else if (err != 0) {
        MoveAside("cannot be read (" + OsError(err) + ")");
        return;
    }

    if (const std::string deep = JsonNestingProblem(bytes); !deep.empty()) {
        MoveAside("is not valid JSON (" + deep + ")");
        return;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        // Broken syntax and numbers past double's range (1e400) alike.
        MoveAside(std::string("is not valid JSON (") + e.what() + ")");
        return;
    }
    if (!document.is_object()) {
        MoveAside(std::string("holds a JSON ") + document.type_name() + " instead of an object");
        return;
    }
    // Checks every value before copying one, so a single wrong type leaves the store empty rather
    // than half loaded.
    for (const auto& [key, value] : document.items()) {
        if (!value.is_string()) {
            MoveAside("has a " + std::string(value.type_name()) + " instead of a string under key \"" + key + "\"");
            return;
        }
    }
    for (auto& [key, value] : document.items()) _values.emplace(key, value.get_ref<std::string&>());
}

void KeyValueStore::RemoveLeftoverTemporaries() const {
    // A flush killed between creating its temporary and renaming it leaves the temporary
    // behind; the real file is still whole, so the leftover is only litter. A temporary
    // whose writer is still alive (another process of the game) is left alone.
    const fs::path folder = FolderOf(_file);
    const std::string prefix = _file.filename().string() + TemporaryMark;
    std::error_code ec;
    // A folder that is missing or cannot be listed sets ec, and the loop then ends without an
    // exception.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        bool leftover = rest.empty();
        if (rest.size() > 1 && rest[0] == '-') {
            long pid = 0;
            const auto digits = rest.substr(1);
            // The number must fill the rest of the name: "-123" is a process id, while "-123x" is
            // left alone.
            const auto [end2, parseError] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
            // A pid of zero or below would make kill address process groups. Signal 0 only tests
            // for existence, and only ESRCH proves the process gone; a refusal for lack of
            // permission means it still runs. This process's own number also counts as a leftover,
            // since ids are reused.
            if (parseError == std::errc() && end2 == digits.data() + digits.size() && pid > 0)
                leftover = pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        }
        if (leftover) {
            // Kept apart from ec so that one failed removal does not end the walk.
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

// Renames the file to a free name and records the outcome in _loadProblem and
// _unreadableFileInPlace. It does not throw when the rename fails; Flush learns of that through
// the flag.
void KeyValueStore::MoveAside(const std::string& reason) {
    const std::string base = _file.string() + CorruptMark + TimeStamp(_clock());
    fs::path aside;
    // Tries the plain stamped name, then "-1" up to "-9999".
    for (int n = 0; n < 10000; ++n) {
        fs::path candidate = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::error_code ec;
        // rename would silently replace an existing file, so the name must be free. symlink_status
        // does not follow links, so even a dangling link counts as taken.
        if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) {
            aside = std::move(candidate);
            break;
        }
    }
    // With no free name the rename is not attempted, and EEXIST stands in as the error.
    const int err = aside.empty() ? EEXIST : (::rename(_file.c_str(), aside.c_str()) == 0 ? 0 : errno);
    if (err == 0) {
        _unreadableFileInPlace = false;
        _loadProblem = "KeyValueStore: " + Quoted(_file) + " " + reason + "; moved it aside to " + Quoted(aside) +
                       " and started with an empty store";
    } else {
        _unreadableFileInPlace = true;
        _loadProblem = "KeyValueStore: " + Quoted(_file) + " " + reason + "; could not move it aside to " +
                       Quoted(aside.empty() ? fs::path(base) : aside) + " (" + OsError(err) +
                       "), so it will not be written over; started with an empty store";
    }
}

bool KeyValueStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = _values.find(key);
    return found != _values.end() ? found->second : std::string(defaultValue);
}

// Both checks come before the map is touched. They belong here because dump throws on invalid
// UTF-8, so one bad entry would otherwise make Flush fail for the whole store.
void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (const size_t bad = FirstInvalidUtf8(key); bad != std::string_view::npos)
        throw std::invalid_argument("KeyValueStore: a key is not valid UTF-8 (byte " + std::to_string(bad) +
                                    " of the key)");
    if (const size_t bad = FirstInvalidUtf8(value); bad != std::string_view::npos)
        throw std::invalid_argument("KeyValueStore: value for key \"" + std::string(key) +
                                    "\" is not valid UTF-8 (byte " + std::to_string(bad) + " of the value)");
    const auto found = _values.find(key);
    if (found != _values.end())
        found->second.assign(value);
    else
        _values.emplace(std::string(key), std::string(value));
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    const std::string& text = found->second;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12" gives 12, while "12abc", " 12" and an empty string
    // give the default, as does a number outside int's range.
    return error == std::errc() && end == text.data() + text.size() ? value : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, int value) { SetString(key, std::to_string(value)); }

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    // An absent key and text that ParseFloat turns down end in the same default.
    return ParseFloat(found->second).value_or(defaultValue);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    SetString(key, ShortestText(value));
}

// Deleting an absent key does nothing. The file keeps a deleted key until the next Flush.
void KeyValueStore::DeleteKey(std::string_view key) {
    const auto found = _values.find(key);
    if (found != _values.end()) _values.erase(found);
}

void KeyValueStore::DeleteAll() { _values.clear(); }

void KeyValueStore::Flush() {
    // Builds the exception without throwing it, so each call site shows its own throw.
    const auto fail = [this](const std::string& what, const fs::path& where, int err) {
        return std::runtime_error("KeyValueStore: flush of " + Quoted(_file) + " failed: " + what + " " +
                                  Quoted(where) + ": " + OsError(err));
    };

    if (_unreadableFileInPlace) {
        // The old file still holds whatever the player had; only write once it is safe aside.
        std::error_code ec;
        // If the file has since disappeared there is nothing left to protect, and writing may go
        // ahead.
        if (fs::symlink_status(_file, ec).type() == fs::file_type::not_found)
            _unreadableFileInPlace = false;
        else
            MoveAside("could not be loaded earlier");
        // Read again because MoveAside updates the flag; on failure it has also refreshed
        // _loadProblem, which is quoted here.
        if (_unreadableFileInPlace)
            throw std::runtime_error("KeyValueStore: flush of " + Quoted(_file) +
                                     " refused: the unreadable file there could not be moved aside (" +
                                     _loadProblem.value_or("") + ")");
    }

    // Starting from an object makes an empty store write {}; a default document would write null,
    // which Load turns away as not an object.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : _values) document[key] = value;
    const std::string bytes = document.dump();

    const fs::path folder = FolderOf(_file);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw fail("cannot create folder", folder, ec.value());

    // The temporary sits beside the real file because rename is atomic only within one file
    // system.
    fs::path temporary = _file;
    temporary += std::string(TemporaryMark) + "-" + std::to_string(::getpid());

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw fail("cannot create", temporary, errno);
    int err = WriteAll(fd, bytes);
    const char* step = "cannot write";
    // The contents must reach the disk before the rename, or a power cut could leave the real name
    // pointing at incomplete data.
    if (err == 0 && ::fsync(fd) != 0) {
        err = errno;
        step = "cannot sync";
    }
    // Closes even after an earlier failure, but keeps the first error and its step for the
    // message.
    if (::close(fd) != 0 && err == 0) {
        err = errno;
        step = "cannot close";
    }
    if (err == 0 && ::rename(temporary.c_str(), _file.c_str()) != 0) {
        err = errno;
        step = "cannot rename into place";
    }
    if (err != 0) {
        ::unlink(temporary.c_str());
        throw fail(step, temporary, err);
    }

    // The rename is only durable once the folder's entry is on disk too.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a throw from now on means its durability is
    // unconfirmed, not that the old contents remain.
    if (folderFd < 0) throw fail("cannot open folder", folder, errno);
    err = ::fsync(folderFd) == 0 || errno == EINVAL ? 0 : errno;  // EINVAL: folder syncs unsupported here
    ::close(folderFd);
    if (err != 0) throw fail("cannot sync folder", folder, err);
    // Reached only when every step above succeeded; a flush that throws never notifies the
    // listener.
    if (_flushListener) _flushListener(bytes);
}

}  // namespace Velmora::Platform
