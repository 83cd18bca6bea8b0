/*
 * Puts new file contents in place through a temporary file and a rename, and tests whether a
 * folder can be written. The two ways in differ only in who wrote the temporary file: each syncs
 * it first, then both meet in Commit, which does the optional backup, the rename and the folder
 * sync. The data must be synced before the rename, or a power cut could leave the file's name on
 * unwritten data.
 */
#include "platform/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace eng {
namespace fs = std::filesystem;

namespace {
// The default argument reads errno at the call, so callers that clean up first save errno and pass
// it in.
Error Errno(const std::string& what, const fs::path& p, int err = errno) {
    return Error(what + " " + p.string() + ": " + std::strerror(err));
}

fs::path WithSuffix(const fs::path& p, const char* suffix) { return fs::path(p.string() + suffix); }

bool WriteAll(int fd, const uint8_t* p, size_t left) {
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Opens, fsyncs and closes a file or folder.
Result<void> Sync(const fs::path& p, int flags) {
    int fd = ::open(p.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return Errno("cannot open", p);
    bool ok = ::fsync(fd) == 0;
    // Saved here because close may overwrite errno.
    int err = errno;
    ::close(fd);
    if (!ok) return Errno("cannot sync", p, err);
    return {};
}

Result<void> Renamed(const fs::path& temp, const fs::path& file, bool keepBackup) {
    if (keepBackup && ::access(file.c_str(), F_OK) == 0) {
        const fs::path bak = BackupPathOf(file);
        const fs::path bakNew = WithSuffix(bak, ".tmp");
        ::unlink(bakNew.c_str());
        if (::link(file.c_str(), bakNew.c_str()) == 0) {
            if (::rename(bakNew.c_str(), bak.c_str()) != 0) {
                Error e = Errno("cannot replace", bak);
                ::unlink(bakNew.c_str());
                return e;
            }
        } else if (::rename(file.c_str(), bak.c_str()) != 0) {
            return Errno("cannot back up", file);
        }
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) return Errno("cannot replace", file);
    return {};
}

// Renames a written and synced temporary file over file, then syncs the folder.
Result<void> Commit(const fs::path& temp, const fs::path& file, bool keepBackup) {
    if (Result<void> done = Renamed(temp, file, keepBackup); !done) {
        ::unlink(temp.c_str());
        return done;
    }
    // A bare file name has no parent path; its folder is the current one.
    return Sync(file.has_parent_path() ? file.parent_path() : fs::path("."), O_RDONLY | O_DIRECTORY);
}
}  // namespace

fs::path BackupPathOf(const fs::path& file) { return WithSuffix(file, ".bak"); }

Result<void> ProbeWritableFolder(const fs::path& folder) {
    const fs::path probe = folder / (".write-probe-" + std::to_string(::getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Errno("cannot create a file in", folder);
    // Creating an empty file can succeed on a full disk, so real bytes are written.
    static const uint8_t kBlock[4096] = {};
    bool ok = WriteAll(fd, kBlock, sizeof kBlock);
    int err = errno;
    // close can report a delayed write error; it counts only if no earlier failure has already set
    // err.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    ::unlink(probe.c_str());
    if (!ok) return Errno("cannot write a file in", folder, err);
    return {};
}

Result<void> ReplaceFileDurably(const fs::path& temp, const fs::path& file, bool keepBackup) {
    if (Result<void> synced = Sync(temp, O_RDONLY); !synced) {
        ::unlink(temp.c_str());
        return synced;
    }
    return Commit(temp, file, keepBackup);
}

Result<void> WriteFileDurably(const fs::path& file, std::span<const uint8_t> bytes, const DurableWrite& how) {
    const fs::path temp = how.temp.empty() ? WithSuffix(file, ".tmp") : how.temp;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Errno("cannot create", temp);
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Errno("cannot write", temp, err);
    }
    return Commit(temp, file, how.keepBackup);
}

Result<void> WriteFileDurably(const fs::path& file, std::string_view text, const DurableWrite& how) {
    return WriteFileDurably(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), how);
}

}  // namespace eng
