/*
 * Stores the web client pointer and the two folders it is given; polling does nothing.
 */
#include "platform/Pack.h"

namespace eng {

struct PackStore::Pending {};

PackStore::PackStore(IWebClient* web, std::filesystem::path resourceDir, std::filesystem::path cacheDir)
    : web_(web), resourceDir_(std::move(resourceDir)), cacheDir_(std::move(cacheDir)) {}
void PackStore::Poll() {}

}  // namespace eng
