/*
 * Runs the gallery in two modes: a single view that pages through the current map's pictures, and
 * a grid of cells to pick one from. Init, or OnEnable when the gallery was off screen, leads to
 * ShowLevel, which picks between a locked cover, an offer to buy and the picture itself. A fade
 * started there is carried on by Update, and clicksActive holds back paging, buying and opening
 * the grid until it ends. Picture numbers count within a map, while level indices run through the
 * saved record, which a purchase changes and writes out.
 */
#include "gallery/GalleryModel.h"

#include <string>

#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/TouchHandler.h"
#include "engine/Engine.h"
#include "engine/Render.h"
#include "gallery/GalleryItemHolder.h"
#include "gallery/PictureFit.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

GamePersistence& Save() { return *GamePersistence::current; }

// Gap (world units) between the grid's title bar and its first row of cells.
constexpr float kGridTopGap = 0.3f;

}  // namespace

// The strings are what a wiring error prints, so they have to follow the member names. The methods
// below use these references without null checks, so a newly needed one belongs in this list too.
std::vector<eng::Wire> GalleryModel::Wires() const {
    return {{"gameCore", gameCore},
            {"background", background},
            {"goStage", goStage},
            {"textCurrentImage", textCurrentImage},
            {"characterImage", characterImage},
            {"characterImage2", characterImage2},
            {"goLockedPanel", goLockedPanel},
            {"textLocked", textLocked},
            {"goNotSavedPanel", goNotSavedPanel},
            {"goLevelImageSmall", goLevelImageSmall},
            {"buttonSaveToGallery", buttonSaveToGallery},
            {"textSaveToGallery", textSaveToGallery},
            {"textCoinsNeeded", textCoinsNeeded},
            {"buttonLeft", buttonLeft},
            {"buttonRight", buttonRight},
            {"topPanel", topPanel},
            {"bottomPanel", bottomPanel},
            {"fadePanel", fadePanel},
            {"galleryPanel", galleryPanel},
            {"goGalleryLevelHolder", goGalleryLevelHolder},
            {"galleryModeLevelHolderTemplate", galleryModeLevelHolderTemplate},
            {"goGridTopBar", goGridTopBar}};
}

float GalleryModel::Now() const { return engine().time().time; }

// Gives a pointer into the saved record itself, so a write through it changes what the next save
// stores. It holds only as long as the levels vector is not resized. An index outside the record
// is logged and gives null, which callers have to handle.
Level* GalleryModel::LevelAt(int levelIndex) {
    std::vector<Level>& levels = Save().levels;
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) {
        gameCore->LogError("warning", "Gallery: the saved record has no level " + std::to_string(levelIndex));
        return nullptr;
    }
    return &levels[static_cast<size_t>(levelIndex)];
}

// --- opening -------------------------------------------------------------------

void GalleryModel::Init(bool fromMap) {
    fromLevelMap = fromMap;
    openedShop = false;
    textSaveToGallery->text = FormatAmount(GameSettings::SAVE_TO_GALLERY_COST);
    if (gameObject().activeInHierarchy()) {
        showWhenEnabled = false;
        ShowLevel(0, true);
        return;
    }
    // Off screen (the core initialises the gallery on every return to the
    // map): the first picture is built when the gallery comes up, so no live
    // rig runs for a screen nobody sees.
    currentImage = 0;
    currentLevelIndex = gameCore->currentMap * kPictures;
    showWhenEnabled = true;
}

// Acts only when Init found the gallery inactive and left the flag set; any other enabling leaves
// the view as it stands.
void GalleryModel::OnEnable() {
    if (!showWhenEnabled) return;
    showWhenEnabled = false;
    ShowLevel(currentImage, true);
}

// --- the single view -----------------------------------------------------------

