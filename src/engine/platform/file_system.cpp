/*
 * Reads, writes and manages files through POSIX calls and std::filesystem, handing system failures
 * back as error text. The public reads share one size-limited template, and the public writes
 * share one function that either replaces an existing file or refuses it. Writing first creates
 * missing parent folders through make_dirs(). The yes-or-no queries discard the error and answer
 * false when the state cannot be determined.
 */
#include "engine/platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tarvik {

namespace fs = std::filesystem;

namespace {

// Callers pass errno directly after the failed call, before another call can overwrite it.
std::string errno_text(int err) {
    return std::generic_category().message(err);
}

// Closes on every path out of a read or a write.
class FileDescriptor {
public:
    // Takes ownership of the descriptor; a negative value from a failed open is held but not
    // closed.
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    // Two owners would close the same number twice, and by then it could belong to another open
    // file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return _fd; }
    /// Closes now and reports the result: a failed close can be the first sign of a lost write.
    int close() {
        const int result = ::close(_fd);
        // Forgotten even when the close failed, so the destructor does not try again.
        _fd = -1;
        return result;
    }

private:
    int _fd;
};

// Reads into any byte container; stops with an error once more than `max_bytes` arrive, which
// also bounds endless sources such as devices and pipes.
template <class Container>
FileResult<Container> read_file(const std::string& path, size_t max_bytes) {
    FileResult<Container> result;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        result.error = errno_text(errno);
        return result;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer concerns the very file being
    // read even if the name is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0) {
        result.error = errno_text(errno);
        return result;
    }
    // Opening a folder read-only succeeds on POSIX systems, so it has to be refused explicitly.
    if (S_ISDIR(info.st_mode)) {
        result.error = errno_text(EISDIR);
        return result;
    }
    const auto too_large = [&] {
        // Drops what was read so far, so a failed result carries no partial content.
        result.value = Container();
        result.error = "larger than " + std::to_string(max_bytes) + " bytes";
        return result;
    };
    if (S_ISREG(info.st_mode)) {
        // Refuses an oversized regular file before reading any of it. The size is only a first
        // check, as the file may still grow, and the loop below counts the real bytes.
        if (static_cast<uint64_t>(info.st_size) > max_bytes) return too_large();
        result.value.reserve(static_cast<size_t>(info.st_size));
    }
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        // A signal interrupted the call before any data arrived, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.value = Container();
            result.error = errno_text(errno);
            return result;
        }
        if (n == 0) break;
        // Tested before appending, so the container never exceeds the limit: with a limit of 100,
        // 100 bytes pass and 101 are refused.
        if (result.value.size() + static_cast<size_t>(n) > max_bytes) return too_large();
        result.value.insert(result.value.end(), chunk, chunk + n);
    }
    return result;
}

// Flags for a file that must be new: O_EXCL refuses any name that is taken, a dangling link
// included; O_NOFOLLOW says the same for links where a system honours it.
#ifdef O_NOFOLLOW
constexpr int NEW_FILE_FLAGS = O_CREAT | O_EXCL | O_NOFOLLOW;
#else
constexpr int NEW_FILE_FLAGS = O_CREAT | O_EXCL;
#endif

enum class Existing { REPLACE, REFUSE };

// One write may take fewer bytes than asked, so the loop continues from where it stopped. An empty
// buffer succeeds without a call.
FileStatus write_all(int fd, const char* data, size_t size) {
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {errno_text(errno)};
        written += static_cast<size_t>(n);
    }
    return {};
}

