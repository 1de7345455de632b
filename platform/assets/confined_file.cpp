/*
 * Turns a root and a relative path into bytes in two stages. Resolve makes both paths canonical,
 * compares them and sorts failures into statuses; CheckConfined stops there. ReadConfinedFile goes
 * on to open the resolved path again, one folder at a time, each step relative to the descriptor
 * before it. Type and size come from the open descriptor rather than a path, so they describe the
 * file that is read.
 */
#include "platform/assets/confined_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velmora::Platform {

namespace fs = std::filesystem;

namespace {

using Status = ConfinedRead::Status;

// Closes the descriptor it holds when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void Reset(int fd) {
        if (_fd >= 0) ::close(_fd);
        _fd = fd;
    }
    int Get() const { return _fd; }

private:
    int _fd;
};

// realpath(3): every link followed, or the errno of why not.
int RealPath(const fs::path& path, fs::path& out) {
    // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) return errno;
    out = real.get();
    return 0;
}

// Compares whole path segments, not characters: "/data/assets2" is not inside "/data/assets". The
// root counts as inside itself.
bool IsInside(const fs::path& root, const fs::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c)
        if (c == candidate.end() || *r != *c) return false;
    return true;
}

Status StatusOfError(int err) {
    if (err == ELOOP) return Status::LinkLoop;
    // ENOTDIR means the path runs through something that is not a folder, so nothing can exist
    // there.
    if (err == ENOENT || err == ENOTDIR) return Status::NotFound;
    return Status::Unreadable;
}

// The root resolved and the target resolved; Read when the target lies inside the root.
Status Resolve(const fs::path& root, const fs::path& relative, fs::path& realRoot, fs::path& realTarget,
               std::string& problem) {
    // A root that fails to resolve is Unreadable even on ENOENT, so a missing root is not mistaken
    // for a missing file.
    if (const int err = RealPath(root, realRoot); err != 0) {
        problem = std::strerror(err);
        return Status::Unreadable;
    }
    if (const int err = RealPath(root / relative, realTarget); err != 0) {
        problem = std::strerror(err);
        if (err == ENOENT) {
            // A link to outside the root that leads to nothing is still a way out.
            fs::path target = root / relative;
            std::error_code ec;
            // Follows the chain by hand, since realpath gives no path for a broken link; the hop
            // limit ends a chain that keeps changing or loops.
            for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(target, ec)); ++hops) {
                const fs::path next = fs::read_symlink(target, ec);
                if (ec) break;
                // A relative link counts from its own folder: "/a/x" pointing to "../b/y" becomes
                // "/a/../b/y", which is canonicalised to "/b/y", outside "/a".
                target = next.is_absolute() ? next : target.parent_path() / next;
            }
            const fs::path near = fs::weakly_canonical(target, ec);
            if (ec && ec.value() == ELOOP) return Status::LinkLoop;
            if (!ec && !IsInside(realRoot, near)) return Status::Outside;
        }
        return StatusOfError(err);
    }
    return IsInside(realRoot, realTarget) ? Status::Read : Status::Outside;
}

}  // namespace

ConfinedRead::Status CheckConfined(const fs::path& root, const fs::path& relative) {
    fs::path realRoot, realTarget;
    std::string problem;
    const Status status = Resolve(root, relative, realRoot, realTarget, problem);
    // Nothing there is acceptable to this check; Resolve has already had its chance to report a
    // broken link that leads outside.
    return status == Status::NotFound ? Status::Read : status;
}

ConfinedRead ReadConfinedFile(const fs::path& root, const fs::path& relative, size_t maxBytes) {
    ConfinedRead result;
    fs::path realRoot, realTarget;
    result.status = Resolve(root, relative, realRoot, realTarget, result.problem);
    if (result.status != Status::Read) return result;

    // Walk from the root down the resolved path, which holds no links: any link met now
    // was put there after the check.
    Descriptor at(::open(realRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (at.Get() < 0) {
        result.status = Status::Unreadable;
        result.problem = std::strerror(errno);
        return result;
    }
    const fs::path inside = realTarget.lexically_relative(realRoot);
    std::vector<fs::path> parts(inside.begin(), inside.end());
    // The root itself was asked for, which is a folder.
    if (parts.empty() || (parts.size() == 1 && parts[0] == ".")) {
        result.status = Status::NotAFile;
        return result;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        // O_NONBLOCK keeps the open of a pipe without a writer from hanging before fstat can
        // reject it.
        const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY);
        const int fd = ::openat(at.Get(), parts[i].c_str(), flags);
        if (fd < 0) {
            // Saved at once, because later library calls may overwrite errno.
            const int err = errno;
            result.problem = std::strerror(err);
            // Resolve saw real folders and no links here, so ELOOP or ENOTDIR means the path
            // changed since.
            result.status = err == ELOOP || err == ENOTDIR ? Status::Changed : StatusOfError(err);
            return result;
        }
        // The parent is closed only now, after openat has used it.
        at.Reset(fd);
    }
    struct stat info {};
    if (::fstat(at.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.status = Status::NotAFile;
        return result;
    }
    const auto tooLarge = [&](uint64_t size) {
        result.status = Status::TooLarge;
        result.problem = std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
        result.bytes.clear();
        return result;
    };
    // Refuses before reading; a file of exactly `maxBytes` passes.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) return tooLarge(static_cast<uint64_t>(info.st_size));
    char buffer[1 << 16];
    // Reads to end of file instead of trusting st_size, which may be out of date by now.
    while (true) {
        const ssize_t n = ::read(at.Get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data came; try again.
            if (errno == EINTR) continue;
            result.status = Status::Unreadable;
            result.problem = std::strerror(errno);
            // Drops the partial content, so a failed read carries no bytes.
            result.bytes.clear();
            return result;
        }
        result.bytes.append(buffer, static_cast<size_t>(n));
        if (result.bytes.size() > maxBytes) return tooLarge(result.bytes.size());  // it grew while read
    }
    return result;
}

}  // namespace Velmora::Platform
