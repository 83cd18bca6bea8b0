// Work left pending on an object that is destroyed part-way: tweens, invokes,
// routines, button listeners and presses, live materials and the sponsor
// card. This executable is built with AddressSanitizer, so any step that
// still follows a freed object fails the run, not only the checks here.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/ArtMaterial.h"
#include "desktop/HouseAds.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Tween.h"
#include "engine/UI.h"
#include "headless/Headless.h"
#include "testkit/TempDir.h"

using namespace eng;

namespace {
constexpr float kDt = 1.0f / 60;

// Counts what reached it, outside itself, and what reached it after its
// object was destroyed; every callback also reads the object's memory.
struct Victim : Component {
    int* hits = nullptr;
    int* late = nullptr;
    int touched = 0;
    void Touch() {
        touched += static_cast<int>(gameObject().name.size());
        ++*(gameObject().destroyed() ? late : hits);
    }
};

// Destroys an object from one of the frame's phases.
struct Destroyer : Component {
    GameObject* target = nullptr;
    bool late = false;

protected:
    void Update() override {
        if (target && !late) Fire();
    }
    void LateUpdate() override {
        if (target && late) Fire();
    }

private:
    void Fire() {
        scene().Destroy(target);
        target = nullptr;
    }
};

// A guard kept across a routine's waits; it reads the owner when the frame goes.
struct Guard {
    Victim* owner;
    bool* released;
    ~Guard() {
        owner->touched += static_cast<int>(owner->gameObject().name.size());
        *released = true;
    }
};

Backends Screen() {
    Backends b;
    b.renderer = std::make_unique<HeadlessRenderer>(Vec2{540, 960});
    return b;
}

// An engine with a victim object (a rect with an image, a Victim, and a
// child with its own Victim) and a destroyer standing by.
struct World {
    Engine engine{EngineDesc{.randomSeed = 1}, Screen()};
    Scene& scene = engine.scene();
    int hits = 0, late = 0;
    bool released = false;
    GameObject* victimObject = MakeVictim();
    Victim* victim = victimObject->GetComponent<Victim>();
    Destroyer* destroyer = scene.CreateObject("destroyer")->AddComponent<Destroyer>();

    GameObject* MakeVictim() {
        GameObject* go = scene.CreateObject("victim");
        go->AddComponent<RectTransform>();
        go->AddComponent<Image>();
        for (GameObject* g : {go, scene.CreateObject("victim child", go)}) {
            auto* v = g->AddComponent<Victim>();
            v->hits = &hits;
            v->late = &late;
        }
        return go;
    }
};

struct PendingWork : ::testing::Test, World {
    // A 400 x 400 button at the canvas's bottom left corner, where the pointer goes down.
    Button* MakeButton() {
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = scene.CreateObject("button", canvas);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {400, 400};
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
};

Routine Waits(Victim* v, bool* released) {
    Guard guard{v, released};
    for (;;) {
        co_await WaitForSeconds{0.1f};
        v->Touch();
        co_await NextFrame{};
        co_await WaitUntil{[v] { return v->touched >= 0; }};
    }
}

Routine DestroysItsOwner(Victim* v) {
    co_await NextFrame{};
    v->scene().Destroy(&v->gameObject());
    co_await NextFrame{};  // the owner is gone: the routine never comes back
    v->Touch();
}
}  // namespace

// Each kind of pending work, with its owner destroyed from a component's
// step, from the late step (after the frame's tweens and routines ran), or
// between frames; every callback would read the freed object.
TEST_F(PendingWork, DiesWithItsObjectWhereverTheObjectIsDestroyed) {
    enum class When { Update, LateUpdate, BetweenFrames };
    struct Case {
        const char* what;
        std::function<void(World&)> start;
    };
    const Case cases[] = {
        {"move", [](World& w) {
             w.engine.tweens().MoveLocal(w.victimObject, {5, 0, 0},
                                         {.duration = 1, .onComplete = [v = w.victim] { v->Touch(); }});
         }},
        {"scale", [](World& w) {
             w.engine.tweens().Scale(w.victimObject, {2, 2, 2},
                                     {.duration = 1, .onComplete = [v = w.victim] { v->Touch(); }});
         }},
        {"alpha", [](World& w) {
             w.engine.tweens().Alpha(w.victimObject, 0, {.duration = 1, .onComplete = [v = w.victim] { v->Touch(); }});
         }},
        {"value owned by the object", [](World& w) {
             w.engine.tweens().Value(w.victimObject, 0, 1, [v = w.victim](float) { v->Touch(); },
                                     {.duration = 1, .onComplete = [v = w.victim] { v->Touch(); }});
         }},
        {"value owned by a component of a child", [](World& w) {
             Victim* child = w.victimObject->transform().GetChild(0)->gameObject().GetComponent<Victim>();
             w.engine.tweens().Value(child, 0, 1, [child](float) { child->Touch(); }, {.duration = 1});
         }},
        {"invoke", [](World& w) { w.victim->Invoke("Later", 0.5f, [v = w.victim] { v->Touch(); }); }},
        {"routine", [](World& w) { w.victim->StartCoroutine(Waits(w.victim, &w.released)); }},
    };
    for (When when : {When::Update, When::LateUpdate, When::BetweenFrames}) {
        for (const Case& c : cases) {
            const char* moment = when == When::Update       ? "in a step"
                                 : when == When::LateUpdate ? "in a late step"
                                                            : "between frames";
            SCOPED_TRACE(std::string(c.what) + " destroyed " + moment);
            World w;
            c.start(w);
            w.engine.StepSeconds(0.25f, kDt);  // part-way
            EXPECT_TRUE(w.engine.tweens().Count() > 0 || w.engine.scheduler().RoutineCount() > 0 ||
                        w.victim->IsInvoking("Later"))
                << "the work is still pending";
            if (when == When::BetweenFrames) {
                w.scene.Destroy(w.victimObject);
            } else {
                w.destroyer->target = w.victimObject;
                w.destroyer->late = when == When::LateUpdate;
            }
            w.engine.StepSeconds(2, kDt);
            EXPECT_EQ(w.engine.tweens().Count(), 0);
            EXPECT_EQ(w.engine.scheduler().RoutineCount(), 0u);
            EXPECT_FALSE(w.scene.FindIncludingInactive("victim"));
            EXPECT_EQ(w.late, 0) << "nothing ran once the object was destroyed";
        }
    }
}

TEST_F(PendingWork, WorkThatDestroysItsOwnObjectEndsThere) {
    int updates = 0, completions = 0;
    engine.tweens().Value(victimObject, 0, 1,
                          [&](float) {
                              ++updates;
                              scene.Destroy(victimObject);
                          },
                          {.duration = 0, .onComplete = [&] { ++completions; }});
    engine.StepSeconds(0.5f, kDt);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 0) << "the owner went in the update, so there is no completion";