FileStatus write_file(const std::string& path, const char* data, size_t size, Flush flush,
                      Existing existing = Existing::REPLACE) {
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent and goes into the current folder.
    if (!parent.empty()) {
        FileStatus made = FileSystem::make_dirs(parent.string());
        if (!made) return made;
    }
    // Replacing truncates the old content at open, before the first new byte is written.
    const int create = existing == Existing::REFUSE ? NEW_FILE_FLAGS : O_CREAT | O_TRUNC;
    // The mode matters only when the file is created, and the process umask can narrow it.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | create | O_CLOEXEC, 0644));
    // Leaving here matters for REFUSE: when the name was already taken, the unlink below is not
    // reached and the existing file stays.
    if (fd.get() < 0) return {errno_text(errno)};
    FileStatus status = write_all(fd.get(), data, size);
    // Flushing needs the descriptor, so it comes before the close, and it is skipped once a write
    // has failed.
    if (status && flush == Flush::TO_DISK && ::fsync(fd.get()) != 0) status = {errno_text(errno)};
    // The close comes first in the condition so that it runs in every case; an earlier error is
    // kept over a failed close.
    if (fd.close() != 0 && status) status = {errno_text(errno)};
    // The file is this call's own, so a part of it is only in the way of the next attempt.
    if (!status && existing == Existing::REFUSE) ::unlink(path.c_str());
    return status;
}

}  // namespace

FileResult<std::string> FileSystem::read_text(const std::string& path, size_t max_bytes) {
    return read_file<std::string>(path, max_bytes);
}

FileResult<Bytes> FileSystem::read_bytes(const std::string& path, size_t max_bytes) {
    return read_file<Bytes>(path, max_bytes);
}

FileStatus FileSystem::write_text(const std::string& path, std::string_view text, Flush flush) {
    return write_file(path, text.data(), text.size(), flush);
}

FileStatus FileSystem::write_bytes(const std::string& path, const Bytes& bytes, Flush flush) {
    return write_file(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), flush);
}

FileStatus FileSystem::write_new_text(const std::string& path, std::string_view text, Flush flush) {
    return write_file(path, text.data(), text.size(), flush, Existing::REFUSE);
}

FileStatus FileSystem::rename(const std::string& from, const std::string& to) {
    // On POSIX an existing target file is replaced in one step, so other processes see either the
    // old or the new file. A move between file systems fails.
    if (::rename(from.c_str(), to.c_str()) != 0) return {errno_text(errno)};
    return {};
}

FileStatus FileSystem::remove(const std::string& path) {
    std::error_code ec;
    const bool removed = fs::remove(path, ec);
    if (ec) return {ec.message()};
    // fs::remove returns false without an error when nothing has that name; this turns it into a
    // failure.
    if (!removed) return {errno_text(ENOENT)};
    return {};
}

bool FileSystem::exists(const std::string& path) {
    std::error_code ec;
    // Follows links, so a dangling link counts as absent here, while kind_of() reports it as
    // SYMLINK.
    return fs::exists(path, ec);
}

bool FileSystem::is_dir(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileSystem::is_regular_file(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

EntryKind FileSystem::kind_of(const std::string& path) {
    std::error_code ec;
    // Looks at the name itself without following a link. A status that cannot be read falls
    // through to OTHER, not NONE.
    switch (fs::symlink_status(path, ec).type()) {
        case fs::file_type::not_found:
            return EntryKind::NONE;
        case fs::file_type::regular:
            return EntryKind::REGULAR_FILE;
        case fs::file_type::directory:
            return EntryKind::FOLDER;
        case fs::file_type::symlink:
            return EntryKind::SYMLINK;
        default:
            return EntryKind::OTHER;
    }
}

FileStatus FileSystem::make_dirs(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return {ec.message()};
    // create_directories reports nothing when a file already holds the name.
    if (!fs::is_directory(path, ec)) return {errno_text(ENOTDIR)};
    return {};
}

FileResult<std::vector<std::string>> FileSystem::list(const std::string& path) {
    FileResult<std::vector<std::string>> result;
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    // A failed open or step sets ec and ends the loop; the names gathered until then are discarded
    // below, so a listing is complete or an error.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        result.value.push_back(it->path().filename().string());
    }
    if (ec) {
        result.value.clear();
        result.error = ec.message();
        return result;
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(result.value.begin(), result.value.end());
    return result;
}

}  // namespace tarvik
