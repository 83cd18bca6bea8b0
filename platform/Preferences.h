#pragma once
// The preferences store: string keys to string values with an explicit
// flush. The file store replaces its file atomically and keeps the last good
// file as a backup; Flush hands the newest contents to a writer thread,
// FlushSync writes them before it returns (at exit).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class IPreferences {
public:
    virtual ~IPreferences() = default;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    virtual void SetString(const std::string& key, std::string value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void Flush() = 0;
    virtual void FlushSync() = 0;
    // Keeps a value the game could not use (a damaged saved record, say) out
    // of the store, under a dated name made from the key, so nothing a player
    // had is deleted and the store stays small; only the newest
    // kKeptAsideCopies of a key are kept. Returns the name it was kept under,
    // or an empty name when it could not be kept (the reason is logged).
    virtual std::string KeepAside(const std::string& key, const std::string& value) = 0;
    static constexpr size_t kKeptAsideCopies = 5;
};

// Kept in memory only (tests).
class MemoryPreferences : public IPreferences {
public:
    std::optional<std::string> GetString(const std::string& key) const override;
    void SetString(const std::string& key, std::string value) override { values_[key] = std::move(value); }
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void Flush() override { ++flushes; }
    void FlushSync() override { ++flushes; }
    std::string KeepAside(const std::string& key, const std::string& value) override;
    int flushes = 0;
    // What KeepAside kept, oldest first: (name, value).
    std::vector<std::pair<std::string, std::string>> keptAside;

private:
    std::map<std::string, std::string> values_;
    int keptCount_ = 0;
};

}  // namespace eng
