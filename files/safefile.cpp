// The safe write: where the text goes (a link's own file, a temporary file beside it or the
// device itself), every system call checked, and the rename that puts a complete file in place.
#include "files/safefile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes are gathered up to this size before they reach the system.
constexpr std::size_t ChunkSize = 1 << 16;

// Creates a new hidden file beside the target; -1 when that is impossible.
int createTemporary(const std::string& target, std::string& name, int& syserror) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // Kept short so that a long name still leaves room for the suffix.
    const std::string base =
        (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, 100);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "." + base + "." + std::to_string(::getpid()) + "-" +
               std::to_string(counter++) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    syserror = errno;
    name.clear();
    return -1;
}

// Holds the broken-pipe signal back from this thread while a pipe or device is written: a reader
// that leaves early makes the write fail with EPIPE instead of ending the program. A signal
// raised meanwhile is taken back before the old mask returns.
class BrokenPipeHeld {
public:
    BrokenPipeHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        pendingbefore_ = sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
        held_ = pthread_sigmask(SIG_BLOCK, &pipe_, &old_) == 0;
    }
    ~BrokenPipeHeld() {
        if (!held_) {
            return;
        }
        const int error = errno;
        if (!pendingbefore_) {
            const timespec none = {0, 0};
            while (sigtimedwait(&pipe_, nullptr, &none) == -1 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
        errno = error;
    }
    BrokenPipeHeld(const BrokenPipeHeld&) = delete;
    BrokenPipeHeld& operator=(const BrokenPipeHeld&) = delete;

private:
    sigset_t pipe_;
    sigset_t old_;
    bool pendingbefore_ = false;
    bool held_ = false;
};

// The file a symbolic link leads to when that file does not exist yet: each link's text taken
// from the folder that holds the link, as the system itself follows it. Empty for a chain of
// links that goes on for good.
std::string danglingLinkTarget(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::error_code ec;
        const std::string text = std::filesystem::read_symlink(path, ec).string();
        if (ec || text.empty()) {
            return std::string();
        }
        const std::size_t slash = path.rfind('/');
        path = text.front() == '/' || slash == std::string::npos ? text
                                                                 : path.substr(0, slash + 1) + text;
    }
    return std::string();
}

} // namespace

SafeFile::SafeFile(const std::string& path) : target_(path) {
    if (path.empty()) {
        fail(SafeFileError::NotOpen, ENOENT);
        return;
    }
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target_ = real;
            std::free(real);
        } else if (errno == ENOENT) {
            // Renamed over, the link itself would become a plain file and the file it names
            // would never be written.
            target_ = danglingLinkTarget(path);
            if (target_.empty()) {
                fail(SafeFileError::NotOpen, ELOOP);
                return;
            }
        }
    }
    if (::stat(target_.c_str(), &st) == 0) {
        replace_ = S_ISREG(st.st_mode);
        existed_ = replace_;
        mode_ = st.st_mode & 07777;
        owner_ = st.st_uid;
        group_ = st.st_gid;
        // The rename would replace a file that its user may not write (a read-only project):
        // refused as a file that cannot be opened for writing.
        if (existed_ && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
            fail(SafeFileError::NotOpen, errno);
            return;
        }
    } else if (errno != ENOENT) {
        fail(SafeFileError::NotOpen, errno); // e.g. a parent that is a regular file
        return;
    }
    if (replace_) {
        int error = 0;
        fd_ = createTemporary(target_, temporary_, error);
        if (fd_ < 0) {
            fail(SafeFileError::NotOpen, error);
        }
    } else {
        // Without O_NONBLOCK a named pipe nobody reads would hold the program here for good.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
        if (fd_ < 0) {
            fail(SafeFileError::NotOpen, errno);
        } else {
            const int flags = ::fcntl(fd_, F_GETFL);
            if (flags == -1 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == -1) {
                fail(SafeFileError::NotOpen, errno);
                ::close(fd_);
                fd_ = -1;
            }
        }
    }
}

SafeFile::~SafeFile() {
    abandon();
}

void SafeFile::fail(SafeFileError error, int syserror) {
    if (error_ == SafeFileError::None) {
        error_ = error;
        syserror_ = syserror;
    }
}

bool SafeFile::writeAll(const char* data, std::size_t size) {
    std::optional<BrokenPipeHeld> held;
    if (!replace_) {
        held.emplace();
    }
    while (size > 0 && good()) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno != EINTR) {
                fail(SafeFileError::WriteFailed, errno);
            }
            continue;
        }
        if (n == 0) {
            fail(SafeFileError::WriteFailed, EIO);
            break;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return good();
}

bool SafeFile::write(const char* data, std::size_t size) {
    if (!isOpen() || !good()) {
        return false;
    }
    if (pending_.size() + size < ChunkSize) {
        pending_.append(data, size);
        return true;
    }
    if (!pending_.empty()) {
        writeAll(pending_.data(), pending_.size());
        pending_.clear();
    }
    return writeAll(data, size);
}

bool SafeFile::commit() {
    if (!isOpen()) {
        return false;
    }
    if (good() && !pending_.empty()) {
        writeAll(pending_.data(), pending_.size());
    }
    pending_.clear();
    if (good() && replace_) {
        // Someone else's file saved by root stays theirs, and a shared project keeps its group;
        // an owner the system will not give away is left, as the file is still complete.
        if (existed_ && ::fchown(fd_, uid_t(owner_), gid_t(group_)) != 0) {
            (void)::fchown(fd_, uid_t(-1), gid_t(group_));
        }
        // After the owner: a change of owner clears the set-id bits.
        if (existed_ && ::fchmod(fd_, mode_t(mode_)) != 0) {
            fail(SafeFileError::WriteFailed, errno);
        }
        if (good() && ::fsync(fd_) != 0) {
            fail(SafeFileError::WriteFailed, errno);
        }
    }
    if (::close(fd_) != 0) {
        fail(SafeFileError::WriteFailed, errno);
    }
    fd_ = -1;
    if (replace_) {
        if (good() && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
            fail(SafeFileError::WriteFailed, errno);
        }
        if (!good()) {
            ::unlink(temporary_.c_str());
        }
        temporary_.clear();
    }
    return good();
}

void SafeFile::abandon() {
    if (!isOpen()) {
        return;
    }
    pending_.clear();
    ::close(fd_);
    fd_ = -1;
    if (replace_ && !temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}