    victimObject = MakeVictim();
    victim = victimObject->GetComponent<Victim>();
    int invoked = 0;
    victim->Invoke("First", 0.1f, [&] {
        ++invoked;
        scene.Destroy(victimObject);
    });
    victim->Invoke("Second", 0.1f, [v = victim] { v->Touch(); });
    engine.StepSeconds(1, kDt);
    EXPECT_EQ(invoked, 1);

    victimObject = MakeVictim();
    victim = victimObject->GetComponent<Victim>();
    victim->StartCoroutine(DestroysItsOwner(victim));
    engine.StepSeconds(1, kDt);
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
    EXPECT_FALSE(scene.FindIncludingInactive("victim"));
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(late, 0);
}

TEST_F(PendingWork, RoutineFramesGoBeforeTheirOwnersMemory) {
    bool released = false;
    victim->StartCoroutine(Waits(victim, &released));
    engine.StepSeconds(0.5f, kDt);
    destroyer->target = victimObject;
    destroyer->late = true;
    engine.Step(kDt);  // destroyed in the late step, freed at the end of this frame
    EXPECT_TRUE(released);
    engine.StepSeconds(0.5f, kDt);
    EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
    EXPECT_EQ(late, 0);
}

TEST_F(PendingWork, ListenerOfADestroyedControllerIsSkipped) {
    Button* button = MakeButton();
    int unowned = 0;
    button->AddListener([&] { ++unowned; });
    button->AddListener(victim, [v = victim] { v->Touch(); });
    button->Click();
    EXPECT_EQ(hits, 1);

    scene.Destroy(victimObject);
    engine.StepSeconds(0.1f, kDt);
    button->Click();
    engine.input().PointerDown(0, {50, 50});
    engine.Step(kDt);
    engine.input().PointerUp(0, {50, 50});
    engine.Step(kDt);
    EXPECT_EQ(unowned, 3);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(late, 0);
}

// The same for an event with arguments, owned by the object rather than a component.
TEST_F(PendingWork, ValueListenerOfADestroyedObjectIsSkipped) {
    Event<float> changed;
    float last = 0;
    changed.Add(victimObject, [&last, v = victim](float value) {
        v->Touch();
        last = value;
    });
    changed.Invoke(0.25f);
    EXPECT_EQ(hits, 1);
    scene.Destroy(victimObject);
    changed.Invoke(0.5f);  // marked: skipped at once
    engine.StepSeconds(0.1f, kDt);
    changed.Invoke(0.75f);  // freed
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(last, 0.25f);
    EXPECT_EQ(late, 0);
}

