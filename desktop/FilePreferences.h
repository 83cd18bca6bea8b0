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
// Frames never wait for the disk: Flush hands a copy of the values to a
// writer thread, which turns it into text and writes it; it always writes
// the newest copy it was given (older ones not yet written are skipped).
// FlushSync writes before it returns; the destructor does it too.
//
// A file that does not parse, or is not an object of strings, is never
// overwritten: it is renamed to "<file>.unreadable-YYYYMMDD-HHMMSS", the
// error is logged, and the store starts from the backup if that is readable,
// otherwise empty.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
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

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path backupPath() const;
    // Whether the last write that finished reached the disk.
    bool lastWriteSucceeded() const;

private:
    void Load();
    // Reads one file as an object of strings; an error message when it is not one.
    static Result<std::map<std::string, std::string>> Read(const std::filesystem::path& file);
    void KeepAside(const std::filesystem::path& file);
    static std::string Serialise(const std::map<std::string, std::string>& values);
    void WriterLoop();
    bool WriteDurably(const std::string& text);

    std::filesystem::path path_;
    std::map<std::string, std::string> values_;  // main thread only
    bool dirty_ = false;                         // main thread only

    // Shared with the writer thread.
    mutable std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::optional<std::map<std::string, std::string>> pending_;  // newest values not yet taken
    uint64_t handed_ = 0;      // generation of the newest text handed over
    uint64_t writtenGen_ = 0;  // newest generation the writer has finished (written or failed)
    bool lastOk_ = true;
    bool stop_ = false;
    std::thread writer_;
};

}  // namespace eng