void GalleryModel::ShowLevel(int imageIndex, bool skipFade) {
    if (imageIndex < 0 || imageIndex >= kPictures) {
        gameCore->LogError("warning", "Gallery: there is no picture " + std::to_string(imageIndex));
        return;
    }
    // Clicks go off and both fades are dropped before a branch below decides, so clicksActive is
    // never true while a fade runs, and a new call can cut into a running fade.
    clicksActive = false;
    fadeIn = fadeOut = false;
    currentImage = imageIndex;
    // On map 2, with 20 pictures a map, picture 3 is level index 43; the label below counts from
    // one and reads "4 of 20".
    currentLevelIndex = imageIndex + gameCore->currentMap * kPictures;
    textCurrentImage->text = std::to_string(currentImage + 1) + " of " + std::to_string(kPictures);
    buttonLeft->SetActive(currentImage != 0);
    buttonRight->SetActive(currentImage < kPictures - 1);

    const Level* level = LevelAt(currentLevelIndex);
    // A level the record lacks is shown as locked, since it can be neither displayed nor bought.
    if (!level || level->locked) {
        goLockedPanel->SetActive(true);
        goNotSavedPanel->SetActive(false);
        textLocked->text = "Unlock level " + std::to_string(currentLevelIndex + 1) +
                           " to add its picture to your gallery.";
        gameCore->SetAnimatingCharacter(characterImage);
    } else if (level->savedToGallery) {
        goLockedPanel->SetActive(false);
        goNotSavedPanel->SetActive(false);
        if (skipFade) {
            SetBGImage();
            fadePanel->SetActive(false);
            clicksActive = true;
        } else {
            FadeNewImage();
        }
        // Returns early because the code after the branches would take the picture down and put up
        // the opaque cover.
        return;
    } else {
        eng::TexturePtr picture = gameCore->GetSceneTexture(currentLevelIndex);
        goLevelImageSmall->sprite = picture ? eng::Sprite::Create(picture) : nullptr;
        goNotSavedPanel->SetActive(true);
        goLockedPanel->SetActive(false);
        gameCore->SetAnimatingCharacter(characterImage2);
        // The button always answers: with too few coins it opens the coin store.
        const int coins = Save().totalCoins, price = GameSettings::SAVE_TO_GALLERY_COST;
        // At a price of 500, a player with 120 coins is told 380 more are needed; exactly 500
        // counts as enough, matching the check in ClickSaveToGallery.
        textCoinsNeeded->text = coins >= price ? "You have " + FormatAmount(coins) + " coins"
                                         : "You need " + FormatAmount(price - coins) + " more coins";
        buttonSaveToGallery->interactable = true;
    }
    // A cover: opaque at once, over a picture that is no longer needed.
    HidePicture();
    fadePanel->SetActive(true);
    SetCoverAlpha(1);
    clicksActive = true;
}

void GalleryModel::SetBGImage() {
    // The old picture's cameras go before the new material is fetched; removing them afterwards
    // could take the new picture's camera too.
    gameCore->RemoveLiveCameras();
    eng::MaterialPtr material = gameCore->GetSceneMaterialForLevel(currentLevelIndex);
    goStage->SetActive(true);
    if (!material || !material->mainTexture()) {
        // The core has logged why; the letterbox alone shows.
        background->SetActive(false);
        return;
    }
    background->GetComponent<eng::MeshRenderer>()->SetMaterial(material);
    // A live material films the picture into a texture of the picture's own size.
    FitBackground(*material->mainTexture());
    background->SetActive(true);
}

void GalleryModel::HidePicture() {
    gameCore->RemoveLiveCameras();
    goStage->SetActive(false);
}

