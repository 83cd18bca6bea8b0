#pragma once
// Classic mode: replay any unlocked scene of the current world with a free
// choice of mode and size, without the map's stars, gates, chests or daily
// features. The world comes from the world chooser (opened over this screen
// when it is entered from the title, and again from its switch-world
// button); then three steps: the mode (swap, flip, rotate), the size (swap
// only) and a scene from a scrolling grid of the world's 20 scenes. A scene
// opens the detail panel (ClassicModeLevelDetail), which plays it, unlocks it
// at the classic price or buys its picture into the gallery.
//
// The controller owns the screen's coin counter (its icon is a world sprite
// so that it can shake, its digits on the canvas), the step panels, the grid
// of ClassicModeLevelHolders (world sprites on goClassicModeLevelHolder,
// which the touch handler scrolls in step 3), the pause, message and review
// panels (classic/ClassicPanels.h) and the debug overlay. What lies in the
// world besides the grid (the header's and footer's backing, under which the
// grid scrolls, and the coin icon) hangs from goWorldDecor, which is shown
// exactly while the classic canvas is, fading with it.
//
// The game core enters the screen (Initialize), brings it back after a
// level (RefreshLevels, then the follow-up it picks: a review request or a
// message), starts the levels it asks for and opens the coin store and the
// gallery over it.
//
// Besides the worlds, the grid can show the player's own pictures (the
// "your pictures" button beside the world switch; content/OwnPictures reads
// them from the data folder's "pictures"): one cell per picture with its
// thumbnail and file name, in as many rows as they need, each played in the
// steps' mode and size like a scene (no lock, no stars, no gallery; a finish
// pays its score in coins). Choosing a world leaves them. A file dropped on
// the window while the screen is up is added to them and shown. The size
// step also chooses the shape: each scene's own layout, or the jigsaw.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "core/DebugReadout.h"
#include "core/ScreenControllers.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Render.h"
#include "engine/Texture.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

namespace eng {
class ParticleSystem;
}

class GameCore;
class ClassicModeLevelDetail;
class ClassicModeLevelHolder;
class ClassicPausePanel;
class ClassicModeGeneralMessagePanel;
class ClassicModeReviewRequestPanel;
class GamePersistence;
class OwnPictures;

class ClassicModeModel : public eng::Component, public IClassicController, public eng::Wired {
public:
    ClassicModeModel();
    ~ClassicModeModel() override;
    const char* WiringName() const override { return "ClassicModeModel"; }
    std::vector<eng::Wire> Wires() const override;

    // The grid: 20 holders in rows of four.
    static constexpr int kColumns = 4;
    static constexpr int kHolders = 20;
    // The counter's digits: the value padded with zeros to eight.
    static constexpr int kCoinDigits = 8;

    // The classic price of a level (global number) and its half after a video.
    static int UnlockPrice(int levelIndex) {
        return GameSettings::BASE_LEVEL_COST + GameSettings::LEVEL_MULTIPLIER_COST_CLASSIC * levelIndex;
    }
    static int HalfPrice(int levelIndex) { return UnlockPrice(levelIndex) / 2; }
    // "SWAP", "FLIP", "ROTATE"; "EASY", "MEDIUM", "HARD" (Insane has no label of its own).
    static const char* ModeLabel(ModeType mode);
    static const char* SizeLabel(GameSize size);

    // Wired by the scene.
    GameCore* gameCore = nullptr;
    eng::Text* textCoins = nullptr;
    eng::GameObject* goCoin = nullptr;
    eng::ParticleSystem* particlesCoins = nullptr;
    ClassicPausePanel* goPausePanel = nullptr;
    ClassicModeLevelDetail* goDetailPanel = nullptr;
    ClassicModeReviewRequestPanel* goReviewRequestPanel = nullptr;
    ClassicModeGeneralMessagePanel* goMessagePanel = nullptr;
    eng::GameObject* panelModeSelection = nullptr;
    eng::GameObject* panelSizeSelection = nullptr;
    eng::GameObject* panelSceneSelection = nullptr;
    eng::GameObject* backButton = nullptr;
    eng::GameObject* goDebugPanel = nullptr;
    eng::Text* textFPS = nullptr;
    eng::Text* textGameState = nullptr;
    eng::Text* textMode = nullptr;
    eng::Text* textSize = nullptr;
    eng::Image* worldImage = nullptr;
    eng::GameObject* goClassicModeLevelHolder = nullptr;
    eng::GameObject* classicLevelHolderTemplate = nullptr;  // inactive; carries a ClassicModeLevelHolder
    // The label copied for each holder's number, under the canvas rect the copies share.
    eng::Text* levelNumberTemplate = nullptr;
    // The world sprites shown with the screen (see above).
    eng::GameObject* goWorldDecor = nullptr;
    // The own pictures' title in the world title's place, and the note in
    // the grid's place when there are none (it says where to put them).
    eng::Text* textOwnPicturesTitle = nullptr;
    eng::Text* textNoPictures = nullptr;
    eng::Text* textPicturesFolder = nullptr;  // where the player puts them
    eng::GameObject* goNoPictures = nullptr;  // the two, shown while there is no picture
    // The caption of the pictures' button: "YOUR PICTURES", or "SCENES"
    // while they show (it then brings the world's scenes back).
    eng::Text* textOwnPicturesButton = nullptr;
    // The size step's two shapes; the chosen one is lit.
    eng::Button* buttonShapeScene = nullptr;
    eng::Button* buttonShapeJigsaw = nullptr;
    // Where the grid shows, in world y: between the header's bottom and the footer's top.
    float gridWindowTop = 0, gridWindowBottom = 0;
    // Grey for the icon of a scene not finished in any mode.
    eng::MaterialPtr defaultSpriteMaterial = std::make_shared<eng::Material>(eng::kSpriteShader);
    eng::MaterialPtr grayMaterial = std::make_shared<eng::Material>(eng::kGreyScaleSpriteShader);

