#include "desktop/FilePreferences.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Debug.h"
#include "platform/Device.h"
#include "platform/DurableFile.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
fs::path WithSuffix(const fs::path& p, const std::string& suffix) { return fs::path(p.string() + suffix); }
}  // namespace

FilePreferences::FilePreferences(const fs::path& dataDir, const std::string& edition)
    : path_(dataDir / ("prefs-" + edition + ".json")) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) Debug::Log("Preferences: cannot create " + dataDir.string() + ": " + ec.message());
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

fs::path FilePreferences::backupPath() const { return BackupPathOf(path_); }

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

Result<std::map<std::string, std::string>> FilePreferences::Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error("cannot open it");
    std::stringstream buf;
    buf << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
    if (j.is_discarded()) return Error("it is not JSON");
    if (!j.is_object()) return Error("it is not a JSON object");
    std::map<std::string, std::string> values;
    for (auto& [k, v] : j.items()) {
        if (!v.is_string()) return Error("the value of \"" + k + "\" is not a string");
        values[k] = v.get<std::string>();
    }
    return values;
}

void FilePreferences::KeepAside(const fs::path& file) {
    const std::string stamp = LocalDateTime::SystemNow().Stamp();
    fs::path aside = WithSuffix(file, ".unreadable-" + stamp);
    for (int n = 1; fs::exists(aside); ++n) aside = WithSuffix(file, ".unreadable-" + stamp + "-" + std::to_string(n));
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
        auto read = Read(path_);
        if (read) {
            values_ = std::move(*read);
        } else {
            Debug::Log("Preferences: error: " + path_.string() + " is unreadable: " + read.error());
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
    auto read = Read(bak);
    if (!read) {
        Debug::Log("Preferences: error: the backup " + bak.string() + " is unreadable too: " + read.error());
        KeepAside(bak);
        values_.clear();
        return;
    }
    values_ = std::move(*read);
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
    Result<void> written = WriteFileDurably(path_, text, {.keepBackup = true});
    if (!written) Debug::Log("Preferences: error: " + written.error());
    return written.ok();
}

}  // namespace eng
