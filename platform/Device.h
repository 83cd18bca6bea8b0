#pragma once
// Device services: platform name, advertising identifier (asynchronous),
// opening a URL, quitting, built-in resources by path, local wall clock.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

struct LocalDateTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    // Ticks: 100-nanosecond units since 0001-01-01 00:00 (local).
    int64_t Ticks() const;
    static LocalDateTime FromTicks(int64_t ticks);
    // The machine's local time now.
    static LocalDateTime SystemNow();
    int yyyymmdd() const { return year * 10000 + month * 100 + day; }
    // "YYYYMMDD-HHMMSS": the date and time in a name something is kept aside under.
    std::string Stamp() const;
    // "YYYY-MM-DDTHH:MM:SS", a real date and time; nothing for anything else.
    static std::optional<LocalDateTime> Parse(std::string_view text);
    LocalDateTime PlusSeconds(int64_t seconds) const;
    bool operator==(const LocalDateTime&) const = default;
};

// Bytes of a file under a resource folder, for a relative path that stays
// inside it (no "..", no absolute paths); nothing otherwise.
std::optional<std::vector<uint8_t>> ReadResourceFile(const std::filesystem::path& root, const std::string& path);

class IDevice {
public:
    virtual ~IDevice() = default;
    virtual std::string PlatformName() const = 0;
    // Answers later, on the main thread (during a frame).
    virtual void RequestAdvertisingId(std::function<void(std::string id, bool trackingEnabled, std::string error)> cb) = 0;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
    // Bytes of a built-in resource ("set/...", "Live/...", "Shaders/..."), if present.
    virtual std::optional<std::vector<uint8_t>> LoadResource(const std::string& path) const = 0;
    virtual LocalDateTime Now() const = 0;
    // Moves a simulated clock to `now` (the desktop's --clock runs on from
    // there with the engine's time; the headless device's stays until moved
    // again); false on a device that reads the machine's clock.
    virtual bool SetNow(const LocalDateTime& now) { return false; }
    // Delivers pending answers; called once per frame.
    virtual void Poll() {}
    // Called once by the engine that owns this back end, when it is built;
    // a device whose window can be closed asks that engine to quit.
    virtual void Attach(Engine& engine) {}
};

}  // namespace eng
