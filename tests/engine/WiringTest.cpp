// Wiring that fails loudly: a controller's missing references are named,
// logged and returned once its scene is built.

#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Wiring.h"

using namespace eng;

namespace {

class Door : public Component, public Wired {
public:
    GameObject* hinge = nullptr;
    std::shared_ptr<int> key;
    std::vector<GameObject*> bolts;
    const char* WiringName() const override { return "Door"; }
    std::vector<Wire> Wires() const override {
        return {{"hinge", hinge}, {"key", key}, {"bolts", bolts.size() == 2}};
    }
};

}  // namespace

TEST(Wiring, MissingReferencesAreNamedByControllerAndField) {
    LogCapture log;
    Engine engine{EngineDesc{.randomSeed = 1}};
    Scene& scene = engine.scene();
    auto* whole = scene.CreateObject("whole")->AddComponent<Door>();
    whole->hinge = &whole->gameObject();
    whole->key = std::make_shared<int>(1);
    whole->bolts = {whole->hinge, whole->hinge};
    EXPECT_TRUE(MissingWires(*whole).empty());

    // A controller on an inactive object is checked too: it may be shown later.
    GameObject* hidden = scene.CreateObject("hidden");
    hidden->SetActive(false);
    auto* broken = scene.CreateObject("broken", hidden)->AddComponent<Door>();
    broken->key = std::make_shared<int>(2);
    broken->bolts = {nullptr};

    std::vector<std::string> missing = CheckWiring(scene);
    EXPECT_EQ(missing, (std::vector<std::string>{"Door.hinge is not wired", "Door.bolts is not wired"}));
    EXPECT_TRUE(log.Contains("Wiring: error: Door.hinge is not wired in scene 'Empty'")) << log.Lines().size();
    EXPECT_EQ(log.Count("Wiring: error:"), 2);
}
