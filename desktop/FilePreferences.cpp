#include "desktop/FilePreferences.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "engine/Debug.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
std::string Errno(const std::string& what, const fs::path& p) {
    return what + " " + p.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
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

fs::path WithSuffix(const fs::path& p, const std::string& suffix) { return fs::path(p.string() + suffix); }
}  // namespace

FilePreferences::FilePreferences(const fs::path& dataDir, const std::string& edition)
    : dir_(dataDir), path_(dataDir / ("prefs-" + edition + ".json")) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) Debug::Log("Preferences: cannot create " + dir_.string() + ": " + ec.message());
    Load();
    writer_ = std::thread([this] { WriterLoop(); });
}

FilePreferences::~FilePreferences() {
    FlushSync();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

fs::path FilePreferences::backupPath() const { return WithSuffix(path_, ".bak"); }

std::optional<std::string> FilePreferences::GetString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void FilePreferences::SetString(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    dirty_ = true;
}

void FilePreferences::DeleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

std::optional<std::string> FilePreferences::Read(const fs::path& file,
                                                 std::map<std::string, std::string>& out) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot open it";
    std::stringstream buf;
    buf << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
    if (j.is_discarded()) return "it is not JSON";
    if (!j.is_object()) return "it is not a JSON object";
    std::map<std::string, std::string> values;
    for (auto& [k, v] : j.items()) {
        if (!v.is_string()) return "the value of \"" + k + "\" is not a string";
        values[k] = v.get<std::string>();
    }
    out = std::move(values);
    return std::nullopt;
}

void FilePreferences::KeepAside(const fs::path& file) {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path aside = WithSuffix(file, std::string(".unreadable-") + stamp);
    for (int n = 1; fs::exists(aside); ++n) aside = WithSuffix(file, std::string(".unreadable-") + stamp + "-" + std::to_string(n));
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        Debug::Log("Preferences: error: cannot keep " + file.string() + " aside: " + ec.message());
    else
        Debug::Log("Preferences: kept the unreadable file as " + aside.string());
}

void FilePreferences::Load() {
    const fs::path bak = backupPath();
    bool tryBackup = false;
    if (fs::exists(path_)) {
        if (auto error = Read(path_, values_)) {
            Debug::Log("Preferences: error: " + path_.string() + " is unreadable: " + *error);
            KeepAside(path_);
            tryBackup = true;
        }
    } else {
        // Only the backup: a crash between the two renames of a write, or a lost file.
        tryBackup = fs::exists(bak);
    }
    if (!tryBackup) return;
    if (!fs::exists(bak)) {
        Debug::Log("Preferences: no backup; starting empty");
        return;
    }
    if (auto error = Read(bak, values_)) {
        Debug::Log("Preferences: error: the backup " + bak.string() + " is unreadable too: " + *error);
        KeepAside(bak);
        values_.clear();
        return;
    }
    Debug::Log("Preferences: starting from the backup " + bak.string());
    dirty_ = true;  // the next flush puts the restored contents back under the file's name
}

bool FilePreferences::lastWriteSucceeded() const {
    std::lock_guard lock(mutex_);
    return lastOk_;
}

void FilePreferences::Flush() {
    if (!dirty_ && lastWriteSucceeded()) return;
    dirty_ = false;
    // A copy of the values is all the frame pays; the writer turns it into text.
    {
        std::lock_guard lock(mutex_);
        pending_ = values_;
        ++handed_;
    }
    wake_.notify_one();
}

std::string FilePreferences::Serialise(const std::map<std::string, std::string>& values) {
    nlohmann::json j(values);
    try {
        return j.dump(1);
    } catch (const nlohmann::json::type_error&) {
        Debug::Log("Preferences: warning: a value is not valid UTF-8; its invalid bytes are replaced on disk");
        return j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

void FilePreferences::FlushSync() {
    Flush();
    std::unique_lock lock(mutex_);
    uint64_t target = handed_;
    written_.wait(lock, [&] { return writtenGen_ >= target; });
}

void FilePreferences::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || pending_.has_value(); });
        if (pending_) {
            std::map<std::string, std::string> values = std::move(*pending_);
            pending_.reset();
            uint64_t generation = handed_;
            lock.unlock();
            bool ok = WriteDurably(Serialise(values));
            lock.lock();
            lastOk_ = ok;
            writtenGen_ = generation;
            written_.notify_all();
            continue;
        }
        if (stop_) return;
    }
}

bool FilePreferences::WriteDurably(const std::string& text) {
    const fs::path tmp = WithSuffix(path_, ".tmp");
    const fs::path bak = backupPath();
    auto fail = [](const std::string& message) {
        Debug::Log("Preferences: error: " + message);
        return false;
    };

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(Errno("cannot create", tmp));
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    int savedErrno = errno;
    ::close(fd);
    if (!ok) {
        errno = savedErrno;
        std::string message = Errno("cannot write", tmp);
        ::unlink(tmp.c_str());
        return fail(message);
    }

    if (::access(path_.c_str(), F_OK) == 0) {
        // Keep the current file as the backup. A hard link keeps the file's
        // name filled at every instant; without links, move it.
        const fs::path bakNew = WithSuffix(bak, ".tmp");
        ::unlink(bakNew.c_str());
        if (::link(path_.c_str(), bakNew.c_str()) == 0) {
            if (::rename(bakNew.c_str(), bak.c_str()) != 0) return fail(Errno("cannot replace", bak));
        } else if (::rename(path_.c_str(), bak.c_str()) != 0) {
            return fail(Errno("cannot back up", path_));
        }
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) return fail(Errno("cannot replace", path_));

    int dfd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return fail(Errno("cannot open", dir_));
    ok = ::fsync(dfd) == 0;
    ::close(dfd);
    if (!ok) return fail(Errno("cannot sync", dir_));
    return true;
}

}  // namespace eng
