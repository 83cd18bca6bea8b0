// The desktop shell: reads the settings, makes the engine with its back
// ends, starts the launch scene (which loads the main scene) and runs frames
// until the game quits or --frames have passed.

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/CommandLine.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/FilePreferences.h"
#include "platform/Headless.h"
#include "platform/SceneLoader.h"
#include "scene/Scenes.h"

namespace {
std::atomic<bool> g_stop{false};

// The debug log in a file (--log), one flushed line at a time.
class LogFile {
public:
    bool Open(const std::filesystem::path& path) {
        if (path.empty()) return true;
        file_ = std::fopen(path.c_str(), "a");
        if (!file_) return false;
        eng::Debug::SetSink([f = file_](std::string_view line) {
            std::fprintf(f, "%.*s\n", static_cast<int>(line.size()), line.data());
            std::fflush(f);
        });
        return true;
    }
    ~LogFile() {
        if (!file_) return;
        eng::Debug::SetSink({});
        std::fclose(file_);
    }

private:
    std::FILE* file_ = nullptr;
};

eng::LocalDateTime LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

eng::Backends MakeBackends(const AppSettings& settings) {
    eng::Backends b;
    b.prefs = std::make_unique<eng::FilePreferences>(settings.dataDir, AMBERTILES_EDITION_NAME);
    auto device = std::make_unique<eng::HeadlessDevice>(settings.resourceDir);
    device->now = settings.clock ? *settings.clock : LocalNow();
    b.device = std::move(device);
    return b;
}

// Headless frames are a fixed 1/60 s of engine time; background scene
// assets are finished before each frame so a run repeats frame for frame.
int RunFrames(eng::Engine& engine, const AppSettings& settings) {
    int frames = 0;
    while (!g_stop && !engine.quitRequested() && (settings.frames == 0 || frames < settings.frames)) {
        engine.scenes().WaitForAssets();
        engine.Step(1.0f / 60);
        ++frames;
    }
    return frames;
}
}  // namespace

int main(int argc, char** argv) {
    CommandLineResult cl = ParseCommandLine({argv + 1, argv + argc}, [](const char* name) { return std::getenv(name); });
    if (!cl.error.empty()) {
        std::fprintf(stderr, "ambertiles: %s\n%s", cl.error.c_str(), Usage().c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    AppSettings& settings = cl.settings;
    settings.resourceDir = AMBERTILES_RESOURCE_DIR;

    LogFile log;
    if (!log.Open(settings.logFile)) {
        std::fprintf(stderr, "ambertiles: --log: cannot write '%s'\n", settings.logFile.c_str());
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(settings.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "ambertiles: data folder '%s': %s\n", settings.dataDir.c_str(), ec.message().c_str());
        return 2;
    }
    std::signal(SIGINT, [](int) { g_stop = true; });
    std::signal(SIGTERM, [](int) { g_stop = true; });
    if (!settings.headless) eng::Debug::Log("This build has no window back end; running headless");

    eng::Engine engine({.dataDir = settings.dataDir, .resourceDir = settings.resourceDir, .randomSeed = settings.seed},
                       MakeBackends(settings));
    RegisterScenes(engine, settings);
    engine.scenes().LoadScene(kLaunchSceneIndex);
    int frames = RunFrames(engine, settings);
    eng::Debug::Log("Ambertiles ran " + std::to_string(frames) + " frames in scene '" + engine.scene().name() + "'");
    return 0;
}