    // Run-time state.
    std::vector<ClassicModeLevelHolder*> classicLevelHolders;
    bool classicLevelHoldersInitialized = false;
    float classicMapMinY = 0, classicMapMaxY = 0;
    int currentStep = 0;  // 0 choose mode, 1 choose size, 2 choose scene
    ModeType currentMode = ModeType::Swap;
    GameSize currentSize = GameSize::Small;
    bool currentJigsaw = false;  // the jigsaw instead of each scene's own layout
    bool ownPictures = false;    // the grid shows the player's own pictures
    std::vector<std::string> ownPictureNames;
    int targetCoins = 0, currentCoins = 0, coinJumpAmount = 1;
    float timeSinceCurrencyUpdate = 0;
    eng::Vec3 originalCoinPosition;

    // IClassicController.
    void Initialize() override;
    void RefreshLevels() override;
    void ShowClassicLevelSelection(bool bShow) override;
    int CurrentStep() const override { return currentStep; }
    void UpdateCoinDisplay(bool playSound, bool coinsIncreased) override;
    void InitLevelDetail(int levelIndex) override;
    void ShowMessage(const std::string& message) override;
    void ShowReviewRequest() override;
    void ClickBackToMenu() override;
    void CloseLevelDetail() override;
    void ClickCloseReviewRequestPanel() override;
    void ShopClosed() override;

    // The game state of the current step (19, 20 or 21).
    int StepState() const { return GameSettings::GAME_STATE_CLASSIC_MODE_STEP_1 + currentStep; }

    // The grid.
    void InitializeClassicLevelHolders();
    void UpdateClassicLevelHolders();
    void ClickLevel(ClassicModeLevelHolder* holder);

    // The steps' buttons: a mode (0 swap, 1 flip, 2 rotate), a size (0 to
    // 3), and the back button to the first step.
    void ClickChooseMode(int modeIndex);
    void ClickChooseSize(int sizeIndex);
    void ClickReset();
    // The size step's shape: 0 each scene's own layout, 1 the jigsaw.
    void ClickChooseShape(int shapeIndex);
    // The layout a level is cut into: the jigsaw when chosen, else none
    // (the scene's own) for a scene, and for an own picture the one its
    // place in the list gives, as a scene's number would.
    std::optional<LayoutType> ChosenLayout(int ownPictureIndex = -1) const;

    // The player's own pictures: the button that shows them in the grid
    // (or, while they show, the world's scenes again), a cell's picture tapped (its detail, or the reason it cannot be
    // played), and the detail's play button for it.
    void ClickOwnPictures();
    void ClickOwnPicture(ClassicModeLevelHolder* holder);
    void ClickPlayOwnPicture(int index, eng::TexturePtr picture);
    OwnPictures& ownPictureFolder();
    // Files dropped on the window: each added to the pictures (or refused
    // with a message), and the pictures shown.
    void AcceptDroppedFiles(const std::vector<std::string>& paths);

    // The detail panel's: start the level shown.
    void ClickPlayLevel(int levelIndex);
    // Too few coins to unlock: the coin store instead of the detail.
    void NeedDiamonds();

    // The screen's other buttons and its panels.
    void ClickPause();
    void ClosePauseMenu();
    void ClickSwitchWorld();
    void ClickGallery();
    void ClickOpenShop();
    void ClickReview();
    void ClickLike();
    void CloseMessagePanel();
    void SetBGVolume(float v);
    void SetFXVolume(float v);
    void DebugThing(int thing);

    void ResetCoin();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void ShowStep();
    void RefreshLabels();
    void UpdateCoinsTimer();
    void UpdateDebugOverlay();
    DebugReadout debugReadout_;
    // The panels that may be up over the screen go away (leaving for the gallery or the title).
    void FadeOutPanels();
    GamePersistence& Save() const;

    // The decor's sprites and their own alpha, for the fade with the canvas.
    std::vector<std::pair<eng::SpriteRenderer*, float>> decorSprites_;

    // The grid shows `count` cells (more are made as they are needed) and
    // scrolls over their rows.
    void ShowCells(int count);
    eng::GameObject* MakeCell(int i);
    void RefreshTitle();
    void RefreshShapeButtons();
    // One pending thumbnail read per frame, so a folder of large photos
    // does not stall the screen.
    void LoadOneThumbnail();
    eng::Vec2 cell_{1, 1};
    float gridScale_ = 1;
    std::unique_ptr<OwnPictures> ownPictureFolder_;
};
