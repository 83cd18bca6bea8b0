#pragma once
// The desktop's device services: a per-install random advertising
// identifier kept in the data folder, URLs opened in the user's browser
// through xdg-open (web and mail links only), built-in resources from the
// application's data folder, and the local clock (or a fixed one for tests).

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/Device.h"

namespace eng {

class DesktopDevice : public IDevice {
public:
    DesktopDevice(std::filesystem::path dataDir, std::filesystem::path resourceDir,
                  std::optional<LocalDateTime> fixedClock = std::nullopt);
    std::string PlatformName() const override { return "Desktop"; }
    void RequestAdvertisingId(std::function<void(std::string, bool, std::string)> cb) override;
    void OpenURL(const std::string& url) override;
    // Asks the engine this device is attached to to quit.
    void Quit() override;
    std::optional<std::vector<uint8_t>> LoadResource(const std::string& path) const override;
    LocalDateTime Now() const override;
    void Poll() override;
    void Attach(Engine& engine) override { engine_ = &engine; }

    // Only these links leave the game: http, https and mailto.
    static bool IsOpenableUrl(const std::string& url);

private:
    std::string InstallId();

    std::filesystem::path dataDir_, resourceDir_;
    std::optional<LocalDateTime> fixedClock_;
    Engine* engine_ = nullptr;
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng
