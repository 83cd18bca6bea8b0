// Frame time of the GLES renderer on SDL's offscreen driver (Mesa's software
// rasteriser here): 400 lit bevelled meshes of 42 vertices, each its own
// mesh as puzzle pieces are, under a full canvas of panels, buttons and labels;
// and the largest puzzle board in play, as it draws now and as it drew
// before, against the goals.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "sdl/GlRenderer.h"
#include "sdl/SdlBackends.h"
#include "scene/DemoRender.h"
#include "testkit/PuzzleHarness.h"

using namespace eng;

namespace {

struct World {
    std::unique_ptr<Engine> engine;
    std::vector<GameObject*> pieces;
};

GameObject* Rect(Scene& s, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* go = s.CreateObject("ui", parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

World* MakeWorld() {
    SdlOptions o;
    o.headless = true;
    o.audio = false;
    auto b = MakeSdlBackends(o);
    if (!b) {
        std::fprintf(stderr, "render bench: %s\n", b.error().c_str());
        return nullptr;
    }
    auto* w = new World;
    w->engine = std::make_unique<Engine>(EngineDesc{.randomSeed = 1}, std::move(*b));
    Scene& s = w->engine->scene();
    GameObject* camObj = s.CreateObject("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = false;
    cam->fieldOfView = 40;
    camObj->transform().localPosition = {0, 0, -30};

    auto picture = std::make_shared<Material>("Shaders/Diffuse");
    picture->SetTexture("_MainTex", MakeTestPicture(512));
    auto side = std::make_shared<Material>("Shaders/Diffuse");
    side->color = Color::Hex(0xE0A040);
    for (int i = 0; i < 400; ++i) {
        GameObject* go = s.CreateObject("Piece " + std::to_string(i));
        go->transform().localPosition = {static_cast<float>(i % 20) * 0.95f - 9, static_cast<float>(i / 20) * 0.95f - 9, 0};
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->mesh = MakeBevelledBox(0.85f, 0.85f, 0.2f, 0.06f);
        mr->sharedMaterials = {picture, side, side};
        w->pieces.push_back(go);
    }

    // A canvas as full as a busy screen: a backdrop, a header bar, a grid of
    // twenty buttons with labels, a filled bar and a panel of text.
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    Rect(s, canvas, {0, 0}, {1080, 1920})->AddComponent<Image>()->color = Color(0, 0, 0, 0.2f);
    Rect(s, canvas, {0, 1720}, {1080, 200})->AddComponent<Image>()->color = Color::Hex(0x203050);
    auto* header = Rect(s, canvas, {40, 1740}, {1000, 160})->AddComponent<Text>();
    header->text = "Coins 12,345";
    header->font = "Title";
    header->fontSize = 80;
    for (int i = 0; i < 20; ++i) {
        GameObject* b = Rect(s, canvas, {60.0f + static_cast<float>(i % 4) * 250, 400.0f + static_cast<float>(i / 4) * 250}, {220, 200});
        b->AddComponent<Image>()->color = Color::Hex(0xF2B233, 0.9f);
        b->AddComponent<Button>();
        auto* t = Rect(s, b, {0, 0}, {220, 200})->AddComponent<Text>();
        t->text = "Level " + std::to_string(i + 1);
        t->fontSize = 40;
    }
    auto* bar = Rect(s, canvas, {60, 200}, {960, 60})->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.6f;
    auto* ring = Rect(s, canvas, {440, 1450}, {200, 200})->AddComponent<Image>();
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillAmount = 0.7f;
    auto* body = Rect(s, canvas, {60, 40}, {960, 140})->AddComponent<Text>();
    body->text = "Match the pieces to finish the picture. Every world has twenty scenes to paint.";
    body->fontSize = 36;
    return w;
}

void BM_Frame400LitMeshesAndCanvas(benchmark::State& state) {
    static World* world = MakeWorld();
    if (!world) {
        state.SkipWithError("no offscreen GLES context");
        return;
    }
    Engine& engine = *world->engine;
    for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);  // uploads and label rasterising
    float angle = 0;
    for (auto _ : state) {
        angle += 1;
        for (size_t i = 0; i < world->pieces.size(); i += 7)
            world->pieces[i]->transform().localRotation = Quat::Euler(0, angle, 0);
        engine.Step(1.0f / 60);
        glFinish();  // count the rasterising, not only the queuing
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = engine.renderer().DrawCalls();
}
BENCHMARK(BM_Frame400LitMeshesAndCanvas)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The 200-piece board (200 hexagons, Swap at Insane) in play: a swap every
// half second between pieces far apart, the selected piece lifted and
// sparkling in between. Blocks of 30 frames take turns, so all meet the same
// load on a shared machine: the frame as it is (runs merged and each handed
// to the rasteriser as it is queued, where it rasterises on the CPU; the level's
// live picture sized to what the board shows of it and filmed every other
// frame, only where its particles moved when nothing else in it did, frames
// equal to the last one left); the frame as it was (the live picture sized to
// the screen and filmed whole every frame, every frame drawn); and that with
// every mesh part drawn on its own, the renderer as it stood before any of
// this. The first frame of a block (which merges the runs anew, and may make
// the live picture anew) is left out. Goals: at most 20 draw calls a frame,
// and a frame in half the time it took with every part on its own.
void BM_Board200NowAndAsItWas(benchmark::State& state) {
    SdlOptions o;
    o.headless = true;
    o.audio = false;
    auto b = MakeSdlBackends(o);
    if (!b) {
        state.SkipWithError(("no offscreen GLES: " + b.error()).c_str());
        return;
    }
    Engine engine(EngineDesc{.resourceDir = AMBERTILES_DATA_DIR, .randomSeed = 1}, std::move(*b));
    auto* gl = dynamic_cast<GlRenderer*>(&engine.renderer());
    PuzzleHarness h(engine);
    h.StartLevel(5, ModeType::Swap, GameSize::Insane);
    h.PressPlay();
    const int n = h.logic->PlayableCount();
    // The level's live picture: the camera that films it.
    Camera* film = nullptr;
    for (const CameraPass& pass : engine.drawList().cameras)
        if (pass.camera->targetTexture) film = const_cast<Camera*>(pass.camera);
    const int filmEvery = film ? film->drawEvery : 1;
    const bool flushes = gl->flushAfterRuns;  // as the driver has it
    constexpr int kBlock = 30;
    struct Side {
        double seconds = 0;
        int frames = 0, mostDrawCalls = 0;
        double Ms() const { return frames ? 1000 * seconds / frames : 0; }
    } now, before, onTheirOwn;
    int frame = 0;
    int livePixelW = 0, livePixelH = 0, filmings = 0, putBack = 0, drawnFrames = 0, allFrames = 0;
    long sentTriangles = 0, allTriangles = 0;
    for (auto _ : state) {
        const int kind = frame / kBlock % 3;  // 0: now, 1: as it was, 2: as it was, parts on their own
        if (frame % kBlock == 0) {
            gl->mergeMeshRuns = kind != 2;
            gl->leaveUnchangedFrames = kind == 0;
            gl->keepStillFilms = kind == 0;
            gl->cullRestingParts = kind == 0;
            gl->flushAfterRuns = kind == 0 && flushes;
            if (film) {
                film->drawEvery = kind == 0 ? filmEvery : 1;
                film->targetTexture->fitsScreen = kind == 0;
                // As it was: fitted to the screen; now: sized from its made size to what the board shows.
                RenderTexture& live = *film->targetTexture;
                live.FitTo(kind == 0 ? Vec2{static_cast<float>(live.width()), static_cast<float>(live.height())}
                                     : engine.renderer().ScreenSize());
            }
        }
        const auto start = std::chrono::steady_clock::now();
        h.PlayAlong(frame);
        h.Step();
        glFinish();  // count the rasterising, not only the queuing
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (frame % kBlock != 0) {
            Side& side = kind == 0 ? now : kind == 1 ? before : onTheirOwn;
            side.seconds += took.count();
            ++side.frames;
            side.mostDrawCalls = std::max(side.mostDrawCalls, engine.renderer().DrawCalls());
        }
        if (kind == 0 && frame % kBlock != 0) {
            filmings += gl->lastFrame().stillRestores || gl->lastFrame().cameras > 1;
            if (!gl->lastFrame().skipped) {
                sentTriangles += gl->lastFrame().sentTriangles;
                ++drawnFrames;
            }
            putBack += gl->lastFrame().stillRestores;
        }
        if (kind == 1 && frame % kBlock != 0) {
            allTriangles += gl->lastFrame().sentTriangles;
            ++allFrames;
        }
        if (kind == 0 && film) {
            livePixelW = film->targetTexture->pixelWidth();
            livePixelH = film->targetTexture->pixelHeight();
        }
        ++frame;
    }
    const double goalMs = onTheirOwn.Ms() / 2;
    state.counters["pieces"] = n;
    state.counters["draw_calls"] = now.mostDrawCalls;
    state.counters["draw_calls_goal"] = 20;
    state.counters["now_ms"] = now.Ms();
    state.counters["before_ms"] = before.Ms();
    state.counters["goal_ms"] = goalMs;
    state.counters["on_their_own_ms"] = onTheirOwn.Ms();
    std::printf("%d-piece board, GLES on the offscreen driver:\n"
                "  draw calls a frame   %4d          goal <= 20    (%d with every part on its own)\n"
                "  frame time        %7.2f ms       goal <= %.2f ms, half of %.2f ms with every part on its own (%.2f ms as it was, runs merged)\n",
                n, now.mostDrawCalls, onTheirOwn.mostDrawCalls, now.Ms(), goalMs, onTheirOwn.Ms(), before.Ms());
    if (film)
        std::printf("  live picture made for %dx%d, drawn at %dx%d (as it was: fitted to the screen), filmed every %d frames\n",
                    film->targetTexture->width(), film->targetTexture->height(), livePixelW, livePixelH, filmEvery);
    std::printf("  each merged run handed to the rasteriser as it is queued: %s\n",
                flushes ? "yes (it rasterises on the CPU)" : "no");
    std::printf("  merged runs sent %ld triangles a drawn frame, %ld with the turned-away ones of resting pieces\n",
                sentTriangles / std::max(1, drawnFrames), allTriangles / std::max(1, allFrames));
    if (film)
        std::printf("  live picture filmed %d times, %d of them only where its particles were and are\n", filmings, putBack);
}
BENCHMARK(BM_Board200NowAndAsItWas)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
