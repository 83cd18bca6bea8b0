#pragma once
// The few settings the desktop shell takes (flags or environment
// variables); everything else about the game is compiled in. Filled by the
// command line in app/, read by the scene wiring.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/Device.h"

struct AppSettings {
    std::filesystem::path dataDir;      // writable: preferences, pack cache, logs
    std::filesystem::path resourceDir;  // read-only application data (world 1, sounds, art)
    std::string contentRoot;            // empty: no server, only built-in and cached worlds open
    std::string postbackRoot;           // empty: postbacks are logged, not sent
    std::string edition;                // empty: the edition this build was made for
    int windowWidth = 540;
    int windowHeight = 960;
    bool headless = false;
    std::filesystem::path script;       // scripted input and screenshots
    std::filesystem::path screenshotDir;  // empty: the data folder's screenshots/
    int frames = 0;                     // 0: run until the game quits
    std::filesystem::path logFile;      // empty: standard error
    std::string demo;                   // a named demonstration to start in
    std::optional<eng::LocalDateTime> clock;  // simulated local clock at launch
    uint64_t seed = 0;                  // 0: seeded from the clock
    std::string purchases = "sheet";    // the sandbox store's purchase mode (desktop/HouseAds.h)
};
