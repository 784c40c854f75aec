#include "files/replace_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kelvara::files {

namespace fs = std::filesystem;

namespace {

constexpr const char* TemporaryMark = ".~";
constexpr const char* TemporaryEnd = ".tmp";
constexpr std::size_t RandomLength = 6;

std::string ErrnoText(int err) {
    return std::strerror(err);
}

// An open file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

std::string RandomSuffix() {
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Letters - 2);
    std::string s(RandomLength, 'a');
    for (char& c : s)
        c = Letters[pick(engine)];
    return s;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary files of `target` that no live save holds: a save keeps an
// exclusive lock on its temporary file until the rename, and the system drops the
// lock when the process dies. Only regular files of this user are touched.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& targetName) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path candidate = it->path();
        if (!IsTemporaryNameFor(candidate.filename().string(), targetName)) continue;
        Descriptor fd(::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (!fd.IsOpen() || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue; // a save is writing it
        struct stat now {};
        // Remove it only if the name still refers to the file we hold locked.
        if (::lstat(candidate.c_str(), &now) == 0 && SameFile(st, now)) ::unlink(candidate.c_str());
    }
}

// Creates and locks a fresh temporary file beside the target; -1 with errno set
// when the folder does not allow it.
int CreateTemporary(const fs::path& folder, const std::string& targetName, fs::path& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder / (targetName + TemporaryMark + RandomSuffix() + TemporaryEnd);
        // The system applies the user's umask to 0666, as for any new file.
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        struct stat held {
        }, named{};
        // Another save's clean-up may remove the file between its creation and the
        // lock; then start again with another name.
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &held) == 0 &&
            ::lstat(temporary.c_str(), &named) == 0 && SameFile(held, named))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, const std::string& contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Gives the new file the old file's permission bits and, where the system lets us,
// its owner and group (a file shared in a group keeps being shared).
bool KeepModeOf(const struct stat& old, int fd) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not allowed for another user's file: keep at least the group when we may.
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Flushes the folder's entry list, so that the rename is on the disk too. Some file
// systems do not support it; that is no failure of the save.
void SyncFolder(const fs::path& folder) {
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen()) ::fsync(fd.Get());
}

// The file that a save of `path` replaces: the file a symbolic link names, else path.
fs::path ReplacedFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    const fs::path resolved = fs::canonical(path, ec);
    return ec ? path : resolved;
}

} // namespace

bool IsTemporaryNameFor(const std::string& name, const std::string& targetName) {
    const std::string mark = targetName + TemporaryMark;
    const std::size_t end = std::strlen(TemporaryEnd);
    return name.size() == mark.size() + RandomLength + end &&
           name.compare(0, mark.size(), mark) == 0 &&
           name.compare(name.size() - end, end, TemporaryEnd) == 0;
}

bool ReadWholeFile(const fs::path& path, std::string& contents, std::string& error,
                   std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be opened: " + ErrnoText(errno);
        return false;
    }
    std::string data;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        data.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (data.size() > maxBytes) {
            error = "is larger than " + std::to_string(maxBytes >> 20) + " MiB";
            return false;
        }
    }
    if (in.bad()) {
        error = "cannot be read: " + ErrnoText(errno);
        return false;
    }
    contents = std::move(data);
    return true;
}

bool ReplaceFileContents(const fs::path& path, const std::string& contents, std::string& error) {
    const fs::path target = ReplacedFile(path);
    auto fail = [&](const char* what, int err) {
        error = std::string(what) + " " + path.string() + ": " + ErrnoText(err);
        return false;
    };
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return fail("cannot write", EISDIR);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string targetName = target.filename().string();

    RemoveStaleTemporaries(folder, targetName);
    fs::path temporary;
    Descriptor fd(CreateTemporary(folder, targetName, temporary));
    if (!fd.IsOpen()) return fail("cannot create", errno);
    auto failAndRemove = [&](const char* what, int err) {
        fd.Close();
        ::unlink(temporary.c_str());
        return fail(what, err);
    };
    if (!WriteAll(fd.Get(), contents)) return failAndRemove("cannot write", errno);
    if (exists && !KeepModeOf(old, fd.Get())) return failAndRemove("cannot write", errno);
    if (::fsync(fd.Get()) != 0) return failAndRemove("cannot write", errno);
    // Renamed while still locked, so that no clean-up takes it for a leftover; the
    // contents are on the disk, so closing can lose nothing any more.
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return failAndRemove("cannot replace", errno);
    fd.Close();
    SyncFolder(folder);
    return true;
}

} // namespace kelvara::files