// Centres the picture in the band between the two bars, as large as FitPicture allows. The band is
// measured in screen pixels and turned into world units through the menu camera, so it follows the
// screen's size and shape.
void GalleryModel::FitBackground(const eng::TextureBase& picture) {
    const eng::Camera* camera = gameCore->cameraMenu;
    const eng::Vec2 screen = engine().renderer().ScreenSize();
    // The space between the bars, in screen pixels (origin bottom left).
    float bottom = bottomPanel->GetComponent<eng::RectTransform>()->ScreenRect().y +
                   bottomPanel->GetComponent<eng::RectTransform>()->ScreenRect().height;
    float top = topPanel->GetComponent<eng::RectTransform>()->ScreenRect().y;
    // With a bottom bar ending at 200 and a top bar starting at 1700 the band is 200 to 1700. Bars
    // that meet or overlap leave no band, so the full screen height is used.
    if (top <= bottom) {
        bottom = 0;
        top = screen.y;
    }
    const eng::Vec3 low = camera->ScreenToWorldPoint({0, bottom, 0});
    const eng::Vec3 high = camera->ScreenToWorldPoint({screen.x, top, 0});
    const eng::Vec2 size = FitPicture({static_cast<float>(picture.width()), static_cast<float>(picture.height())},
                                      {high.x - low.x, high.y - low.y});
    const eng::Vec3 stage = goStage->transform().position();
    eng::Transform& t = background->transform();
    // Taking off the stage's position turns the world centre into a local one, which relies on the
    // background sitting under an unscaled, unrotated stage: a band from -4 to 5 has its centre at
    // 0.5, and a stage at y 10 makes that -9.5. The scale is the size itself, which suits a mesh
    // one unit wide and high.
    t.localPosition = {(low.x + high.x) * 0.5f - stage.x, (low.y + high.y) * 0.5f - stage.y, 0};
    t.localScale = {size.x, size.y, 1};
}

// Keeps panelAlpha in step with the group, because Update tests it to tell when a fade has ended.
void GalleryModel::SetCoverAlpha(float alpha) {
    panelAlpha = alpha;
    auto* group = fadePanel->GetComponent<eng::CanvasGroup>();
    if (!group) group = fadePanel->AddComponent<eng::CanvasGroup>();
    group->alpha = alpha;
}

// The panel's active flag tells what is on screen: it is on while a cover shows and off once a
// picture does. From a cover a single fade is enough; from a picture there are two, with the swap
// between them, so paging between two bought pictures takes twice fadeSeconds.
void GalleryModel::FadeNewImage() {
    if (fadePanel->activeSelf()) {
        // A cover (or nothing) shows: the picture goes up behind it, and it fades away.
        SetBGImage();
        fadeOut = true;
        SetCoverAlpha(1);
    } else {
        // A picture shows: the cover comes over it first.
        fadeIn = true;
        SetCoverAlpha(0);
    }
    fadePanel->SetActive(true);
    startTime = Now();
}

void GalleryModel::Update() {
    if (fadeIn) {
        // With fadeSeconds at 0.5 and a start at 10, time 10.25 gives t = 0.5 and a half-opaque
        // cover.
        t = (Now() - startTime) / fadeSeconds;
        SetCoverAlpha(eng::mathf::Lerp(0.0f, 1.0f, t));
        if (panelAlpha >= 1) {
            // The swap waits for a fully opaque cover, so the change of picture is not seen. The
            // clock then restarts for the way out.
            SetBGImage();
            fadeIn = false;
            fadeOut = true;
            startTime = Now();
        }
    } else if (fadeOut) {
        t = (Now() - startTime) / fadeSeconds;
        SetCoverAlpha(eng::mathf::Lerp(1.0f, 0.0f, t));
        if (panelAlpha <= 0) {
            fadeOut = false;
            fadePanel->SetActive(false);
            clicksActive = true;
        }
    }
}

void GalleryModel::ClickLeft() {
    if (!clicksActive || currentImage <= 0) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    ShowLevel(currentImage - 1, false);
}

void GalleryModel::ClickRight() {
    if (!clicksActive || currentImage >= kPictures - 1) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    ShowLevel(currentImage + 1, false);
}

void GalleryModel::ClickSaveToGallery() {
    if (!clicksActive) return;
    Level* level = LevelAt(currentLevelIndex);
    if (!level || level->locked || level->savedToGallery) {
        gameCore->LogError("warning", "Gallery: picture " + std::to_string(currentLevelIndex) + " cannot be bought now");
        return;
    }
    GamePersistence& save = Save();
    if (save.totalCoins < GameSettings::SAVE_TO_GALLERY_COST) {
        gameCore->PlaySound(GameCore::SOUND_TAP1);
        // Nothing is spent here; ShopClosed draws the offer again with the new coin count, and the
        // player has to press the button once more.
        openedShop = true;
        gameCore->NeedCoins();
        return;
    }
    save.totalCoins -= GameSettings::SAVE_TO_GALLERY_COST;
    // The level pointer reaches into the saved record, so the coins and the flag go out in the
    // same save. The flag also has to be set before ShowLevel below, which would otherwise show
    // the offer again instead of fading to the picture.
    level->savedToGallery = true;
    SaveLoad::Save(engine().prefs());
    gameCore->PlaySound(GameCore::SOUND_SPEND);
    ShowLevel(currentImage, false);
    gameCore->LogCustomEvent("GalleryImageSaved");
}

void GalleryModel::ShopClosed() {
    openedShop = false;
    gameCore->gameState = GameSettings::GAME_STATE_GALLERY;
    // The coins may have changed: the cover says so.
    ShowLevel(currentImage, true);
}

// --- the grid ------------------------------------------------------------------

void GalleryModel::InitializeGalleryLevelHolders() {
    // A second run would add another set of cells and register the tap route again.
    if (galleryLevelHoldersInitialized) return;
    auto* cellTemplate = galleryModeLevelHolderTemplate->GetComponent<GalleryItemHolder>();
    // FrameSize reads the frame found here; without it the cell size would be zero and the cells
    // would overlap.
    cellTemplate->FindParts();
    const eng::Vec2 cell = cellTemplate->FrameSize();
    const float w = cell.x, h = cell.y, gap = GameSettings::LEVEL_HOLDER_SPACER;
    const eng::Vec2 view = gameCore->worldUnitsInCamera;
    // The grid is scaled by the view's width over its height: a view of 9 x 16 units gives 0.5625.
    const float s = view.y > 0 ? view.x / view.y : 1;
    goGalleryLevelHolder->transform().localScale = {s, s, s};

    for (int k = 0; k < kPictures; ++k) {
        eng::GameObject* copy = scene().Instantiate(*galleryModeLevelHolderTemplate, goGalleryLevelHolder);
        copy->name = std::string(GalleryItemHolder::kNamePrefix) + std::to_string(k);
        const float c = static_cast<float>(k % kColumns), r = static_cast<float>(k / kColumns);
        // The 1.5 steps centre four columns on the holder: with w = 2 and gap = 0.5 they stand at
        // -3.75, -1.25, 1.25 and 3.75. The first row's centre lies 1.5 cell heights below the
        // holder's origin, so with a centred frame its top edge is one height below.
        copy->transform().localPosition = {c * (w + gap) - 1.5f * (w + gap), -1.5f * h - r * (h + gap), 0};
        auto* holder = copy->GetComponent<GalleryItemHolder>();
        // Each copy has to point at its own parts before UpdateHolder switches its lock and icon.
        holder->FindParts();
        copy->SetActive(true);
        galleryLevelHolders[static_cast<size_t>(k)] = holder;
    }

    // At its lower limit the grid's first row starts just under the title
    // bar; it scrolls up by five rows of cells.
    const eng::Camera* camera = gameCore->cameraMenu;
    const float barBottom = goGridTopBar->GetComponent<eng::RectTransform>()->ScreenRect().y;
    const float barWorldY = camera->ScreenToWorldPoint({0, barBottom, 0}).y;
    // Adding s * h makes up for the row's top edge lying one scaled cell height below the holder.
    // With the bar at 4, s = 0.5 and h = 2 the lower limit is 4.7, which puts that edge at 3.7,
    // and the upper limit is 9.7.
    galleryMapMinY = barWorldY - kGridTopGap + s * h;
    galleryMapMaxY = galleryMapMinY + s * 5 * h;
    eng::Vec3 at = goGalleryLevelHolder->transform().localPosition;
    goGalleryLevelHolder->transform().localPosition = {0, galleryMapMinY, at.z};

    TouchHandler::ScrollArea area;
    area.holder = goGalleryLevelHolder;
    // The touch handler keeps these callbacks, so they hold a handle instead of a bare pointer and
    // answer 0 once the gallery is gone.
    area.minY = [self = eng::Handle<GalleryModel>(this)] { return self.get() ? self.get()->galleryMapMinY : 0.0f; };
    area.maxY = [self = eng::Handle<GalleryModel>(this)] { return self.get() ? self.get()->galleryMapMaxY : 0.0f; };
    gameCore->touchHandler->SetScrollArea(TouchHandler::ScrollScreen::Gallery, std::move(area));
    // Taps reach the cells only in the grid's game state and only through objects whose name
    // starts with the prefix, which is why each copy is renamed above.
    gameCore->touchHandler->AddTapRoute(GameSettings::GAME_STATE_GALLERY_SELECT, GalleryItemHolder::kNamePrefix,
                                        [self = eng::Handle<GalleryModel>(this)](eng::GameObject& go) {
                                            GalleryModel* gallery = self.get();
                                            auto* holder = go.GetComponent<GalleryItemHolder>();
                                            if (gallery && holder) gallery->ClickGalleryItem(holder->levelHolderIndex);
                                        });
    galleryLevelHoldersInitialized = true;
}

