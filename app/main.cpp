// The desktop shell: reads the settings, makes the engine with its back
// ends, starts the launch scene (which loads the main scene) and runs frames
// until the game quits or --frames have passed.

#include <malloc.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/CommandLine.h"
#include "engine/Debug.h"
#include "desktop/DesktopDevice.h"
#include "engine/Engine.h"
#include "desktop/FilePreferences.h"
#include "desktop/WebClient.h"
#include "desktop/HouseAds.h"
#include "engine/SceneLoader.h"
#include "engine/Script.h"
#include "sdl/SdlBackends.h"
#include "scene/DemoGallery.h"
#include "scene/DemoLayouts.h"
#include "scene/DemoRender.h"
#include "scene/DemoScroll.h"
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

// The window (or, with --headless, SDL's offscreen driver), input and sound;
// an error when there is no display to draw on.
eng::Result<eng::Backends> MakeBackends(const AppSettings& settings) {
    eng::SdlOptions sdl;
    sdl.headless = settings.headless;
    sdl.width = settings.windowWidth;
    sdl.height = settings.windowHeight;
    sdl.fontDir = settings.resourceDir / "fonts";
    auto made = eng::MakeSdlBackends(sdl);
    if (!made) return made;
    eng::Backends b = std::move(*made);
    b.prefs = std::make_unique<eng::FilePreferences>(settings.dataDir, AMBERTILES_EDITION_NAME);
    // World packs and postbacks go over the network, in a window and headless alike.
    b.web = eng::MakeWebClient();
    b.device = std::make_unique<eng::DesktopDevice>(settings.dataDir, settings.resourceDir, settings.clock);
    auto ads = std::make_unique<eng::HouseAds>(settings.dataDir);
    ads->purchaseMode = *eng::HouseAds::PurchaseModeNamed(settings.purchases);  // checked by the command line
    b.ads = std::move(ads);
    return b;
}

// Headless frames are a fixed 1/60 s of engine time; background scene
// assets are finished before each frame so a run repeats frame for frame.
// A window runs on the wall clock. A script plays its input before each
// frame and takes its screenshots after it; a headless run ends with its script.
int RunFrames(eng::Engine& engine, const AppSettings& settings, eng::ScriptPlayer* script) {
    int frames = 0;
    while (!g_stop && !engine.quitRequested() && (settings.frames == 0 || frames < settings.frames)) {
        if (script) script->BeforeFrame(engine);
        if (settings.headless) {
            engine.scenes().WaitForAssets();
            engine.Step(1.0f / 60);
        } else {
            engine.RunFrame();
        }
        if (script) script->AfterFrame(engine);
        ++frames;
        if (script && script->finished() && settings.headless) break;
    }
    return frames;
}

// Blocks of a megabyte and more (decoded pictures on their way to the GPU,
// sound) are mapped on their own and go back to the system when freed,
// rather than the allocator raising its threshold and keeping them in its
// heap; and the loader's workers share the one arena rather than each
// keeping its own (their big blocks are mapped anyway, the small ones few).
void TuneAllocator() {
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_ARENA_MAX, 1);
}
}  // namespace

int main(int argc, char** argv) {
    TuneAllocator();
    auto cl = ParseCommandLine({argv + 1, argv + argc}, [](const char* name) { return std::getenv(name); });
    if (!cl) {
        std::fprintf(stderr, "ambertiles: %s\n%s", cl.error().c_str(), Usage().c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    AppSettings& settings = cl->settings;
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
    std::optional<eng::ScriptPlayer> script;
    if (!settings.script.empty()) {
        auto parsed = eng::Script::Load(settings.script);
        if (!parsed) {
            std::fprintf(stderr, "ambertiles: %s\n", parsed.error().c_str());
            return 2;
        }
        // Screenshots land in the data folder (or the folder given), under the
        // names the script gives: never in the folder the game was started from.
        script.emplace(std::move(*parsed),
                       settings.screenshotDir.empty() ? settings.dataDir / "screenshots" : settings.screenshotDir);
    }
    if (!settings.demo.empty() && settings.demo != "render" && settings.demo != "layouts" &&
        settings.demo != "gallery-preview" && settings.demo != "scroll") {
        std::fprintf(stderr,
                     "ambertiles: --demo: no demonstration named '%s' (there are: render, layouts, gallery-preview, scroll)\n",
                     settings.demo.c_str());
        return 2;
    }

    auto backends = MakeBackends(settings);
    if (!backends) {
        std::fprintf(stderr, "ambertiles: %s\n", backends.error().c_str());
        return 1;
    }
    eng::Engine engine({.dataDir = settings.dataDir, .resourceDir = settings.resourceDir, .randomSeed = settings.seed},
                       std::move(*backends));
    if (!engine.dataWritable())
        std::fprintf(stderr, "ambertiles: warning: the data folder cannot be written (%s); the game runs, but nothing it saves is kept\n",
                     engine.dataWriteError().c_str());
    RegisterScenes(engine, settings);
    if (settings.demo == "render") engine.SetScene(MakeDemoRenderScene(engine));
    else if (settings.demo == "layouts") engine.SetScene(MakeDemoLayoutsScene(engine));
    else if (settings.demo == "gallery-preview") engine.SetScene(MakeDemoGalleryScene(engine));
    else if (settings.demo == "scroll") engine.SetScene(MakeDemoScrollScene(engine));
    else engine.scenes().LoadScene(kLaunchSceneIndex);
    int frames = RunFrames(engine, settings, script ? &*script : nullptr);
    eng::Debug::Log("Ambertiles ran " + std::to_string(frames) + " frames in scene '" + engine.scene().name() + "'");
    if (script && !script->error().empty()) {
        std::fprintf(stderr, "ambertiles: %s\n", script->error().c_str());
        return 2;
    }
    return 0;
}
