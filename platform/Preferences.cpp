/*
 * Looks up in-memory preferences and copies unusable values into a separate, size-limited list.
 */
#include "platform/Preferences.h"

#include "platform/Device.h"

namespace eng {

std::optional<std::string> MemoryPreferences::GetString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string MemoryPreferences::KeepAside(const std::string& key, const std::string& value) {
    // The counter keeps names distinct when two values are kept within one second.
    std::string name = key + ".unreadable-" + LocalDateTime::SystemNow().Stamp() + "-" + std::to_string(++keptCount_);
    keptAside.emplace_back(name, value);
    if (keptAside.size() > kKeptAsideCopies) keptAside.erase(keptAside.begin());
    return name;
}

}  // namespace eng
