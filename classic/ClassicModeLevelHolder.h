#pragma once
// One cell of classic mode's scene grid: the scene's icon in its frame (in
// colour once the scene is finished in any mode, grey before), its lock
// while it is locked, a star for each mode finished, and its number; or one
// of the player's own pictures: its thumbnail (read when the model gets to
// it, one a frame) and its file name, never locked, with no stars. The
// cell's object is named "LevelHolderSpriteClassic" and its place (0 to 19),
// which is how the touch handler routes a tap on it in the grid's step.
//
// Cells are copies of the classic screen's template; a copy finds its parts
// again by name (FindParts). The number is a label on the classic canvas
// (the world has no text of its own), put over the cell every frame and
// shown only while that point lies inside the grid's window, so a cell
// scrolled under the header does not leave its number on top of it.

#include <array>
#include <string>

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "save/GamePersistence.h"

namespace eng {
class Text;
}

class ClassicModeModel;

class ClassicModeLevelHolder : public eng::Cloneable<ClassicModeLevelHolder> {
public:
    static constexpr const char* kNamePrefix = "LevelHolderSpriteClassic";
    // Names of the parts under a cell.
    static constexpr const char* kLevelImage = "levelImage";
    static constexpr const char* kLockImage = "lockImage";
    static constexpr const char* kFrame = "frameSpriteRenderer";
    static constexpr const char* kStarNames[3] = {"star0", "star1", "star2"};

    // Set on the template by the scene: the size (cell units) the icon fits
    // into, and where the number stands from the cell's centre.
    eng::Vec2 levelImageSize{1, 1};
    eng::Vec2 numberOffset;

    // Parts (FindParts) and the number label (the screen's copy).
    eng::SpriteRenderer* levelImage = nullptr;
    eng::GameObject* lockImage = nullptr;
    eng::SpriteRenderer* frameSpriteRenderer = nullptr;
    std::array<eng::GameObject*, 3> stars{};
    eng::Text* textLevelNumber = nullptr;

    Level levelModel;
    int levelHolderIndex = 0;  // the cell's place: 0..19 for a world's scenes
    ClassicModeModel* model = nullptr;
    // The own picture the cell shows (empty for a scene), and whether its
    // thumbnail is still to be read.
    std::string pictureName;
    bool thumbnailPending = false;

    // Finds the parts under this object; false (and a log line) when one is missing.
    bool FindParts();
    void Init(const Level& lm, ClassicModeModel* m, int index);
    void InitPicture(const std::string& name, ClassicModeModel* m, int index);
    void UpdateHolder();
    void InitializeLevelImage();
    // Reads the own picture's thumbnail into the frame (an empty frame when
    // the file cannot be played: a tap on it says why).
    void LoadThumbnail();

protected:
    void OnDisable() override;
    void ShowEmptyStars(bool on);
    void LateUpdate() override;
};
