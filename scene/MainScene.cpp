#include "scene/MainScene.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/Debug.h"
#include "platform/Render.h"
#include "platform/Texture.h"
#include "scene/Scenes.h"

namespace {
namespace fs = std::filesystem;

// The faces the interface draws with (Debian's fonts-comfortaa and fonts-dejavu-core).
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// What the asset jobs prepared, handed from the loader's worker to the build.
struct MainSceneAssets {
    std::mutex mutex;
    std::map<std::string, eng::TexturePtr> pictures;  // by file stem, sorted
};

// The scene's pictures: the built-in art set of the first world.
std::vector<fs::path> PictureFiles(const fs::path& resourceDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (resourceDir.empty() || !fs::is_directory(resourceDir / "set", ec)) return files;
    for (auto& entry : fs::directory_iterator(resourceDir / "set", ec)) {
        auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".png" || ext == ".jpg")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void Build(eng::Scene& scene, const MainSceneAssets& assets) {
    AddEventSystem(scene);

    eng::GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform().localPosition = {0, 0, -10};
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 9.6f;

    eng::GameObject* background = scene.CreateObject("Background");
    background->transform().localPosition = {0, 0, 5};
    auto* sprite = background->AddComponent<eng::SpriteRenderer>();
    if (!assets.pictures.empty()) {
        const eng::TexturePtr& picture = assets.pictures.begin()->second;
        sprite->sprite = eng::Sprite::Create(picture, picture->height() / (2 * camera->orthographicSize));
    }
    eng::Debug::Log("Main scene built with " + std::to_string(assets.pictures.size()) + " pictures");
}
}  // namespace

eng::SceneRecipe MainSceneRecipe(const AppSettings& settings) {
    auto assets = std::make_shared<MainSceneAssets>();
    eng::SceneRecipe recipe;
    recipe.name = "Main";
    recipe.assetJobs.push_back([] {
        for (const char* font : kFontFiles)
            if (!fs::exists(font)) eng::Debug::Log(std::string("Fonts: warning: ") + font + " is missing; text uses a fallback face");
    });
    for (const fs::path& file : PictureFiles(settings.resourceDir)) {
        recipe.assetJobs.push_back([assets, file] {
            std::string error;
            eng::TexturePtr picture = eng::LoadImageFile(file, &error);
            if (!picture) {
                eng::Debug::Log("Main scene: error: " + file.string() + ": " + error);
                return;
            }
            picture->name = file.stem().string();
            std::lock_guard lock(assets->mutex);
            assets->pictures[picture->name] = std::move(picture);
        });
    }
    recipe.build = [assets](eng::Scene& scene) { Build(scene, *assets); };
    return recipe;
}
