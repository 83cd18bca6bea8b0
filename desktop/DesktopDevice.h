#pragma once
// The desktop's device services: a per-install random advertising
// identifier kept in the data folder, URLs opened in the user's browser
// through xdg-open (web and mail links only), built-in resources from the
// application's data folder, and the local clock, or a simulated one that
// starts where --clock says and runs on with the engine's time.

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/Device.h"

namespace eng {

class DesktopDevice : public IDevice {
public:
    DesktopDevice(std::filesystem::path dataDir, std::filesystem::path resourceDir,
                  std::optional<LocalDateTime> simulatedClock = std::nullopt);
    std::string PlatformName() const override { return "Desktop"; }
    void RequestAdvertisingId(std::function<void(std::string, bool, std::string)> cb) override;
    void OpenURL(const std::string& url) override;
    // Asks the engine this device is attached to to quit.
    void Quit() override;
    std::optional<std::vector<uint8_t>> LoadResource(const std::string& path) const override;
    LocalDateTime Now() const override;
    bool SetNow(const LocalDateTime& now) override;
    void Poll() override;
    void Attach(Engine& engine) override { engine_ = &engine; }

    // Only these links leave the game: http, https and mailto.
    static bool IsOpenableUrl(const std::string& url);

private:
    std::string InstallId();

    std::filesystem::path dataDir_, resourceDir_;
    double EngineSeconds() const;
    std::optional<LocalDateTime> simulatedClock_;  // the simulated time at simulatedSince_
    double simulatedSince_ = 0;                    // engine seconds
    Engine* engine_ = nullptr;
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng
