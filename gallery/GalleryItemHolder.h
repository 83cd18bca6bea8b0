#pragma once
// One cell of the gallery's grid: the level's icon in a frame, or the lock
// over the empty frame while the level is locked. Whether the picture was
// bought into the gallery makes no difference here. The cell's object name
// begins with "LevelHolderSpriteGallery" (then its place, 0 to 19), which is
// how the touch handler routes a tap on it to the gallery.
//
// Cells are copies of a template; a copy finds its parts again by name
// (FindParts). The icon is loaded again only when the cell shows another
// level than before.

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "save/GamePersistence.h"

class GalleryModel;

class GalleryItemHolder : public eng::Cloneable<GalleryItemHolder> {
public:
    static constexpr const char* kNamePrefix = "LevelHolderSpriteGallery";
    // Names of the parts under a cell.
    static constexpr const char* kLevelImage = "levelImage";
    static constexpr const char* kLockPanel = "lockPanel";
    static constexpr const char* kFrame = "frame";

    // Set on the template by the scene: the size (cell units) the icon fits into.
    eng::Vec2 levelImageSize{1, 1};

    eng::SpriteRenderer* levelImage = nullptr;
    eng::GameObject* lockPanel = nullptr;
    eng::SpriteRenderer* frameSpriteRenderer = nullptr;
    Level levelModel;
    GalleryModel* galleryModel = nullptr;
    int levelHolderIndex = 0;

    // Finds the parts under this object; false (and a log line) when one is missing.
    bool FindParts();
    // The frame's size in the cell's parent's units (what lays out the grid).
    eng::Vec2 FrameSize() const;
    void Init(const Level& level, GalleryModel* model, int index);
    // Shows the lock for a locked level, the icon otherwise.
    void UpdateHolder();

private:
    void InitializeLevelImage();
    int iconLevel_ = -1;  // the level whose icon levelImage shows
};
