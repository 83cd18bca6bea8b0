#include "gallery/GalleryModel.h"

#include "core/BasicCanvasFader.h"
#include "core/GameCore.h"
#include "engine/Engine.h"
#include "engine/Tween.h"

void GalleryModel::Init(bool fromMap) {
    fromLevelMap = fromMap;
    ShowLevel(0, true);
}

void GalleryModel::RefreshGrid() { ShowLevel(currentImage, true); }

void GalleryModel::ShowGalleryLevelSelection(bool bShow) {
    if (goGridHolder) goGridHolder->SetActive(bShow);
}

void GalleryModel::ShowLevel(int imageIndex, bool skipFade) {
    currentImage = imageIndex;
    eng::TexturePtr picture = gameCore->GetSceneTexture(gameCore->currentMap * 20 + imageIndex);
    levelImage->sprite = picture ? eng::Sprite::Create(picture) : nullptr;
    levelImage->preserveAspect = true;
    if (skipFade) {
        levelImage->color.a = 1;
        return;
    }
    levelImage->color.a = 0;
    engine().tweens().Alpha(&levelImage->gameObject(), 1, {.duration = 0.5f});
}

void GalleryModel::ClickLeft() {
    if (!clicksActive || currentImage <= 0) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    ShowLevel(currentImage - 1, false);
}

void GalleryModel::ClickRight() {
    if (!clicksActive || currentImage >= 19) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    ShowLevel(currentImage + 1, false);
}

void GalleryModel::ClickCloseGalleryView() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    if (goGridPanel)
        if (auto* fader = goGridPanel->GetComponent<BasicCanvasFader>()) fader->FadePanel(false);
    ShowGalleryLevelSelection(false);
    ShowLevel(currentImage, false);
    clicksActive = true;
    gameCore->gameState = GameSettings::GAME_STATE_GALLERY;
}

void GalleryModel::ClickBackToMap() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->CloseGallery(fromLevelMap);
}

std::vector<eng::Wire> GalleryModel::Wires() const {
    return {{"gameCore", gameCore}, {"levelImage", levelImage}};
}
