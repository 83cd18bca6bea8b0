/*
 * Fills one cell of the picture grid from a copy of a level's record. FindParts has to succeed
 * before UpdateHolder runs, since that uses the parts unchecked, and Init has to supply the level
 * and the model. UpdateHolder then switches between lock and icon, and fetches the icon through
 * the model's core.
 */
#include "gallery/GalleryItemHolder.h"

#include <algorithm>
#include <string>

#include "core/GameCore.h"
#include "engine/Debug.h"
#include "gallery/GalleryModel.h"
#include "gallery/PictureFit.h"

bool GalleryItemHolder::FindParts() {
    auto part = [&](const char* name) -> eng::GameObject* {
        eng::Transform* found = transform().Find(name);
        if (!found) eng::Debug::Log("GalleryItemHolder: error: " + gameObject().name + " has no part " + name);
        return found ? &found->gameObject() : nullptr;
    };
    eng::GameObject* image = part(kLevelImage);
    eng::GameObject* frame = part(kFrame);
    lockPanel = part(kLockPanel);
    levelImage = image ? image->GetComponent<eng::SpriteRenderer>() : nullptr;
    frameSpriteRenderer = frame ? frame->GetComponent<eng::SpriteRenderer>() : nullptr;
    return levelImage && lockPanel && frameSpriteRenderer;
}

// The frame's own scale counts, the cell's does not: a 2 x 3 sprite at scale 0.5 gives 1 x 1.5.
eng::Vec2 GalleryItemHolder::FrameSize() const {
    if (!frameSpriteRenderer || !frameSpriteRenderer->sprite) return {0, 0};
    eng::Vec2 size = frameSpriteRenderer->sprite->size();
    eng::Vec3 scale = frameSpriteRenderer->transform().localScale;
    return {size.x * scale.x, size.y * scale.y};
}

void GalleryItemHolder::Init(const Level& level, GalleryModel* model, int index) {
    levelModel = level;
    galleryModel = model;
    levelHolderIndex = index;
}

void GalleryItemHolder::UpdateHolder() {
    lockPanel->SetActive(levelModel.locked);
    levelImage->gameObject().SetActive(!levelModel.locked);
    // A locked cell keeps its hidden icon and iconLevel_, so unlocking that same level needs no
    // reload.
    if (!levelModel.locked && iconLevel_ != levelModel.levelIndex) InitializeLevelImage();
}

void GalleryItemHolder::InitializeLevelImage() {
    eng::TexturePtr icon = galleryModel->gameCore->GetIconTexture(levelModel.levelIndex);
    if (!icon || icon->width() <= 0 || icon->height() <= 0) {
        // The core has said why; the frame stays empty and the next update tries again.
        levelImage->sprite = nullptr;
        iconLevel_ = -1;
        return;
    }
    // The whole icon, pivot at its centre, as large as fits the frame's window.
    const eng::Vec2 pixels{static_cast<float>(icon->width()), static_cast<float>(icon->height())};
    const eng::Vec2 shown = FitPicture(pixels, levelImageSize);
    // Pixels per unit: an icon 512 pixels wide, shown 2 units wide, gets 256.
    levelImage->sprite = eng::Sprite::Create(icon, shown.x > 0 ? pixels.x / shown.x : 100);
    iconLevel_ = levelModel.levelIndex;
}