TEST_F(PendingWork, PressedButtonDestroyedWhileHeld) {
    Button* button = MakeButton();
    GameObject* go = &button->gameObject();
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    engine.input().PointerDown(0, {50, 50});
    engine.Step(kDt);
    ASSERT_NE(engine.ui().pressedSelectable(), nullptr);
    scene.Destroy(go);
    EXPECT_EQ(engine.ui().pressedSelectable(), nullptr);
    engine.Step(kDt);  // freed
    engine.input().PointerMove(0, {60, 60});
    engine.Step(kDt);
    engine.input().PointerUp(0, {60, 60});
    engine.Step(kDt);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(engine.ui().pressedSelectable(), nullptr);
}

TEST_F(PendingWork, MaterialWatchingADestroyedRig) {
    auto material = std::make_shared<ArtMaterial>("Shaders/Live");
    material->SetNullWatcher(victimObject);
    material->LinkToAccelerometer(scene);
    EXPECT_FALSE(material->IsDestroyed());
    engine.StepSeconds(0.1f, kDt);

    scene.Destroy(victimObject);
    EXPECT_TRUE(material->IsDestroyed());
    // The controller object goes with a scene change, behind the material's back.
    engine.SetScene(std::make_unique<Scene>(engine, "Next"));
    engine.StepSeconds(0.1f, kDt);
    EXPECT_TRUE(material->IsDestroyed());
    EXPECT_FALSE(material->accelerometerLinkController);
    material->UnlinkFromAccelerometer();
    material->LinkToAccelerometer(engine.scene());
    EXPECT_TRUE(engine.scene().FindIncludingInactive("_pimMaterialAccelerometerController"));
}

TEST(PendingWorkCards, SponsorCardDestroyedMidCountdownDeclinesOnce) {
    TempDir dir;
    {
        Backends b;
        auto sdk = std::make_unique<HouseAds>(dir.path);
        HouseAds* ads = sdk.get();
        b.ads = std::move(sdk);
        Engine engine(EngineDesc{.dataDir = dir.path, .randomSeed = 1}, std::move(b));
        int declined = 0;
        ads->ShowRewardedVideo("HELPER", [&](VideoResult r) { declined += r == VideoResult::Declined; });
        engine.StepSeconds(1, kDt);
        ASSERT_NE(ads->card(), nullptr);
        engine.scene().Destroy(ads->card());
        EXPECT_EQ(ads->card(), nullptr);
        EXPECT_TRUE(ads->IsRewardedVideoReady("HELPER"));
        engine.StepSeconds(6, kDt);
        EXPECT_EQ(declined, 1);
        // A second card while the engine lives, left up when the engine goes.
        ads->ShowInterstitial("LEVEL");
        engine.Step(kDt);
        EXPECT_NE(ads->card(), nullptr);
    }
}

TEST(Handles, NullFromDestroyAndNeverFindANewcomerInTheSlot) {
    Engine engine{EngineDesc{.randomSeed = 1}};
    Scene& scene = engine.scene();
    GameObject* go = scene.CreateObject("old");
    auto* c = go->AddComponent<Victim>();
    Handle<GameObject> object = go;
    Handle<Victim> component = c;
    Handle<Component> base = c;
    EXPECT_EQ(object.get(), go);
    EXPECT_EQ(component.get(), c);
    EXPECT_EQ(base.get(), static_cast<Component*>(c));

    scene.Destroy(c);  // the component alone: the object stays
    EXPECT_FALSE(component);
    EXPECT_FALSE(base);
    EXPECT_EQ(object.get(), go);

    scene.Destroy(go);
    EXPECT_FALSE(object) << "null from Destroy on, before the object is freed";
    EXPECT_FALSE(Handle<GameObject>(go)) << "a destroyed object gives a null handle";
    engine.Step(kDt);
    size_t live = engine.handles().liveCount();
    for (int i = 0; i < 10; ++i) scene.CreateObject("new " + std::to_string(i))->AddComponent<Victim>();
    EXPECT_EQ(engine.handles().liveCount(), live + 20);
    EXPECT_FALSE(object) << "the freed slot is reused under a new generation";
    EXPECT_FALSE(component);

    // A scene's objects read null once it is replaced.
    Handle<GameObject> kept = scene.CreateObject("kept");
    engine.SetScene(std::make_unique<Scene>(engine, "Next"));
    EXPECT_TRUE(kept);
    engine.Step(kDt);
    EXPECT_FALSE(kept);
}
