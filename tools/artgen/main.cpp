// artgen: paints the default edition's pictures from fixed seeds.
//   artgen world N OUT --font TTF   scenes, icons, map, map positions and world title of world N (from 1)
//   artgen common OUT --font TTF    title background and graphic, mascot frames, interface sprites
// OUT is the build folder; files land under OUT/art/ and OUT/data/.

#include <cstdio>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Result.h"
#include "tools/artgen/Scene.h"
#include "tools/artgen/Sprites.h"
#include "tools/artgen/Worlds.h"

namespace fs = std::filesystem;
using namespace art;

namespace {

// An icon is a third of a scene each way; 1024 / 3 is rounded down to 341.
constexpr int kSceneW = 768, kSceneH = 1024, kIconW = 256, kIconH = 341;
constexpr int kMapW = 1080, kMapH = 3840;
constexpr int kJpegQuality = 85;

using eng::Error;
using eng::Result;

// Empty bytes count as a failure, so no empty picture is left behind as if it were painted. The
// error code keeps create_directories from throwing inside a worker thread, and a folder that
// already exists is no error, so jobs may share one.
Result<void> Write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (bytes.empty() || !WriteFile(path.string(), bytes)) return Error("cannot write " + path.string());
    return {};
}

Result<void> WriteText(const fs::path& path, const std::string& text) {
    return Write(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The first failure of writes made in order, or success.
Result<void> FirstFailure(std::initializer_list<Result<void>> writes) {
    // The braced list is evaluated in full, left to right, before this loop starts, so a failed
    // write does not stop the ones after it.
    for (const Result<void>& w : writes)
        if (!w) return w;
    return {};
}

// Runs jobs 0..n-1 on all cores; each job writes its own files. The first
// job that failed, in job order, is the failure of the whole.
template <class Fn>
Result<void> Parallel(int n, Fn fn) {
    // hardware_concurrency may return 0 when the count is unknown; one thread is then used.
    int threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    // Sized before the threads start, so each job fills its own slot without a lock and the vector
    // never moves.
    std::vector<Result<void>> results(static_cast<size_t>(n));
    std::atomic<int> next{0};
    for (int t = 0; t < std::min(threads, n); ++t)
        pool.emplace_back([&] {
            // The atomic counter gives each index to one thread, and a thread ends when it draws n
            // or more. With 21 jobs and 4 threads it finishes at 25. A failure does not stop the
            // remaining jobs. fn must report trouble through its Result, since an exception
            // leaving a thread ends the program.
            for (int i; (i = next++) < n;) results[size_t(i)] = fn(i);
        });
    for (auto& th : pool) th.join();
    for (auto& r : results)
        if (!r) return r;
    return {};
}

Result<void> PaintWorld(int n, const fs::path& out, const Lettering& type) {
    int w = n - 1;
    fs::path set = out / "art" / ("world" + std::to_string(n));
    // Jobs 0 to 19 paint the scenes, and job 20 the map, its positions and the world title. File
    // names carry n, counted from 1, while the painters take w, counted from 0.
    return Parallel(kScenesPerWorld + 1, [&](int i) {
        if (i == kScenesPerWorld) {
            MapPicture map = PaintMap(w, kMapW, kMapH);
            fs::path maps = out / "data" / "maps";
            return FirstFailure(
                {Write(maps / ("map" + std::to_string(n) + ".jpg"), map.image.EncodeJpeg(kJpegQuality)),
                 WriteText(maps / ("map" + std::to_string(n) + "_positions.txt"), MapPositionsText(map)),
                 Write(out / "data" / "title" / ("world" + std::to_string(n) + ".png"),
                       PaintWorldTitle(type, w).EncodePng())});
        }
        char name[32];
        std::snprintf(name, sizeof name, "%02d.jpg", i);
        // The icon is scaled from the painted image, not from the saved JPEG, so it is compressed
        // only once.
        Image scene = PaintScene(w, i, kSceneW, kSceneH);
        return FirstFailure(
            {Write(set / "set" / (std::string("scene") + name), scene.EncodeJpeg(kJpegQuality)),
             Write(set / "icons" / (std::string("icon") + name), scene.Downscaled(kIconW, kIconH).EncodeJpeg(kJpegQuality))});
    });
}

Result<void> Common(const fs::path& out, const Lettering& type) {
    fs::path data = out / "data";
    auto sprites = PaintUiSprites();
    // Job numbers run through the sprites, then the mascot frames, then the background and the
    // title. With 10 sprites there would be 18 jobs: 0 to 9, 10 to 15, 16 and 17.
    return Parallel(int(sprites.size()) + kMascotFrames + 2, [&](int i) {
        if (i < int(sprites.size()))
            return Write(data / "ui" / (sprites[size_t(i)].first + ".png"), sprites[size_t(i)].second.EncodePng());
        if (i < int(sprites.size()) + kMascotFrames) {
            int k = i - int(sprites.size());
            return Write(data / "mascot" / ("frame" + std::to_string(k) + ".png"), PaintMascotFrame(k).EncodePng());
        }
        if (i == int(sprites.size()) + kMascotFrames) {
            SceneOptions opt;
            opt.world = 0;
            opt.seed = 424242;
            opt.composition = 0;
            opt.timeOfDay = int(TimeOfDay::Golden);
            return Write(data / "title" / "background.jpg", PaintLandscape(opt, 1080, 1920).EncodeJpeg(kJpegQuality));
        }
        return Write(data / "title" / "title.png", PaintTitleGraphic(type).EncodePng());
    });
}

// Exit status 2 means wrong arguments; 1 means the font or the painting failed.
int Usage() {
    std::fprintf(stderr, "usage: artgen world N OUT --font TTF | artgen common OUT --font TTF\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string font;
    // Removing the option and its value lets --font stand anywhere and leaves only positional
    // words to count below. A --font with nothing after it is not matched, so font stays empty and
    // the usage is shown.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--font") { font = args[i + 1]; args.erase(args.begin() + long(i), args.begin() + long(i) + 2); break; }
    if (args.empty() || font.empty()) return Usage();
    Lettering type(font);
    if (!type.ok()) {
        std::fprintf(stderr, "artgen: cannot read the font %s\n", font.c_str());
        return 1;
    }
    Result<void> painted;
    if (args[0] == "world" && args.size() == 3) {
        char* end = nullptr;
        long n = std::strtol(args[1].c_str(), &end, 10);
        // "3x" fails because end stops at the x, and an empty word fails because it parses as 0.
        if (!end || *end || n < 1 || n > kMaxWorlds) {
            std::fprintf(stderr, "artgen: world must be 1..%d, got '%s'\n", kMaxWorlds, args[1].c_str());
            return 2;
        }
        painted = PaintWorld(int(n), args[2], type);
    } else if (args[0] == "common" && args.size() == 2) {
        painted = Common(args[1], type);
    } else {
        return Usage();
    }
    if (!painted) {
        std::fprintf(stderr, "artgen: %s\n", painted.error().c_str());
        return 1;
    }
    return 0;
}