void GalleryModel::UpdateGalleryLevelHolders() {
    InitializeGalleryLevelHolders();
    for (int k = 0; k < kPictures; ++k) {
        const int index = k + gameCore->currentMap * kPictures;
        const Level* saved = LevelAt(index);
        // The cell gets its own copy of the level. If the record has none, a fresh Level marked
        // locked fills the place, so the grid still shows a full set of cells.
        Level shown = saved ? *saved : Level(index);
        if (!saved) shown.locked = true;
        GalleryItemHolder* holder = galleryLevelHolders[static_cast<size_t>(k)];
        // The cell is given its place k, not the level index, because a tap hands it back as a
        // picture number within the map.
        holder->Init(shown, this, k);
        holder->UpdateHolder();
    }
}

void GalleryModel::ShowGalleryLevelSelection(bool bShow) { goGalleryLevelHolder->SetActive(bShow); }

void GalleryModel::ClickGallery() {
    if (!clicksActive) return;
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    topPanel->SetActive(false);
    bottomPanel->SetActive(false);
    fadePanel->SetActive(false);
    goLockedPanel->SetActive(false);
    goNotSavedPanel->SetActive(false);
    HidePicture();
    // The cells are brought up to date before the grid is shown, so levels unlocked since the last
    // visit appear without their lock.
    UpdateGalleryLevelHolders();
    galleryPanel->FadePanel(true);
    gameCore->ShowGalleryBackground(true);
    ShowGalleryLevelSelection(true);
    gameCore->background->SetActive(false);
    // Paging, buying and opening the grid stay off while the grid is up; the ShowLevel call on
    // closing settles when they come back.
    clicksActive = false;
    gameCore->gameState = GameSettings::GAME_STATE_GALLERY_SELECT;
}

// Does not test clicksActive, which is false for as long as the grid is open.
void GalleryModel::ClickCloseGalleryView() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    galleryPanel->FadePanel(false);
    topPanel->SetActive(true);
    bottomPanel->SetActive(true);
    // Has to be on before ShowLevel: FadeNewImage then takes the picture up behind the cover at
    // once. With the panel off it would first fade a cover in over an empty stage.
    fadePanel->SetActive(true);
    gameCore->ShowGalleryBackground(false);
    ShowGalleryLevelSelection(false);
    gameCore->background->SetActive(true);
    // ShowLevel lets clicks back in once the picture has faded in.
    ShowLevel(currentImage, false);
    gameCore->gameState = GameSettings::GAME_STATE_GALLERY;
}

void GalleryModel::ClickGalleryItem(int levelHolderIndex) {
    if (levelHolderIndex < 0 || levelHolderIndex >= kPictures) return;
    // Set first, because closing the grid shows whatever currentImage names; closing without a
    // choice returns to the picture shown before.
    currentImage = levelHolderIndex;
    ClickCloseGalleryView();
}

// --- leaving -------------------------------------------------------------------

void GalleryModel::ClickBackToMap() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    // Leaving is allowed in the middle of a fade, so both fades are stopped here; otherwise Update
    // could still put a picture up on the hidden stage. Clearing showWhenEnabled below likewise
    // keeps a later enabling from building one until Init asks for it.
    fadeIn = fadeOut = false;
    showWhenEnabled = openedShop = false;
    HidePicture();
    gameCore->CloseGallery(fromLevelMap);
}
