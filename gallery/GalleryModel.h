#pragma once
// The gallery: the current world's finished pictures, one at a time with
// their live effects (state 8) or as a scrolling grid of icons (state 9).
// A picture shows once its level is unlocked and it has been bought into the
// gallery for SAVE_TO_GALLERY_COST coins; a locked level shows the locked
// cover, an unbought picture the cover with its preview and the buy button
// (which opens the coin store when the coins are short). Opened from the map
// or the classic screen (GameCore::OpenGallery, OpenGalleryFromClassic), it
// goes back to where it was opened from.
//
// The picture is a world quad seen by the menu camera, in front of a dark
// letterbox: it is fitted inside the space between the top and bottom bars
// at its own width-to-height ratio, never stretched. Stepping to another
// picture dips through the opaque cover panel (0.5 s in, 0.5 s out); clicks
// wait for the dip to end.
//
// The grid's cells are world sprites under a holder the touch handler
// scrolls in state 9 and routes taps from; they are made on first use and
// follow the current world's levels whenever the grid opens or the world
// changes.

#include <array>
#include <vector>

#include "core/BasicCanvasFader.h"
#include "core/ScreenControllers.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "engine/Wiring.h"

class GameCore;
class GalleryItemHolder;
class GalleryModel;
class Level;

// The grid view's panel on the gallery canvas: its title bar and close button.
class GalleryMultiViewPanel : public BasicCanvasFader {
public:
    GalleryModel* model = nullptr;
};

class GalleryModel : public eng::Component, public IGalleryController, public eng::Wired {
public:
    static constexpr int kPictures = 20;
    static constexpr int kColumns = 4;

    const char* WiringName() const override { return "GalleryModel"; }
    std::vector<eng::Wire> Wires() const override;

    // Wired by the scene (see Wires()).
    GameCore* gameCore = nullptr;
    eng::GameObject* background = nullptr;  // the picture's quad, with a mesh renderer
    eng::GameObject* goStage = nullptr;     // the letterbox behind it, and it
    eng::Text* textCurrentImage = nullptr;
    eng::Image* characterImage = nullptr;
    eng::Image* characterImage2 = nullptr;
    eng::GameObject* goLockedPanel = nullptr;
    eng::Text* textLocked = nullptr;  // which level opens the locked picture
    eng::GameObject* goNotSavedPanel = nullptr;
    eng::Image* goLevelImageSmall = nullptr;
    eng::Button* buttonSaveToGallery = nullptr;
    eng::Text* textSaveToGallery = nullptr;
    eng::Text* textCoinsNeeded = nullptr;  // the player's coins against the price
    eng::GameObject* buttonLeft = nullptr;
    eng::GameObject* buttonRight = nullptr;
    eng::GameObject* topPanel = nullptr;
    eng::GameObject* bottomPanel = nullptr;
    eng::GameObject* fadePanel = nullptr;
    GalleryMultiViewPanel* galleryPanel = nullptr;
    eng::GameObject* goGalleryLevelHolder = nullptr;
    eng::GameObject* galleryModeLevelHolderTemplate = nullptr;
    // The grid's title bar: the first row of cells starts under it.
    eng::GameObject* goGridTopBar = nullptr;

    std::array<GalleryItemHolder*, kPictures> galleryLevelHolders{};
    float galleryMapMaxY = 0;
    float galleryMapMinY = 0;

    void Init(bool fromMap) override;
    void RefreshGrid() override { UpdateGalleryLevelHolders(); }
    void InitializeGalleryLevelHolders();
    void UpdateGalleryLevelHolders();
    void ShowGalleryLevelSelection(bool bShow);
    // Shows picture imageIndex (0..19) of the current world: the picture,
    // faded in unless skipFade, or its cover.
    void ShowLevel(int imageIndex, bool skipFade);
    void FadeNewImage();
    void ClickLeft();
    void ClickRight();
    void ClickSaveToGallery();
    void ClickGallery();
    void ClickCloseGalleryView() override;
    void ClickGalleryItem(int levelHolderIndex);
    void ClickBackToMap() override;
    bool OpenedShop() const override { return openedShop; }
    void ShopClosed() override;

    // Sizes and places the picture's quad for a picture of that size:
    // fitted inside the space between the bars, centred there.
    void FitBackground(const eng::TextureBase& picture);

    int CurrentImage() const { return currentImage; }
    int CurrentLevelIndex() const { return currentLevelIndex; }
    bool ClicksActive() const { return clicksActive; }
    bool FromLevelMap() const { return fromLevelMap; }
    bool GridInitialized() const { return galleryLevelHoldersInitialized; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    void SetBGImage();
    // Takes the picture and its live rig down (a cover or the grid is up).
    void HidePicture();
    // The saved level at a global index, or null (with a log line) outside the record.
    Level* LevelAt(int levelIndex);
    void SetCoverAlpha(float alpha);
    float Now() const;

    bool galleryLevelHoldersInitialized = false;
    int currentImage = 0;
    int currentLevelIndex = 0;
    bool clicksActive = true;
    bool fadeIn = false, fadeOut = false;
    float panelAlpha = 0, startTime = 0, fadeSeconds = 0.5f, t = 0;
    bool fromLevelMap = true;
    // Init ran while the gallery was off screen: the picture is shown when it comes up.
    bool showWhenEnabled = false;
    bool openedShop = false;
};
