#pragma once
// The preferences store on disk: one JSON file per edition in the data
// folder, an object of string keys to string values.
//
// Crash safety: every write is a WriteFileDurably (platform/DurableFile.h)
// that keeps the current file as "<file>.bak". A crash at any instant leaves
// the old or the new contents under the file's name (or, in the instant
// between the two renames on a file system without hard links, under the
// backup's name).
//
// Frames never wait for the disk: each value is held as an immutable shared
// text, so Flush hands the writer thread a snapshot that shares them (its
// cost is the number of keys, not their size); the writer turns it into text
// and always writes the newest snapshot it was given (older ones not yet
// written are skipped). FlushSync writes before it returns; the destructor
// does it too.
//
// A file that does not parse, is not an object of strings, is larger than
// kMaxFileBytes, or has none of the keys of a backup that has some ("{}"), is
// never overwritten:
// it is renamed to "<file>.unreadable-YYYYMMDD-HHMMSS", the error is logged,
// and the store starts from the backup if that is readable, otherwise empty.
// KeepAside writes a value to "prefs-<edition>.<key>.unreadable-YYYYMMDD-HHMMSS"
// beside the file. Of each kind of kept-aside file only the newest
// kKeptAsideCopies stay. Keys an earlier version kept aside inside the store
// ("<key>.unreadable-<stamp>") are moved into such files when it loads.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/Preferences.h"
#include "platform/Result.h"

namespace eng {

class FilePreferences : public IPreferences {
public:
    // The file is "<dataDir>/prefs-<edition>.json".
    FilePreferences(const std::filesystem::path& dataDir, const std::string& edition);
    ~FilePreferences() override;
    FilePreferences(const FilePreferences&) = delete;
    FilePreferences& operator=(const FilePreferences&) = delete;

    std::optional<std::string> GetString(const std::string& key) const override;
    void SetString(const std::string& key, std::string value) override;
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key) override;
    void Flush() override;
    void FlushSync() override;
    std::string KeepAside(const std::string& key, const std::string& value) override;

    // Far above any real store (two records and a few small values).
    static constexpr uintmax_t kMaxFileBytes = 32u << 20;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path backupPath() const;
    // Whether the last write that finished reached the disk.
    bool lastWriteSucceeded() const;

private:
    void Load();
    // Reads one file as an object of strings; an error message when it is not one.
    static Result<std::map<std::string, std::string>> Read(const std::filesystem::path& file);
    void KeepAside(const std::filesystem::path& file);
    using Values = std::map<std::string, std::shared_ptr<const std::string>>;
    static std::string Serialise(const Values& values);
    // Keeps the newest kKeptAsideCopies files whose names start with prefix.
    void PruneKeptAside(const std::string& prefix) const;
    void WriterLoop();
    bool WriteDurably(const std::string& text);

    std::filesystem::path path_;
    Values values_;                              // main thread only
    bool dirty_ = false;                         // main thread only

    // Shared with the writer thread.
    mutable std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::optional<Values> pending_;  // newest snapshot not yet taken
    uint64_t handed_ = 0;      // generation of the newest text handed over
    uint64_t writtenGen_ = 0;  // newest generation the writer has finished (written or failed)
    bool lastOk_ = true;
    bool stop_ = false;
    std::thread writer_;
};

}  // namespace eng
