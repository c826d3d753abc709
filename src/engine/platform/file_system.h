// FileSystem: whole-file reads and writes and the few folder operations the engine and the game
// need (save files, tools' output, resource listing). Nothing here logs or throws: every call
// returns its outcome, and `error` holds the reason in words (the system's message, without the
// path) so that the caller can log "SaveManager: cannot write %s (%s)" with its own class name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace tarvik {

/// Outcome of an operation without a value: an empty `error` means success.
struct FileStatus {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

/// Outcome of an operation with a value; `value` is empty when `error` is set.
template <class T>
struct FileResult {
    T value{};
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

/// Whether a write waits until the data is on the disk (fsync), so that a following rename
/// cannot leave an empty file behind after a power cut.
enum class Flush { NONE, TO_DISK };

/// What a name itself is, a symbolic link not followed.
enum class EntryKind { NONE, REGULAR_FILE, FOLDER, SYMLINK, OTHER };

class FileSystem {
public:
    /// Reads refuse files larger than this unless the caller gives its own bound.
    static constexpr size_t DEFAULT_MAX_READ_BYTES = size_t{256} << 20;

    static FileResult<std::string> read_text(const std::string& path,
                                             size_t max_bytes = DEFAULT_MAX_READ_BYTES);
    static FileResult<Bytes> read_bytes(const std::string& path,
                                        size_t max_bytes = DEFAULT_MAX_READ_BYTES);
    /// Creates or truncates the file, creating missing parent folders first.
    static FileStatus write_text(const std::string& path, std::string_view text,
                                 Flush flush = Flush::NONE);
    static FileStatus write_bytes(const std::string& path, const Bytes& bytes,
                                  Flush flush = Flush::NONE);
    /// Creates a file that does not exist yet and writes it, creating missing parent folders
    /// first. Fails when anything holds the name, a symbolic link included (never followed), so
    /// it cannot write into a file it did not make. A write that fails part way (a full disk)
    /// removes the file it made.
    static FileStatus write_new_text(const std::string& path, std::string_view text,
                                     Flush flush = Flush::NONE);
    /// Moves a file, replacing the target atomically when it exists.
    static FileStatus rename(const std::string& from, const std::string& to);
    /// Removes a file or an empty folder; removing nothing is an error.
    static FileStatus remove(const std::string& path);
    static bool exists(const std::string& path);
    static bool is_dir(const std::string& path);
    /// True for a regular file (after symbolic links), false for pipes, devices and folders.
    static bool is_regular_file(const std::string& path);
    /// What the name is without following a link; NONE when nothing holds it.
    static EntryKind kind_of(const std::string& path);
    /// Creates the folder and its missing parents; an existing folder is fine.
    static FileStatus make_dirs(const std::string& path);
    /// Names of the folder's entries (files and folders, without "." and ".."), sorted bytewise.
    static FileResult<std::vector<std::string>> list(const std::string& path);
};

}  // namespace tarvik
