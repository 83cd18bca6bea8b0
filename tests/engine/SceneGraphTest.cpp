/*
 * Checks the scene graph through a running Engine: how transforms combine, when lifecycle
 * callbacks fire, how objects are found, copied and destroyed, and in which order components are
 * updated. Each test makes its own Engine, fills its scene and drives frames with Step, so nothing
 * carries over between tests. Counter turns callbacks into numbers, while the local Rec components
 * append to vectors owned by the test, so that call order becomes a value to compare.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace eng;

namespace {
// Derives from Cloneable, unlike the Rec components below, because the Instantiate test copies it.
// The counts are plain members and so travel with the copy.
struct Counter : Cloneable<Counter> {
    int awakes = 0, starts = 0, updates = 0, enables = 0, disables = 0;
    // Points to a tally outside the component, so the count can still be read once the component
    // is gone. Several counters may share one tally; null means that nobody is counting.
    int* destroyed = nullptr;
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};
}  // namespace

TEST(SceneGraph, WorldTransformComposesThroughParents) {
    Engine e;
    auto* parent = e.scene().CreateObject("parent");
    auto* child = e.scene().CreateObject("child", parent);
    parent->transform().localPosition = {1, 2, 3};
    parent->transform().localScale = {2, 2, 2};
    parent->transform().localRotation = Quat::AngleAxis(90, {0, 0, 1});
    child->transform().localPosition = {1, 0, 0};
    // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns
    // 90 degrees about z to (0, 2, 0), and moves by (1, 2, 3) to (1, 4, 3).
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 4, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);

    // The world position has to be taken back through the parent: (5, 5, 5) less (1, 2, 3) is (4,
    // 3, 2), turned back (3, -4, 2), halved (1.5, -2, 1). The trip there and back rounds more,
    // hence the wider tolerance.
    child->transform().SetPosition({5, 5, 5});
    Vec3 q = child->transform().position();
    EXPECT_NEAR(q.x, 5, 1e-4);
    EXPECT_NEAR(q.y, 5, 1e-4);
    EXPECT_NEAR(q.z, 5, 1e-4);

    // With true the world pose is kept, so the local values take over what the parent gave:
    // position 5 and scale 2.
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().localPosition.x, 5, 1e-4);
    EXPECT_NEAR(child->transform().localScale.x, 2, 1e-5);
}

TEST(SceneGraph, LifecycleFollowsActivity) {
    Engine e;
    auto* root = e.scene().CreateObject("root");
    auto* go = e.scene().CreateObject("go", root);
    // Only the parent is switched off; go keeps its own active flag, yet its new component must
    // stay asleep.
    root->SetActive(false);
    auto* c = go->AddComponent<Counter>();
    EXPECT_EQ(c->awakes, 0);  // not active yet
    e.Step(0.016f);
    EXPECT_EQ(c->updates, 0);
    root->SetActive(true);
    // Read before the next Step: waking and enabling happen inside SetActive.
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->enables, 1);
    e.Step(0.016f);
    e.Step(0.016f);
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(c->updates, 2);
    go->SetActive(false);
    EXPECT_EQ(c->disables, 1);
    EXPECT_FALSE(c->isActiveAndEnabled());
}

TEST(SceneGraph, FindByNameTagAndPath) {
    Engine e;
    auto* a = e.scene().CreateObject("a");
    auto* b = e.scene().CreateObject("b", a);
    auto* c = e.scene().CreateObject("c", b);
    c->tag = "Piece";
    EXPECT_EQ(e.scene().Find("c"), c);
    EXPECT_EQ(a->transform().Find("b/c"), &c->transform());
    EXPECT_EQ(e.scene().FindWithTag("Piece"), c);
    // c stays active itself, but an inactive parent is enough to hide it from Find and the tag
    // searches.
    b->SetActive(false);
    EXPECT_EQ(e.scene().Find("c"), nullptr);
    EXPECT_EQ(e.scene().FindIncludingInactive("c"), c);
    EXPECT_TRUE(e.scene().FindGameObjectsWithTag("Piece").empty());
}

TEST(SceneGraph, InstantiateCopiesSubtreeAndComponents) {
    Engine e;
    auto* tmpl = e.scene().CreateObject("Holder");
    tmpl->layer = 5;
    tmpl->transform().localPosition = {1, 2, 3};
    // A marker: no frame is stepped here, so a 7 in the copy can only have come from the template.
    tmpl->AddComponent<Counter>()->updates = 7;
    e.scene().CreateObject("Star", tmpl)->SetActive(false);
    auto* copy = e.scene().Instantiate(*tmpl);
    EXPECT_NE(copy, tmpl);
    EXPECT_EQ(copy->name, "Holder");
    EXPECT_EQ(copy->layer, 5);
    EXPECT_EQ(copy->transform().localPosition, (Vec3{1, 2, 3}));
    ASSERT_NE(copy->GetComponent<Counter>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Counter>()->updates, 7);
    // The copy starts from the template's count and adds its own Awake, so a template at 1 gives a
    // copy at 2.
    EXPECT_EQ(copy->GetComponent<Counter>()->awakes, tmpl->GetComponent<Counter>()->awakes + 1);  // its own Awake
    ASSERT_NE(copy->transform().Find("Star"), nullptr);
    EXPECT_FALSE(copy->transform().Find("Star")->gameObject().activeSelf());
}

TEST(SceneGraph, DestroyRemovesSubtreeAtEndOfFrame) {
    Engine e;
    int destroyed = 0;
    auto* a = e.scene().CreateObject("a");
    auto* b = e.scene().CreateObject("b", a);
    a->AddComponent<Counter>()->destroyed = &destroyed;
    b->AddComponent<Counter>()->destroyed = &destroyed;
    e.scene().Destroy(a);
    // OnDestroy has run for parent and child inside Destroy; only freeing the objects waits for
    // Step.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(e.scene().Find("b"), nullptr);
    EXPECT_EQ(b->name, "b");  // still valid until the frame ends
    e.Step(0.016f);
    EXPECT_TRUE(e.scene().roots().empty());
}

TEST(SceneGraph, UpdateOrderPutsLowerFirst) {
    Engine e;
    std::vector<int> order;
    struct Rec : Component {
        std::vector<int>* out;
        int id;
        Rec(std::vector<int>* o, int i) : out(o), id(i) {}
        void Update() override { out->push_back(id); }
    };
    // Created first, so hierarchy order alone would give 2, 1.
    e.scene().CreateObject("late")->AddComponent<Rec>(&order, 2);
    auto* first = e.scene().CreateObject("core")->AddComponent<Rec>(&order, 1);
    first->updateOrder = -100;
    e.Step(0.016f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(SceneGraph, SteppingOrderFollowsEveryChangeBetweenAndWithinFrames) {
    // Lower updateOrder first, then hierarchy order; the order is kept from
    // frame to frame, so each change below must show in the next steps.
    Engine e;
    std::vector<std::string> steps, lateSteps;
    struct Rec : Component {
        std::vector<std::string>* steps;
        std::vector<std::string>* lateSteps;
        Component* enableDuringUpdate = nullptr;
        Rec(std::vector<std::string>* s, std::vector<std::string>* l) : steps(s), lateSteps(l) {}
        void Update() override {
            steps->push_back(gameObject().name);
            if (enableDuringUpdate) enableDuringUpdate->SetEnabled(true);
        }
        void LateUpdate() override { lateSteps->push_back(gameObject().name); }
    };
    auto add = [&](const char* name, GameObject* parent = nullptr) {
        return e.scene().CreateObject(name, parent)->AddComponent<Rec>(&steps, &lateSteps);
    };
    Rec* a = add("a");
    Rec* b = add("b");
    Rec* c = add("c", &b->gameObject());
    // Clears both records, so each call reports one frame. It returns a copy of steps; lateSteps
    // must be read before the next call.
    auto frame = [&] {
        steps.clear();
        lateSteps.clear();
        e.Step(0.016f);
        return steps;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(frame(), (Names{"a", "b", "c"}));
    EXPECT_EQ(lateSteps, (Names{"a", "b", "c"}));
    // A lower updateOrder moves c even ahead of its own parent.
    c->updateOrder = -1;
    EXPECT_EQ(frame(), (Names{"c", "a", "b"}));
    c->updateOrder = 0;
    // c moves up along with its parent b, since children follow directly after their parent.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(frame(), (Names{"b", "c", "a"}));
    // As a new root, c goes behind the existing roots b and a.
    c->transform().SetParent(nullptr);
    EXPECT_EQ(frame(), (Names{"b", "a", "c"}));
    b->SetEnabled(false);
    EXPECT_EQ(frame(), (Names{"a", "c"}));
    // Enabled by another's step: late-stepped in the same frame, stepped from the next.
    a->enableDuringUpdate = b;
    EXPECT_EQ(frame(), (Names{"a", "c"}));
    EXPECT_EQ(lateSteps, (Names{"b", "a", "c"}));
    a->enableDuringUpdate = nullptr;
    EXPECT_EQ(frame(), (Names{"b", "a", "c"}));
    e.scene().Destroy(&a->gameObject());
    add("d");
    EXPECT_EQ(frame(), (Names{"b", "c", "d"}));
}
