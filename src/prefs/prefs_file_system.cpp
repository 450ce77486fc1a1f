// prefs_file_system.cpp -- the POSIX file operations of the saved progress and the atomic file replacement.
#include "prefs/prefs_file_system.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bg {
namespace {

// 4 * 1048576 = 4194304 bytes; a file of exactly this size is still read.
constexpr std::size_t kMaxFileSize = 4u << 20;

// The error number is a parameter because a close() made before the message is built may overwrite
// errno.
std::string reason(const char* what, const std::string& path, int err) {
    return std::string(what) + " " + path + ": " + std::strerror(err);
}

class SystemFileSystem final : public PrefsFileSystem {
  public:
    // Anything stat can reach counts, a folder included. Every stat failure, such as a parent
    // folder without search permission, reads as "not there".
    bool exists(const std::string& path) override {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0;
    }

    bool readFile(const std::string& path, std::string& bytes, std::string& error) override {
        bytes.clear();
        // Not blocking on the open: a pipe or a device put in a save's place would hold the game at start.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            error = reason("cannot open", path, errno);
            return false;
        }
        struct stat st {};
        // Checked on the open descriptor, not the path, so the file tested is the one read even if
        // the path changes meanwhile. A folder opens read-only without an error and is turned away
        // here.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            error = "cannot read " + path + ": not a plain file";
            ::close(fd);
            return false;
        }
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = reason("cannot read", path, errno);
                ::close(fd);
                return false;
            }
            if (n == 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
            // Tested after each chunk instead of trusting the size from fstat, so a file that
            // grows while being read is stopped too. On a failure in this loop, bytes may hold the
            // part read so far.
            if (bytes.size() > kMaxFileSize) {
                error = "cannot read " + path + ": larger than a save can be";
                ::close(fd);
                return false;
            }
        }
        ::close(fd);
        return true;
    }

    bool writeFileSynced(const std::string& path, std::string_view bytes, std::string& error) override {
        // O_TRUNC discards the old content at once, so a crash during the write would lose it.
        // That is why replaceFileAtomically passes the temporary path here and not the save's own.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = reason("cannot create", path, errno);
            return false;
        }
        std::size_t done = 0;
        // write may take only part: if 4096 of 10000 bytes go out, the next turn starts at offset
        // 4096 with 5904 left. Empty input skips the loop and leaves an empty file.
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A write that returns 0 sets no errno, so it is reported as a full disk.
                error = reason("cannot write", path, n < 0 ? errno : ENOSPC);
                ::close(fd);
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        // The data must reach the disk before the caller renames the file; otherwise a power loss
        // could leave the new name on missing content.
        if (::fsync(fd) != 0) {
            error = reason("cannot flush", path, errno);
            ::close(fd);
            return false;
        }
        // Some file systems report a delayed write error only on close, so its result counts as
        // well.
        if (::close(fd) != 0) {
            error = reason("cannot close", path, errno);
            return false;
        }
        return true;
    }

    bool renameFile(const std::string& from, const std::string& to, std::string& error) override {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            error = reason("cannot rename", from + " to " + to, errno);
            return false;
        }
        return true;
    }

    bool removeFile(const std::string& path, std::string& error) override {
        // A missing file counts as removed, so clean-up may run whether or not the file was ever
        // made.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            error = reason("cannot remove", path, errno);
            return false;
        }
        return true;
    }

    bool syncFolder(const std::string& folder, std::string& error) override {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = reason("cannot open the folder", folder, errno);
            return false;
        }
        const int rc = ::fsync(fd);
        // Saved before close() can change it; it has a meaning only when rc is not 0.
        const int err = errno;
        ::close(fd);
        // Some file systems cannot flush a folder at all; there is nothing more to do on those.
        if (rc != 0 && err != EINVAL && err != ENOTSUP) {
            error = reason("cannot flush the folder", folder, err);
            return false;
        }
        return true;
    }

    bool makeFolders(const std::string& folder, std::string& error) override {
        std::string part;
        // The loop runs one past the end so that the last part is made without a closing slash:
        // "a/b" makes "a" at i = 1 and "a/b" at i = 3. The empty part before a leading "/" is
        // skipped.
        for (std::size_t i = 0; i <= folder.size(); ++i) {
            if (i < folder.size() && folder[i] != '/') continue;
            part = folder.substr(0, i);
            if (part.empty()) continue;
            if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                error = reason("cannot make the folder", part, errno);
                return false;
            }
        }
        struct stat st {};
        // mkdir answers EEXIST for a plain file as well as for a folder, so only this check proves
        // that a folder is there. An empty name makes nothing and fails here.
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            error = "cannot make the folder " + folder + ": a file of that name is in the way";
            return false;
        }
        return true;
    }
};

} // namespace

