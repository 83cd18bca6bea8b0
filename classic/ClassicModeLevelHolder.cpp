#include "classic/ClassicModeLevelHolder.h"

#include <algorithm>
#include <string>

#include "classic/ClassicModeModel.h"
#include "content/OwnPictures.h"
#include "core/GameCore.h"
#include "engine/Debug.h"
#include "engine/UI.h"
#include "map/MapLabel.h"

bool ClassicModeLevelHolder::FindParts() {
    eng::Transform& t = transform();
    auto part = [&](const std::string& path) -> eng::GameObject* {
        eng::Transform* found = t.Find(path);
        if (!found) eng::Debug::Log("ClassicModeLevelHolder: error: " + gameObject().name + " has no part " + path);
        return found ? &found->gameObject() : nullptr;
    };
    eng::GameObject* image = part(kLevelImage);
    levelImage = image ? image->GetComponent<eng::SpriteRenderer>() : nullptr;
    lockImage = part(kLockImage);
    eng::GameObject* frame = part(kFrame);
    frameSpriteRenderer = frame ? frame->GetComponent<eng::SpriteRenderer>() : nullptr;
    for (size_t k = 0; k < stars.size(); ++k) stars[k] = part(kStarNames[k]);
    return levelImage && lockImage && frameSpriteRenderer &&
           std::all_of(stars.begin(), stars.end(), [](eng::GameObject* s) { return s != nullptr; });
}

void ClassicModeLevelHolder::Init(const Level& lm, ClassicModeModel* m, int index) {
    levelModel = lm;
    model = m;
    levelHolderIndex = index;
    pictureName.clear();
    thumbnailPending = false;
}

void ClassicModeLevelHolder::ShowEmptyStars(bool on) {
    // The places of a scene's stars ride on its icon; a picture has none.
    eng::Transform& icon = levelImage->transform();
    for (int i = 0; i < icon.childCount(); ++i) icon.GetChild(i)->gameObject().SetActive(on);
}

void ClassicModeLevelHolder::InitPicture(const std::string& name, ClassicModeModel* m, int index) {
    levelModel = Level(-1);
    levelModel.locked = false;
    model = m;
    levelHolderIndex = index;
    if (name != pictureName) {
        pictureName = name;
        levelImage->sprite = nullptr;
    }
    // Read again each time the pictures are listed: the file may have changed (the folder keeps what it can).
    thumbnailPending = true;
}

void ClassicModeLevelHolder::LoadThumbnail() {
    thumbnailPending = false;
    const float aspect = levelImageSize.y > 0 ? levelImageSize.x / levelImageSize.y : 1;
    eng::Result<eng::TexturePtr> thumbnail = model->ownPictureFolder().Thumbnail(pictureName, aspect);
    if (!thumbnail) {
        levelImage->sprite = nullptr;
        return;
    }
    const eng::TexturePtr& t = *thumbnail;
    const float units = std::max(static_cast<float>(t->width()) / levelImageSize.x, static_cast<float>(t->height()) / levelImageSize.y);
    levelImage->sprite = eng::Sprite::Create(t, units);
    levelImage->sprite->name = "own/" + pictureName;
}

void ClassicModeLevelHolder::UpdateHolder() {
    if (!pictureName.empty()) {
        lockImage->SetActive(false);
        levelImage->gameObject().SetActive(true);
        for (eng::GameObject* star : stars) star->SetActive(false);
        ShowEmptyStars(false);
        // A long name is cut short: the cell's width holds about sixteen letters.
        constexpr size_t kShown = 16;
        if (textLevelNumber)
            textLevelNumber->text = pictureName.size() <= kShown ? pictureName : pictureName.substr(0, kShown - 3) + "...";
        levelImage->sharedMaterial = model->defaultSpriteMaterial;
        return;
    }
    ShowEmptyStars(true);
    const Level& lm = levelModel;
    const bool locked = lm.locked;
    lockImage->SetActive(locked);
    levelImage->gameObject().SetActive(!locked);
    // A record may carry fewer (or more) than three modes: only those present count.
    for (size_t k = 0; k < stars.size(); ++k)
        stars[k]->SetActive(!locked && k < lm.masteries.size() && lm.masteries[k].completed);
    if (textLevelNumber) textLevelNumber->text = std::to_string(lm.levelIndex + 1);
    if (locked) return;
    InitializeLevelImage();
    const bool finished = std::any_of(lm.masteries.begin(), lm.masteries.end(), [](const Mastery& m) { return m.completed; });
    levelImage->sharedMaterial = finished ? model->defaultSpriteMaterial : model->grayMaterial;
}

void ClassicModeLevelHolder::InitializeLevelImage() {
    // The icon is read from the pack once per level the cell shows.
    if (levelImage->sprite && levelImage->sprite->name == std::to_string(levelModel.levelIndex)) return;
    eng::TexturePtr icon = model->gameCore->GetIconTexture(levelModel.levelIndex);
    if (!icon || icon->width() <= 0 || icon->height() <= 0) {
        // The core has said why; the frame stays empty and the next refresh tries again.
        levelImage->sprite = nullptr;
        return;
    }
    // The whole icon, centred, as large as fits the frame's window.
    const float unitsX = levelImageSize.x > 0 ? static_cast<float>(icon->width()) / levelImageSize.x : 100;
    const float unitsY = levelImageSize.y > 0 ? static_cast<float>(icon->height()) / levelImageSize.y : 100;
    levelImage->sprite = eng::Sprite::Create(icon, std::max(unitsX, unitsY));
    levelImage->sprite->name = std::to_string(levelModel.levelIndex);
}

void ClassicModeLevelHolder::OnDisable() {
    if (textLevelNumber) textLevelNumber->gameObject().SetActive(false);
}

void ClassicModeLevelHolder::LateUpdate() {
    // After the touch handler has scrolled the grid this frame.
    if (!textLevelNumber || !model || !model->gameCore->cameraMenu) return;
    const eng::Vec3 at = transform().TransformPoint({numberOffset.x, numberOffset.y, 0});
    // The whole label, about 0.6 world units tall, stays inside the window.
    constexpr float kHalfLabel = 0.3f;
    const bool inWindow = at.y + kHalfLabel <= model->gridWindowTop && at.y - kHalfLabel >= model->gridWindowBottom;
    textLevelNumber->gameObject().SetActive(inWindow);
    if (inWindow) PlaceLabelOver(*textLevelNumber, at, *model->gameCore->cameraMenu);
}
