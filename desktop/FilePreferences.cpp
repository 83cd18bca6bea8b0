/*
 * Holds settings as strings in memory and writes them to one JSON file from a background thread.
 * The constructor loads the file before it starts that thread. From then on setters change only
 * the map and mark it dirty, and a flush copies the map of shared pointers into pending_ under the
 * mutex. The writer takes that snapshot, writes it with the mutex released, then records the
 * generation it finished, which is what FlushSync waits for. A changed value reaches the file only
 * through a flush; the destructor does the last one before it stops the thread.
 */
#include "desktop/FilePreferences.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Debug.h"
#include "platform/Device.h"
#include "platform/DurableFile.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// Marks both kept-aside file names and the old store keys that Load moves out, so a different text
// would leave existing copies out of pruning and of that move.
constexpr const char* kAside = ".unreadable-";

// A key as part of a file name: letters, digits, '.', '-' and '_' only.
std::string FileNamePart(const std::string& key) {
    std::string out = key.substr(0, 64);
    // The cast matters because isalnum is undefined for negative values, which bytes of UTF-8 text
    // can be. "save/slot 1" becomes "save_slot_1".
    for (char& c : out)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) c = '_';
    return out.empty() ? "_" : out;
}

// Orders kept-aside names by their stamp, then by the "-N" that tells apart
// two kept in the same second.
std::pair<std::string, long> AsideOrder(const std::string& rest) {
    std::string stamp = rest.substr(0, 15);
    // Skips the 15-character stamp and its dash. As a number, "-10" sorts after "-9", which it
    // would not as text; a name without a suffix counts as 0.
    long n = rest.size() > 16 ? std::strtol(rest.c_str() + 16, nullptr, 10) : 0;
    return {stamp, n};
}

// A new kept-aside name for this second, ordered after every one kept before
// (a name freed by pruning is not taken again).
fs::path NextAsideName(const fs::path& dir, const std::string& prefix) {
    const std::string stamp = LocalDateTime::SystemNow().Stamp();
    long next = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        auto [theirs, n] = AsideOrder(name.substr(prefix.size()));
        // Takes one more than the highest number in use: with the plain stamp and "-3" present the
        // result is "-4", even though "-1" is free.
        if (theirs == stamp) next = std::max(next, n + 1);
    }
    return dir / (prefix + stamp + (next == 0 ? "" : "-" + std::to_string(next)));
}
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
        // Setting stop_ under the mutex keeps the writer from testing its wait condition just
        // before the change and then sleeping through the notify.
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
    return *it->second;
}

void FilePreferences::SetString(const std::string& key, std::string value) {
    // Puts a new string in place instead of editing the old one, because a snapshot in the
    // writer's hands may still share it.
    values_[key] = std::make_shared<const std::string>(std::move(value));
    dirty_ = true;
}

void FilePreferences::DeleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

Result<std::map<std::string, std::string>> FilePreferences::Read(const fs::path& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    // Checked before reading, so an oversized file is never loaded into memory. If the size cannot
    // be had, the open below decides.
    if (!ec && size > kMaxFileBytes)
        return Error("it is " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
                     " a preferences file may have");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error("cannot open it");
    std::stringstream buf;
    buf << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(buf.str(), nullptr, false);
    if (j.is_discarded()) return Error("it is not JSON");
    if (!j.is_object()) return Error("it is not a JSON object");
    std::map<std::string, std::string> values;
    for (auto& [k, v] : j.items()) {
        // One value of another type refuses the whole file; skipping just that key would let the
        // next write drop it for good.
        if (!v.is_string()) return Error("the value of \"" + k + "\" is not a string");
        values[k] = v.get<std::string>();
    }
    return values;
}

void FilePreferences::KeepAside(const fs::path& file) {
    const fs::path aside = NextAsideName(file.parent_path(), file.filename().string() + kAside);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        Debug::Log("Preferences: error: cannot keep " + file.string() + " aside: " + ec.message());
        return;
    }
    Debug::Log("Preferences: kept the unreadable file as " + aside.string());
    PruneKeptAside(file.filename().string() + kAside);
}

std::string FilePreferences::KeepAside(const std::string& key, const std::string& value) {
    // For "prefs-demo.json" and the key "save" the prefix is "prefs-demo.save.unreadable-", so
    // each key has its own group of copies to prune.
    const std::string prefix = path_.stem().string() + "." + FileNamePart(key) + kAside;
    const fs::path file = NextAsideName(path_.parent_path(), prefix);
    if (Result<void> written = WriteFileDurably(file, value); !written) {
        Debug::Log("Preferences: error: cannot keep a value of \"" + key + "\" aside: " + written.error());
        return {};
    }
    PruneKeptAside(prefix);
    return file.filename().string();
}

void FilePreferences::PruneKeptAside(const std::string& prefix) const {
    std::vector<std::pair<std::pair<std::string, long>, fs::path>> kept;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path_.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) kept.push_back({AsideOrder(name.substr(prefix.size())), entry.path()});
    }
    if (kept.size() <= kKeptAsideCopies) return;
    std::sort(kept.begin(), kept.end());
    // Sorted oldest first, so the front goes. Adding to i avoids an unsigned subtraction; with 7
    // copies and a limit of 5, indexes 0 and 1 are removed.
    for (size_t i = 0; i + kKeptAsideCopies < kept.size(); ++i) {
        fs::remove(kept[i].second, ec);
        Debug::Log("Preferences: removed the oldest kept-aside copy " + kept[i].second.filename().string());
    }
}

