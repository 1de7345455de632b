#pragma once
// Reading a file that must lie inside a root folder, in a way a symbolic link swapped in
// while it is opened cannot lead out of the root: the path is resolved (every link
// followed), checked to lie inside the root, and then opened one folder at a time from
// the root with no link followed, so the file read is the one that was checked.
#include <filesystem>
#include <string>

namespace Velmora::Platform {

struct ConfinedRead {
    enum class Status {
        Read,        // bytes hold the whole file
        NotFound,    // nothing there (or a link to nothing)
        Outside,     // it resolves to a place outside the root
        LinkLoop,    // its links lead round in a loop
        NotAFile,    // a folder or another kind of file
        Changed,     // a part of it was swapped for a link while it was opened
        Unreadable,  // it is there but cannot be read; `problem` says why
        TooLarge,    // longer than the reader allows; `problem` gives its size
    };
    Status status = Status::NotFound;
    std::string bytes;
    std::string problem;
};

// Reads <root>/<relative>. `relative` may name links that stay inside the root. A file
// longer than `maxBytes` is not read at all (TooLarge).
ConfinedRead ReadConfinedFile(const std::filesystem::path& root, const std::filesystem::path& relative,
                              size_t maxBytes = static_cast<size_t>(-1));

// Resolves <root>/<relative> as far as it exists and says whether it lies inside the
// root: Read when it does (or nothing is there), Outside or LinkLoop when not.
ConfinedRead::Status CheckConfined(const std::filesystem::path& root, const std::filesystem::path& relative);

}  // namespace Velmora::Platform
