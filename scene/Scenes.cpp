#include "scene/Scenes.h"

#include "core/GameSettings.h"
#include "engine/Input.h"
#include "engine/UI.h"

namespace {
// Installs the pointer ray-cast of its own scene as the game's UI hit test,
// and takes it away again when the scene goes.
class PointerHitTest : public eng::Component {
protected:
    void Awake() override {
        eng::Scene* s = &scene();
        GameSettings::pointerHitTest = [s] {
            eng::Engine& e = s->engine();
            return e.ui().IsPointerOverUIObject(*s, e.input().mousePosition());
        };
        current_ = this;
    }
    void OnDestroy() override {
        // A scene that replaces this one has installed its own by now.
        if (current_ != this) return;
        GameSettings::pointerHitTest = nullptr;
        current_ = nullptr;
    }

private:
    static inline PointerHitTest* current_ = nullptr;
};
}  // namespace

eng::GameObject* AddEventSystem(eng::Scene& scene) {
    eng::GameObject* go = scene.CreateObject("EventSystem");
    go->AddComponent<PointerHitTest>();
    return go;
}

void RegisterScenes(eng::Engine& engine, const AppSettings& settings) {
    engine.scenes().Register(kLaunchSceneIndex, [settings] { return LaunchSceneRecipe(settings); });
    engine.scenes().Register(kMainSceneIndex, [settings] { return MainSceneRecipe(settings); });
}