PrefsFileSystem& systemFileSystem() {
    static SystemFileSystem fs;
    return fs;
}

std::string folderOf(const std::string& path) {
    // "saves/a" gives "saves", "/a" gives "/" and "a" gives ".", so the result can be opened as a
    // folder.
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool replaceFileAtomically(PrefsFileSystem& fs, const std::string& path, std::string_view bytes,
                           std::string& error) {
    const std::string temp = path + ".tmp";
    // Takes the clean-up's own error, so that the caller still sees the reason for the first
    // failure.
    std::string ignored;
    if (!fs.writeFileSynced(temp, bytes, error)) {
        fs.removeFile(temp, ignored);
        return false;
    }
    std::string back;
    const bool read = fs.readFile(temp, back, error);
    if (!read || back != bytes) {
        // Set only when the reading worked; otherwise error already holds readFile's reason.
        if (read) error = "the file " + temp + " does not read back as written";
        fs.removeFile(temp, ignored);
        return false;
    }
    if (!fs.renameFile(temp, path, error)) {
        fs.removeFile(temp, ignored);
        return false;
    }
    // False here means that the new content is in place under path but its folder entry may not be
    // on the disk yet.
    return fs.syncFolder(folderOf(path), error);
}

} // namespace bg

namespace bg {

bool keepAside(PrefsFileSystem& fs, const std::string& path, std::string& keptAs, std::string& error) {
    // The check matters because rename would silently replace an earlier kept file. Taking the
    // first free number also leaves no gaps, and keptAsideSaves stops looking at the first missing
    // one.
    for (int n = 1;; ++n) {
        keptAs = path + ".unreadable-" + std::to_string(n);
        if (!fs.exists(keptAs)) break;
    }
    return fs.renameFile(path, keptAs, error);
}

} // namespace bg

#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

namespace bg {

FolderLock::~FolderLock() {
    release();
}

FolderLock::State FolderLock::acquire(const std::string& folder, std::string& error) {
    // Dropped first even for the same folder: flock treats a second open of the file as another
    // holder, so this object's old lock would make the new attempt Busy.
    release();
#ifdef __EMSCRIPTEN__
    // A page has its own storage and one game; there is no other process to keep out.
    (void)folder;
    (void)error;
    return State::Unavailable;
#else
    const std::string path = folder + "/" + FILE_NAME;
    // The file's content is never used. O_CLOEXEC matters because the lock lives as long as any
    // copy of the descriptor: a program started by the game would otherwise inherit it and keep
    // the folder locked.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = reason("cannot open", path, errno);
        return State::Unavailable;
    }
    for (;;) {
        // LOCK_NB makes a taken lock fail at once with EWOULDBLOCK instead of waiting for the
        // other copy to end.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return State::Busy;
        error = reason("cannot lock", path, err);
        return State::Unavailable;
    }
    fd_ = fd;
    return State::Held;
#endif
}

void FolderLock::release() {
    if (fd_ < 0) return;
    ::close(fd_); // closing the last descriptor releases the lock
    // Makes held() false and a repeated release harmless; closing the old number again could close
    // an unrelated file that has since been given it.
    fd_ = -1;
}

} // namespace bg
