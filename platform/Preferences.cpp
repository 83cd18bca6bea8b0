#include "platform/Preferences.h"

namespace eng {

std::optional<std::string> MemoryPreferences::GetString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

}  // namespace eng
