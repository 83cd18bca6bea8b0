#pragma once
// The engine: owns the active scene, the clock, the scheduler, the shared
// random generator and the systems every frame runs, and reaches the machine
// through the back ends in Backends. The same Engine runs the real game (SDL
// back ends) and every test (headless back ends, stepped clock).
//
// One frame (RunFrame or Step): poll input -> UI events -> component steps
// (lowest updateOrder first) -> due invokes and routines -> tweens ->
// particles -> late steps -> the frame's draw list, rendered -> expired debug
// lines dropped -> remove destroyed objects.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"

namespace eng {

class Input;
class Physics;
class TweenSystem;
class UISystem;
class ParticleSystems;
class SceneLoader;
class IRenderer;
class IAudioDevice;
class IInputSource;
class IPreferences;
class IWebClient;
class IDevice;
class IAdsSdk;
class PackStore;
struct DrawList;
class DrawListBuilder;
class TextureCache;
struct DebugLine;

struct Time {
    float time = 0;                  // seconds since launch (engine time)
    float deltaTime = 0;             // seconds of the last frame
    float realtimeSinceStartup = 0;  // wall seconds since launch
    int frameCount = 0;
};

// The machine-facing parts. Any that is left empty gets the headless one.
struct Backends {
    Backends();
    ~Backends();
    Backends(Backends&&) noexcept;
    Backends& operator=(Backends&&) noexcept;
    std::unique_ptr<IRenderer> renderer;
    std::unique_ptr<IAudioDevice> audio;
    std::unique_ptr<IInputSource> inputSource;
    std::unique_ptr<IPreferences> prefs;
    std::unique_ptr<IWebClient> web;
    std::unique_ptr<IDevice> device;
    std::unique_ptr<IAdsSdk> ads;
};

struct EngineDesc {
    std::filesystem::path dataDir;       // writable: preferences, cache, logs; empty = a temp dir
    std::filesystem::path resourceDir;   // read-only application data (packs of world 1, fonts, sounds)
    uint64_t randomSeed = 0;             // 0 = seeded from the clock
    float maxDeltaTime = 0.1f;           // a long stall counts as at most this much time
};

class Engine {
public:
    explicit Engine(EngineDesc desc = {}, Backends backends = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *scene_; }
    // Replaces the active scene at the end of the current frame (or now, before the first frame).
    void SetScene(std::unique_ptr<Scene> next);

    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    // Where handles to objects and components are looked up.
    HandleRegistry& handles() { return handles_; }
    Random& random() { return random_; }
    Input& input() { return *input_; }
    Physics& physics() { return *physics_; }
    TweenSystem& tweens() { return *tweens_; }
    UISystem& ui() { return *ui_; }
    ParticleSystems& particles() { return *particles_; }
    SceneLoader& scenes() { return *scenes_; }
    PackStore& packs() { return *packs_; }
    // Pictures made by code, shared by everything this engine draws.
    TextureCache& textureCache() { return *textureCache_; }

    IRenderer& renderer() { return *backends_.renderer; }
    IAudioDevice& audio() { return *backends_.audio; }
    IPreferences& prefs() { return *backends_.prefs; }
    IWebClient& web() { return *backends_.web; }
    IDevice& device() { return *backends_.device; }
    IAdsSdk& ads() { return *backends_.ads; }

    const EngineDesc& desc() const { return desc_; }
    // What the last frame drew (see DrawList); valid until its destroyed objects are removed.
    const DrawList& drawList() const;

    // Lines the renderer draws until they expire (see DebugLines).
    std::vector<DebugLine> debugLines;

    // One frame with the wall clock's frame time (clamped to maxDeltaTime).
    void RunFrame();
    // One frame of exactly dt seconds (tests, scripted runs).
    void Step(float dt);
    // Runs frames of dt until the predicate holds or maxFrames pass; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, float dt = 1.0f / 60, int maxFrames = 10000);
    void StepSeconds(float seconds, float dt = 1.0f / 60);

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Whether files could be written in the data folder when the engine
    // started; when not, the game still runs, but nothing it saves is kept.
    bool dataWritable() const { return dataWriteError_.empty(); }
    // Why not (empty when it could).
    const std::string& dataWriteError() const { return dataWriteError_; }

private:
    void Frame(float dt, float wall);

    HandleRegistry handles_;  // first in, last out: everything else may hold handles
    EngineDesc desc_;
    Backends backends_;
    Time time_;
    Random random_;
    Scheduler scheduler_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<ParticleSystems> particles_;
    std::unique_ptr<SceneLoader> scenes_;
    std::unique_ptr<PackStore> packs_;
    std::unique_ptr<DrawListBuilder> drawList_;
    std::unique_ptr<TextureCache> textureCache_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> nextScene_;
    std::vector<std::unique_ptr<Scene>> retired_;
    double wallStart_ = 0;
    double lastWall_ = 0;
    bool quitRequested_ = false;
    std::string dataWriteError_;
};

}  // namespace eng
