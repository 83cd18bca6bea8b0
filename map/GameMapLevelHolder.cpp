/*
 * Draws one slot of the map from a saved Level and keeps its number label in place. The map copies
 * the template, calls FindParts and attaches the label; Init can then run again after each change
 * of the record. The glow is set apart from Init, since only the map can tell which slot comes
 * next. The icon is built once and kept until levelImageInitialized is cleared.
 */
#include "map/GameMapLevelHolder.h"

#include <algorithm>
#include <string>

#include "core/GameCore.h"
#include "engine/Debug.h"
#include "engine/Particles.h"
#include "engine/UI.h"
#include "map/GameMapModel.h"
#include "map/MapLabel.h"
#include "save/GamePersistence.h"

// Looks up the parts one after another even after a miss, so a single call logs the missing ones
// together.
bool GameMapLevelHolder::FindParts() {
    eng::Transform& t = transform();
    auto part = [&](const std::string& path) -> eng::GameObject* {
        eng::Transform* found = t.Find(path);
        if (!found) eng::Debug::Log("GameMapLevelHolder: error: " + gameObject().name + " has no part " + path);
        return found ? &found->gameObject() : nullptr;
    };
    lockImage = part(kLockImage);
    levelImagePanel = part(kLevelImagePanel);
    eng::GameObject* image = part(std::string(kLevelImagePanel) + "/" + kLevelImage);
    levelImage = image ? image->GetComponent<eng::SpriteRenderer>() : nullptr;
    eng::GameObject* glow = part(kParticles);
    currentParticles = glow ? glow->GetComponent<eng::ParticleSystem>() : nullptr;
    for (size_t k = 0; k < stars.size(); ++k) stars[k] = part(kStarNames[k]);
    bool whole = lockImage && levelImagePanel && levelImage && currentParticles &&
                 std::all_of(stars.begin(), stars.end(), [](eng::GameObject* s) { return s != nullptr; });
    return whole;
}

void GameMapLevelHolder::Init(const Level& lm, GameMapModel* m) {
    levelIndex_ = lm.levelIndex;
    model = m;
    // Off until UpdateLevelHolders has read all the slots and picked the one to light.
    SetHighestAvailable(false);
    // A record may carry fewer (or more) than three modes: only those present count.
    for (size_t k = 0; k < stars.size(); ++k)
        stars[k]->SetActive(k < lm.masteries.size() && lm.masteries[k].completed);
    if (!levelImageInitialized) InitializeLevelImage();
    lockImage->SetActive(lm.locked);
    levelImagePanel->SetActive(!lm.locked);
    bool solved = !lm.masteries.empty() && lm.masteries[0].completed;
    levelImage->sharedMaterial = solved ? model->defaultSpriteMaterial : model->grayMaterial;
    if (textLevelNumber) textLevelNumber->text = std::to_string(lm.levelIndex + 1);
}

void GameMapLevelHolder::SetHighestAvailable(bool highest) {
    if (highest) {
        currentParticles->Show();
        currentParticles->Play();
    } else {
        currentParticles->Stop(true);
        currentParticles->Hide();
    }
}

void GameMapLevelHolder::InitializeLevelImage() {
    eng::TexturePtr icon = model->gameCore->GetIconTexture(levelIndex_);
    if (!icon || icon->width() <= 0 || icon->height() <= 0) {
        // The core has said why; the frame stays empty and the next Init tries again.
        levelImage->sprite = nullptr;
        return;
    }
    // The whole icon, centred, as large as fits the frame's window.
    float unitsX = levelImageSize.x > 0 ? static_cast<float>(icon->width()) / levelImageSize.x : 100;
    float unitsY = levelImageSize.y > 0 ? static_cast<float>(icon->height()) / levelImageSize.y : 100;
    // The larger pixels-per-unit figure wins, so both sides fit: a 200 x 100 icon in a 2 x 2 frame
    // gives 100 and 50, and at 100 it is drawn 2 x 1.
    levelImage->sprite = eng::Sprite::Create(icon, std::max(unitsX, unitsY));
    levelImageInitialized = true;
}

void GameMapLevelHolder::OnEnable() { ShowNumber(true); }
void GameMapLevelHolder::OnDisable() { ShowNumber(false); }

// The label hangs on the map canvas, not under the holder, so hiding the holder would otherwise
// leave its number on the screen.
void GameMapLevelHolder::ShowNumber(bool show) {
    if (textLevelNumber) textLevelNumber->gameObject().SetActive(show);
}

void GameMapLevelHolder::LateUpdate() {
    // After the touch handler and any tween have moved the map this frame.
    if (!textLevelNumber || !model || !model->gameCore || !model->gameCore->cameraMenu) return;
    // The offset goes through the holder's transform, so it grows and shrinks with the map's
    // scale.
    PlaceLabelOver(*textLevelNumber, transform().TransformPoint({numberOffset.x, numberOffset.y, 0}),
                   *model->gameCore->cameraMenu);
}
