// prefs_file_system.hpp -- the file operations of the saved progress, behind a seam that tests can make fail.
#pragma once
#include <string>
#include <string_view>

namespace bg {

// Every operation reports failure by returning false with a reason in error; none throws.
class PrefsFileSystem {
  public:
    virtual ~PrefsFileSystem() = default;
    virtual bool exists(const std::string& path) = 0;
    virtual bool readFile(const std::string& path, std::string& bytes, std::string& error) = 0;
    // Creates or truncates path, writes bytes whole, flushes them to the disk (fsync) and closes the file.
    virtual bool writeFileSynced(const std::string& path, std::string_view bytes, std::string& error) = 0;
    // Replaces to with from in one step.
    virtual bool renameFile(const std::string& from, const std::string& to, std::string& error) = 0;
    // Succeeds when the file is gone, also when it was never there.
    virtual bool removeFile(const std::string& path, std::string& error) = 0;
    // Flushes the folder's entries, so that a rename survives a power loss.
    virtual bool syncFolder(const std::string& folder, std::string& error) = 0;
    // Makes the folder and its missing parents.
    virtual bool makeFolders(const std::string& folder, std::string& error) = 0;
};

// The machine's files (POSIX calls). Files larger than a save can be (4 MiB) are refused on reading.
PrefsFileSystem& systemFileSystem();

// The folder part of a path ("." when it has none).
std::string folderOf(const std::string& path);

// Replaces the file at path with bytes so that a crash, a power loss or a full disk at any moment leaves
// either the old or the new content, never a mixture: the bytes go to path + ".tmp" in the same folder,
// are flushed and read back, and only then renamed over path; the folder is flushed last. On a failure the
// temporary file is removed and the old file is untouched, unless the failure came after the rename.
bool replaceFileAtomically(PrefsFileSystem& fs, const std::string& path, std::string_view bytes,
                           std::string& error);

} // namespace bg

namespace bg {

// Moves the file at path out of the way to path + ".unreadable-N" with the first free N, so that a file
// the game cannot read is kept, never destroyed. keptAs tells the new name.
bool keepAside(PrefsFileSystem& fs, const std::string& path, std::string& keptAs, std::string& error);

} // namespace bg

namespace bg {

// The data folder's lock: one running copy of the game owns the folder and writes its files; a second
// copy started on it is told so. The lock is a lock on the file folder/"bubblegrove.lock", which the
// kernel releases when the process ends, however it ends: nothing to clean after a crash.
class FolderLock {
  public:
    enum class State { Held, Busy, Unavailable };
    static constexpr const char* FILE_NAME = "bubblegrove.lock";
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    // Busy: another process holds it. Unavailable: the lock file cannot be made (error says why); the
    // game then goes on without one.
    State acquire(const std::string& folder, std::string& error);
    void release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

} // namespace bg