void FilePreferences::Load() {
    const fs::path bak = backupPath();
    auto take = [this](std::map<std::string, std::string>&& read) {
        values_.clear();
        for (auto& [k, v] : read) values_[k] = std::make_shared<const std::string>(std::move(v));
    };
    bool tryBackup = false;
    if (fs::exists(path_)) {
        auto read = Read(path_);
        // Every write keeps the keys of the one before (the game deletes none),
        // and the backup is the file of the write before: a file with none of
        // its backup's keys ("{}", say) is not a later version of it but damage.
        if (read && fs::exists(bak)) {
            auto backup = Read(bak);
            // An unreadable or empty backup proves nothing, so the file stands. One shared key is
            // enough: keys a and b against a backup with only a pass, while b alone is refused.
            if (backup && !backup->empty() &&
                std::none_of(backup->begin(), backup->end(), [&read](const auto& kv) { return read->count(kv.first) != 0; }))
                read = Error(read->empty() ? "it is empty, but its backup is not" : "it has none of its backup's keys");
        }
        if (read) {
            take(std::move(*read));
        } else {
            Debug::Log("Preferences: error: " + path_.string() + " is unreadable: " + read.error());
            KeepAside(path_);
            tryBackup = true;
        }
    } else {
        // Only the backup: a crash between the two renames of a write, or a lost file.
        tryBackup = fs::exists(bak);
    }
    if (tryBackup) {
        if (!fs::exists(bak)) {
            Debug::Log("Preferences: no backup; starting empty");
        } else if (auto read = Read(bak); !read) {
            Debug::Log("Preferences: error: the backup " + bak.string() + " is unreadable too: " + read.error());
            KeepAside(bak);
            values_.clear();
        } else {
            take(std::move(*read));
            Debug::Log("Preferences: starting from the backup " + bak.string());
            dirty_ = true;  // the next flush puts the restored contents back under the file's name
        }
    }
    // Values an earlier version kept aside inside the store move to their own
    // files, so that no flush carries them again.
    for (auto it = values_.begin(); it != values_.end();) {
        // A key that begins with the marker has no name in front of it to file the value under, so
        // it stays in the store.
        const auto at = it->first.find(kAside);
        if (at == std::string::npos || at == 0) {
            ++it;
            continue;
        }
        const std::string name = KeepAside(it->first.substr(0, at), *it->second);
        // An empty name means the write failed; the value stays in the store and is tried again at
        // the next load.
        if (name.empty()) {
            ++it;
            continue;
        }
        Debug::Log("Preferences: moved \"" + it->first + "\" out of the store into " + name);
        it = values_.erase(it);
        dirty_ = true;
    }
}

bool FilePreferences::lastWriteSucceeded() const {
    std::lock_guard lock(mutex_);
    return lastOk_;
}

void FilePreferences::Flush() {
    // A clean store is still handed over when the last finished write failed, so calling Flush
    // again retries it.
    if (!dirty_ && lastWriteSucceeded()) return;
    dirty_ = false;
    // A snapshot sharing the values is all the frame pays; the writer turns it into text.
    {
        std::lock_guard lock(mutex_);
        // Replaces a snapshot the writer has not taken yet, so several quick flushes can end in
        // one write.
        pending_ = values_;
        ++handed_;
    }
    wake_.notify_one();
}

std::string FilePreferences::Serialise(const Values& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : values) j[k] = *v;
    // dump throws on invalid UTF-8. The second attempt changes only the text for the disk; the
    // value in memory keeps its bytes.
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
    // Read after Flush even if that handed over nothing, so a write still running is waited for
    // too. A failed write also ends the wait; lastWriteSucceeded tells the two apart.
    uint64_t target = handed_;
    written_.wait(lock, [&] { return writtenGen_ >= target; });
}

void FilePreferences::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || pending_.has_value(); });
        if (pending_) {
            Values values = std::move(*pending_);
            pending_.reset();
            // Read under the same lock as the snapshot, so the two match. If generations 3 and 4
            // came before the writer woke, it writes 4 once and releases those waiting for either.
            uint64_t generation = handed_;
            lock.unlock();
            bool ok = WriteDurably(Serialise(values));
            lock.lock();
            lastOk_ = ok;
            writtenGen_ = generation;
            written_.notify_all();
            // Goes back to look for a newer snapshot before stop_ is tested, so shutdown does not
            // drop one already handed over.
            continue;
        }
        if (stop_) return;
    }
}

bool FilePreferences::WriteDurably(const std::string& text) {
    // The backup kept here is what Load compares the file with and falls back to.
    Result<void> written = WriteFileDurably(path_, text, {.keepBackup = true});
    if (!written) Debug::Log("Preferences: error: " + written.error());
    return written.ok();
}

}  // namespace eng
