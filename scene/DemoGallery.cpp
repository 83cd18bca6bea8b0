/*
 * Shows the gallery's twenty scenes one after another in an endless round, each for a fixed time,
 * with its number and live effect as a caption. MakeDemoGalleryScene builds the camera, the
 * configuration, the picture's quad and the caption, then hands them to a GalleryPreview
 * component. That component opens the content pack when it starts and swaps the quad's material
 * for each scene. Live effects have cameras of their own, which are removed before the next scene
 * and at the end.
 */
#include "scene/DemoGallery.h"

#include "content/BaseGameConfig.h"
#include "content/LiveEffects.h"
#include "content/ArtManager.h"
#include "engine/Debug.h"
#include "engine/Pack.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "gallery/PictureFit.h"

using namespace eng;

namespace {

constexpr float kViewHalfHeight = 5;  // the main camera's orthographic size

// Steps through the scenes: tears down the last rig, builds the next one.
class GalleryPreview : public Component {
public:
    BaseGameConfig* config = nullptr;
    GameObject* picture = nullptr;
    Text* caption = nullptr;

protected:
    void Start() override {
        art_ = std::make_unique<ArtManager>(engine());
        // Only the first named set is opened. If that fails, pack_ stays null, Update does nothing
        // and the error stays on screen.
        const std::string& packName = config->ASSET_BUNDLE_SET_NAMES.at(0);
        auto opened = engine().packs().OpenFromData(packName);
        if (!opened) {
            Debug::Log("gallery-preview: " + opened.error());
            caption->text = "No pictures: " + opened.error();
            return;
        }
        pack_ = *opened;
        Show(0);
    }

    void Update() override {
        if (!pack_) return;
        shownFor_ += engine().time().deltaTime;
        // The remainder brings scene 19 back to 0.
        if (shownFor_ >= kGalleryPreviewSeconds) Show((scene_ + 1) % 20);
    }

    void OnDestroy() override {
        ArtManager::RemoveLiveCameras(scene());
        if (pack_) pack_->Close();
    }

private:
    void Show(int k) {
        scene_ = k;
        shownFor_ = 0;
        // Comes before loading, so the last scene's cameras are gone even when the next texture
        // fails. In that case the old material stays on the quad under the error caption, and the
        // timer, already reset, moves on as usual.
        ArtManager::RemoveLiveCameras(scene());
        auto loaded = ArtManager::GetSceneTexture(pack_.get(), k);
        if (!loaded) {
            Debug::Log("gallery-preview: scene " + std::to_string(k) + ": " + loaded.error());
            caption->text = "Scene " + std::to_string(k + 1) + ": " + loaded.error();
            return;
        }
        TexturePtr tex = *loaded;
        std::string effect = config->LiveEffectOf(k);
        auto material = art_->GetSceneMaterial(tex, k, effect, MaterialType::Live);
        picture->GetComponent<MeshRenderer>()->SetMaterial(material);
        // Fit the picture into 92% of the view's width and 86% of its height, keeping its shape.
        float aspect = engine().renderer().ScreenSize().x / engine().renderer().ScreenSize().y;
        // At a 16:9 screen the room is 10 * 1.78 * 0.92 = 16.4 by 8.6 units.
        eng::Vec2 size = FitPicture({static_cast<float>(tex->width()), static_cast<float>(tex->height())},
                                    {2 * kViewHalfHeight * aspect * 0.92f, 2 * kViewHalfHeight * 0.86f});
        picture->transform().localScale = {size.x, size.y, 1};
        caption->text = "Scene " + std::to_string(k + 1) + "  -  " + (effect.empty() ? "no live effect" : effect);
        Debug::Log("gallery-preview: scene " + std::to_string(k) + " " + (effect.empty() ? "-" : effect) + " " +
                   (material->isWatchingForNull ? "live" : "still"));
    }

    std::unique_ptr<ArtManager> art_;
    ContentPackPtr pack_;
    int scene_ = 0;
    float shownFor_ = 0;
};

}  // namespace

std::unique_ptr<Scene> MakeDemoGalleryScene(Engine& engine) {
    auto scene = std::make_unique<Scene>(engine, "DemoGallery");
    Scene& s = *scene;

    // The live layer is masked out, so objects on it do not show up in the main view.
    CreateCamera(s, "Main Camera",
                 {.position = {0, 0, -10},
                  .settings = {.orthographic = true,
                               .orthographicSize = kViewHalfHeight,
                               .cullingMask = ~(1u << ArtManager::kLiveLayer),
                               .backgroundColor = Color::Hex(0x2B2118)}});

    GameObject* configObj = s.CreateObject("gameConfig");
    BaseGameConfig* config = AddBuiltEditionConfig(*configObj);
    config->InitConfig();

    GameObject* picture = s.CreateObject("goPicture");
    // Lowered to leave room for the caption: a picture of the full 8.6 height reaches from -4.65
    // to 3.95 in a view of -5 to 5.
    picture->transform().localPosition = {0, -0.35f, 0};
    auto* mr = picture->AddComponent<MeshRenderer>();
    mr->mesh = MakeQuadMesh();

    GameObject* canvasObj = s.CreateObject("Canvas");
    canvasObj->AddComponent<RectTransform>();
    canvasObj->AddComponent<Canvas>();
    GameObject* captionObj = s.CreateObject("textCaption", canvasObj);
    auto* rt = captionObj->AddComponent<RectTransform>();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    // With anchors on both upper corners the width is relative: the canvas less 60, a margin of 30
    // at each side.
    rt->sizeDelta = {-60, 150};
    rt->anchoredPosition = {0, -20};
    auto* caption = captionObj->AddComponent<Text>();
    caption->font = "Title";
    caption->fontSize = 56;
    caption->color = Color::Hex(0xFFE7B8);
    caption->bestFit = true;

    // Its three pointers must be set before Start runs, which uses config and caption at once.
    auto* driver = s.CreateObject("galleryPreview")->AddComponent<GalleryPreview>();
    driver->config = config;
    driver->picture = picture;
    driver->caption = caption;
    return scene;
}
