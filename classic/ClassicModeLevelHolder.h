#pragma once
// One cell of classic mode's scene grid: the scene's icon in its frame (in
// colour once the scene is finished in any mode, grey before), its lock
// while it is locked, a star for each mode finished, and its number. The
// cell's object is named "LevelHolderSpriteClassic" and its place (0 to 19),
// which is how the touch handler routes a tap on it in the grid's step.
//
// Cells are copies of the classic screen's template; a copy finds its parts
// again by name (FindParts). The number is a label on the classic canvas
// (the world has no text of its own), put over the cell every frame and
// shown only while that point lies inside the grid's window, so a cell
// scrolled under the header does not leave its number on top of it.

#include <array>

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
    int levelHolderIndex = 0;  // 0..19
    ClassicModeModel* model = nullptr;

    // Finds the parts under this object; false (and a log line) when one is missing.
    bool FindParts();
    void Init(const Level& lm, ClassicModeModel* m, int index);
    void UpdateHolder();
    void InitializeLevelImage();

protected:
    void OnDisable() override;
    void LateUpdate() override;
};
