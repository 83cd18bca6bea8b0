/*
 * Drives the game frame by frame: the constructor completes the back ends and builds the systems,
 * and RunFrame and Step, with the helpers that repeat Step, end in Frame. Frame moves the clock,
 * then polls the back ends, so that the scene's steps see this frame's input, then steps, draws
 * and cleans up. A scene passed to SetScene during a frame waits in nextScene_ until that frame
 * ends, because components of the old one may still be executing.
 */
#include "engine/Engine.h"

#include <chrono>

#include "platform/Ads.h"
#include "engine/Audio.h"
#include "platform/Device.h"
#include "platform/DurableFile.h"
#include "engine/Debug.h"
#include "engine/DrawList.h"
#include "headless/Headless.h"
#include "engine/Input.h"
#include "engine/Pack.h"
#include "engine/Particles.h"
#include "engine/Physics.h"
#include "platform/Preferences.h"
#include "engine/Render.h"
#include "engine/SceneLoader.h"
#include "engine/Texture.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "platform/Web.h"

namespace eng {
namespace {
// Steady clock: setting the system time cannot make a frame time negative.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Backends::Backends() = default;
Backends::~Backends() = default;
Backends::Backends(Backends&&) noexcept = default;
Backends& Backends::operator=(Backends&&) noexcept = default;

// The scheduler gets the address of the engine's clock, so time_ must stay declared before
// scheduler_.
Engine::Engine(EngineDesc desc, Backends backends)
    : desc_(std::move(desc)), backends_(std::move(backends)), scheduler_(&time_.time) {
    if (desc_.dataDir.empty()) desc_.dataDir = MakeTempDataDir();
    std::error_code made;
    std::filesystem::create_directories(desc_.dataDir, made);
    if (Result<void> probe = ProbeWritableFolder(desc_.dataDir); !probe) {
        dataWriteError_ = probe.error();
        Debug::Log("Engine: warning: the data folder cannot be written (" + dataWriteError_ +
                   "); the game runs, but its progress is not kept");
    }
    FillHeadless(backends_, desc_);
    random_.Seed(desc_.randomSeed ? desc_.randomSeed
                                  : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    input_ = std::make_unique<Input>();
    physics_ = std::make_unique<Physics>();
    tweens_ = std::make_unique<TweenSystem>();
    ui_ = std::make_unique<UISystem>(*this);
    particles_ = std::make_unique<ParticleSystems>();
    scenes_ = std::make_unique<SceneLoader>(*this);
    packs_ = std::make_unique<PackStore>(backends_.web.get(), desc_.resourceDir, desc_.dataDir / "cache");
    drawList_ = std::make_unique<DrawListBuilder>();
    textureCache_ = std::make_unique<TextureCache>();
    scene_ = std::make_unique<Scene>(*this, "Empty");
    // Asks about the object only: a disabled component on an active object still counts as active
    // here.
    scheduler_.isOwnerActive = [](const Component* c) { return c->gameObject().activeInHierarchy(); };
    // Back ends that reach back into the engine (a window's close box, cards
    // drawn over the scene) take it now that it is whole.
    backends_.device->Attach(*this);
    backends_.ads->Attach(*this);
    wallStart_ = lastWall_ = WallSeconds();
}

const DrawList& Engine::drawList() const { return drawList_->list(); }

Engine::~Engine() {
    // Scenes first: their components may still talk to the back ends.
    nextScene_.reset();
    retired_.clear();
    scene_.reset();
    scenes_.reset();
    // Last, so that what components save from OnDisable or OnDestroy while the scenes go is
    // flushed too.
    if (backends_.prefs) backends_.prefs->FlushSync();
}

// Swaps at once only while no frame has run and the current scene has no root objects; the scene
// replaced then stays in retired_ until the next swap or the engine's end. Otherwise a second call
// drops the scene still waiting.
void Engine::SetScene(std::unique_ptr<Scene> next) {
    if (time_.frameCount == 0 && scene_->roots().empty()) {
        retired_.push_back(std::move(scene_));
        scene_ = std::move(next);
        return;
    }
    nextScene_ = std::move(next);
}

void Engine::RunFrame() {
    double now = WallSeconds();
    float dt = static_cast<float>(now - lastWall_);
    lastWall_ = now;
    // Only the game's time is clamped: with maxDeltaTime 0.1, a stall of 2 s moves time by 0.1 and
    // realtimeSinceStartup by 2.
    Frame(std::min(dt, desc_.maxDeltaTime), static_cast<float>(now - wallStart_));
}

void Engine::Step(float dt) { Frame(dt, time_.realtimeSinceStartup + dt); }

bool Engine::StepUntil(const std::function<bool()>& done, float dt, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(dt);
    }
    return done();
}

void Engine::StepSeconds(float seconds, float dt) {
    // Rounds up, less a small tolerance for float error: 0.5 s in steps of 0.2 takes 3 frames,
    // while a quotient of 60.00001 gives 60 and not 61.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::Frame(float dt, float wall) {
    time_.deltaTime = dt;
    time_.time += dt;
    time_.realtimeSinceStartup = wall;
    // Counted before scene code runs: SetScene then sees a frame under way and defers, so `s`
    // below stays valid to the end.
    ++time_.frameCount;

    input_->BeginFrame(time_.time);
    if (!backends_.inputSource->Poll(*input_, time_.time)) quitRequested_ = true;
    backends_.web->Poll();
    packs_->Poll();
    backends_.device->Poll();
    backends_.ads->Poll();
    scenes_->Poll();

    Scene& s = *scene_;
    ui_->ProcessInput(s);
    s.StepComponents();
    scheduler_.RunDue();
    tweens_->Step(dt);
    particles_->Step(s, dt);
    s.LateStepComponents();
    const DrawList& list = drawList_->Build(s, backends_.renderer->ScreenSize());
    backends_.renderer->Render(list);
    // A line lasts at least the frame it was drawn in.
    std::erase_if(debugLines, [now = time_.time](const DebugLine& l) { return l.expires <= now; });
    s.RemoveDestroyed();

    if (nextScene_) {
        // scene_ already holds the new scene when the old one's OnDestroy calls run.
        retired_.push_back(std::move(scene_));
        scene_ = std::move(nextScene_);
        retired_.clear();  // the old scene's objects are destroyed here, between frames
    }
}

}  // namespace eng
