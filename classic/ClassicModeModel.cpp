/*
 * Runs the classic replay screen: the steps lead to a grid of scenes or of the player's own
 * pictures, and a tapped cell leads through the detail panel to GameCore::PlayLevel. currentStep
 * is the state they share: ShowStep turns it into visible panels and into gameCore->gameState, and
 * closing the pause menu, the review request or the shop restores that state through StepState.
 * UpdateClassicLevelHolders builds the grid on first use, sizes it with ShowCells and fills the
 * cells from the saved record or from the pictures folder. The coin counter runs beside this:
 * UpdateCoinDisplay sets a target and Update counts the digits towards it. Update also takes in
 * dropped files and reads waiting thumbnails.
 */
#include "classic/ClassicModeModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "classic/ClassicModeLevelDetail.h"
#include "classic/ClassicModeLevelHolder.h"
#include "classic/ClassicPanels.h"
#include "content/BaseGameConfig.h"
#include "content/OwnPictures.h"
#include "core/Amounts.h"
#include "core/GameCore.h"
#include "core/TouchHandler.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Particles.h"
#include "engine/Shake.h"
#include "map/MapPanels.h"
#include "platform/Device.h"
#include "save/GamePersistence.h"
#include "save/SaveLoad.h"

namespace {

constexpr int kLevelsPerWorld = SaveLoad::kLevelsPerWorld;
// The coin icon's shake: 2 s at most, strong for 1 s, up to 16 degrees, in world space.
constexpr eng::ShakeDesc kCoinShake{.totalDuration = 2, .decreasePoint = 1, .angle = 16, .local = false};
// Longer than the 2 s the shake can last, so ResetCoin does not pull the icon back while it is
// still shaking.
constexpr float kCoinResetDelay = 4;
// Least time between two steps of the counter. Update takes at most one step a frame, so below 100
// frames a second the frame rate sets the pace instead.
constexpr float kCoinTick = 0.01f;
// Room above the first row and below the last one inside the grid's window
// (world units), so the numbers over the cells' top edges show too.
constexpr float kGridMargin = 0.45f;

void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// A panel that is not up is left alone, so leaving the screen starts no fade on panels that were
// closed already.
template <class Panel> void FadeOutIfActive(Panel* panel) {
    if (panel && panel->gameObject().activeSelf()) panel->FadePanel(false);
}

}  // namespace

ClassicModeModel::ClassicModeModel() = default;
ClassicModeModel::~ClassicModeModel() = default;

// Dereferences the current record without a check, so a record has to be in place before anything
// on this screen runs.
GamePersistence& ClassicModeModel::Save() const { return *GamePersistence::current; }

// The folder object is made on the first request and kept as long as the model; later calls return
// the same one.
OwnPictures& ClassicModeModel::ownPictureFolder() {
    if (!ownPictureFolder_) ownPictureFolder_ = std::make_unique<OwnPictures>(engine().desc().dataDir / "pictures");
    return *ownPictureFolder_;
}

// An index other than 1 or 2 reads as swap, the same fallback ClickChooseMode uses.
const char* ClassicModeModel::ModeLabel(ModeType mode) {
    switch (ModeIndex(mode)) {
        case 1: return "FLIP";
        case 2: return "ROTATE";
        default: return "SWAP";
    }
}

const char* ClassicModeModel::SizeLabel(GameSize size) {
    switch (SizeIndex(size)) {
        case 1: return "MEDIUM";
        case 2: return "HARD";
        case 3: return "INSANE";
        default: return "EASY";
    }
}

// --- entering and coming back ------------------------------------------------

void ClassicModeModel::Initialize() {
    // A world chosen (or the screen entered afresh) shows that world's scenes.
    ownPictures = false;
    RefreshTitle();
    // A map number outside the list of titles, such as -1, leaves the title without a sprite
    // instead of reading past the list.
    const auto& titles = gameCore->gameConfig->worldTitles;
    const int m = gameCore->currentMap;
    worldImage->sprite = m >= 0 && m < static_cast<int>(titles.size()) ? titles[static_cast<size_t>(m)] : nullptr;
    goReviewRequestPanel->Init();
    goDebugPanel->SetActive(gameCore->gameConfig->debugMode);
    // Has to be set before RefreshLevels, whose ShowStep picks the panel and the game state from
    // it.
    currentStep = 0;
    RefreshLevels();
}

// Leaves currentStep as it is, so a player coming back from a level finds the step they left;
// Initialize sets it to 0 first for a fresh entry. The cells are filled before ShowStep, which
// then decides whether the grid is seen.
void ClassicModeModel::RefreshLevels() {
    UpdateCoinDisplay(false, false);
    RefreshLabels();
    RefreshTitle();
    RefreshShapeButtons();
    goPausePanel->SetSliders(Save().volumeBG, Save().volumeFX);
    UpdateClassicLevelHolders();
    gameCore->ShowGalleryBackground(true);
    ShowStep();
}

// Hides all the step parts first and then shows those of currentStep, so it gives the same result
// whichever step was up before.
void ClassicModeModel::ShowStep() {
    Show(panelModeSelection, false);
    Show(panelSizeSelection, false);
    Show(panelSceneSelection, false);
    Show(backButton, false);
    ShowClassicLevelSelection(false);
    gameCore->PlaySound(GameCore::SOUND_TAP6);
    switch (currentStep) {
        case 0: Show(panelModeSelection, true); break;
        case 1:
            Show(panelSizeSelection, true);
            Show(backButton, true);
            break;
        case 2:
            Show(panelSceneSelection, true);
            Show(backButton, true);
            ShowClassicLevelSelection(true);
            break;
        default: return;  // no such step: nothing shows and the state stays
    }
    // Set from the step just shown. Taps on cells are routed only in the third step's state, so
    // with currentStep 2 this line is what makes the grid answer.
    gameCore->gameState = StepState();
}

void ClassicModeModel::RefreshLabels() {
    textMode->text = ModeLabel(currentMode);
    // Insane keeps whatever the label said before.
    if (currentSize != GameSize::Insane) textSize->text = SizeLabel(currentSize);
}

void ClassicModeModel::ShowClassicLevelSelection(bool bShow) {
    goClassicModeLevelHolder->SetActive(bShow);
    // An empty pictures folder: where to put pictures, in the grid's place.
    const bool none = bShow && ownPictures && ownPictureNames.empty();
    // Depends on ownPictureNames being up to date: UpdateClassicLevelHolders reads the folder
    // first and then calls this again, so the note appears or goes with the new list.
    if (none) {
        textNoPictures->text = "No pictures of your own yet.\nDrop one on this window,\nor put PNG or JPEG files in:";
        textPicturesFolder->text = ownPictureFolder().folder().string();
    }
    goNoPictures->SetActive(none);
}

// The world's title image and the own pictures' title share one place, so exactly one of them is
// switched on. The button's caption names what a press would bring, not what is showing.
void ClassicModeModel::RefreshTitle() {
    worldImage->gameObject().SetActive(!ownPictures);
    textOwnPicturesTitle->gameObject().SetActive(ownPictures);
    textOwnPicturesButton->text = ownPictures ? "SCENES" : "YOUR PICTURES";
}

// Both button objects must carry an Image, since its colour is set without a check.
void ClassicModeModel::RefreshShapeButtons() {
    // The chosen shape at full colour, the other one dimmed.
    const eng::Color dim{0.55f, 0.55f, 0.55f, 1};
    buttonShapeScene->gameObject().GetComponent<eng::Image>()->color = currentJigsaw ? dim : eng::Color::White();
    buttonShapeJigsaw->gameObject().GetComponent<eng::Image>()->color = currentJigsaw ? eng::Color::White() : dim;
}

// The jigsaw wins over everything else. Otherwise an own picture takes one of three layouts by its
// place: places 0, 1 and 2 give layouts 0, 1 and 2, place 3 starts again at 0, and place 7 gives
// 1. The default index of -1 marks a scene and returns no layout.
std::optional<LayoutType> ClassicModeModel::ChosenLayout(int ownPictureIndex) const {
    if (currentJigsaw) return LayoutType::Jigsaw;
    if (ownPictureIndex >= 0) return static_cast<LayoutType>(ownPictureIndex % 3);
    return std::nullopt;
}

// --- the steps ---------------------------------------------------------------

void ClassicModeModel::ClickChooseMode(int modeIndex) {
    if (modeIndex == 1 || modeIndex == 2) {
        // Flip and rotate are always played at the medium size here.
        currentMode = modeIndex == 1 ? ModeType::Flip : ModeType::Rotate;
        currentSize = GameSize::Medium;
        // They skip the size step, where the shape is chosen: each scene's own.
        currentJigsaw = false;
        RefreshShapeButtons();
    } else {
        // Swap keeps the size and shape chosen earlier. After a round of flip the label therefore
        // says MEDIUM until the size step changes it.
        currentMode = ModeType::Swap;
    }
    RefreshLabels();
    // Tests the mode just stored rather than modeIndex, so an index out of range, which was stored
    // as swap, goes on to the size step too.
    currentStep = currentMode == ModeType::Swap ? 1 : 2;
    ShowStep();
}

void ClassicModeModel::ClickChooseSize(int sizeIndex) {
    // Only 1 to 3 are cast to a size; 0 and anything out of range become Small, so no invalid enum
    // value is stored.
    currentSize = sizeIndex >= 1 && sizeIndex <= 3 ? static_cast<GameSize>(sizeIndex) : GameSize::Small;
    RefreshLabels();
    // The press that chose the size must not also reach the grid that appears under it.
    engine().input().ResetInputAxes();
    currentStep = 2;
    ShowStep();
}

void ClassicModeModel::ClickChooseShape(int shapeIndex) {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    currentJigsaw = shapeIndex == 1;
    RefreshShapeButtons();
}

// Goes back to the mode step from either later step, not one step at a time. Mode, size and shape
// keep their values.
void ClassicModeModel::ClickReset() {
    currentStep = 0;
    ShowStep();
}

// --- the grid ----------------------------------------------------------------

void ClassicModeModel::InitializeClassicLevelHolders() {
    // Each refresh of the grid comes through here, but the cells, the scroll area and the tap
    // route are to be set up only once.
    if (classicLevelHoldersInitialized) return;
    classicLevelHoldersInitialized = true;

    // The cell's size is its frame's, in the template's own units.
    auto* templateHolder = classicLevelHolderTemplate->GetComponent<ClassicModeLevelHolder>();
    // The template's part pointers are null until this call, and the frame is needed just below to
    // measure a cell. Without a frame or its sprite, cell_ keeps its default of 1 by 1.
    templateHolder->FindParts();
    if (const eng::SpriteRenderer* frame = templateHolder->frameSpriteRenderer; frame && frame->sprite) {
        const eng::Vec3 k = frame->transform().localScale;
        cell_ = {frame->sprite->size().x * k.x, frame->sprite->size().y * k.y};
    }
    // The grid keeps its share of the screen's width on any screen: it is
    // scaled by the aspect ratio, so a taller screen has smaller cells.
    const eng::Vec2 camera = gameCore->worldUnitsInCamera;
    // A camera 9 units wide and 16 high gives 0.5625, and a camera without height gives 1. It must
    // be known before ShowCells, which multiplies the rows' height by it to find the scroll
    // limits.
    gridScale_ = camera.y > 0 ? camera.x / camera.y : 1;
    goClassicModeLevelHolder->transform().localScale = {gridScale_, gridScale_, gridScale_};
    classicLevelHolders.clear();
    ShowCells(kHolders);
    // Comes after ShowCells because that call works out classicMapMinY, the position in which the
    // first row stands at the top of the window.
    goClassicModeLevelHolder->transform().localPosition = {0, classicMapMinY, 0};

    TouchHandler::ScrollArea area;
    area.holder = goClassicModeLevelHolder;
    // The limits are passed as functions that read the members when called. ShowCells changes them
    // whenever the number of rows changes, and the scrolling follows without registering the area
    // again.
    area.minY = [this] { return classicMapMinY; };
    area.maxY = [this] { return classicMapMaxY; };
    gameCore->touchHandler->SetScrollArea(TouchHandler::ScrollScreen::Classic, std::move(area));
    gameCore->touchHandler->AddTapRoute(GameSettings::GAME_STATE_CLASSIC_MODE_STEP_3, ClassicModeLevelHolder::kNamePrefix,
                                        [self = eng::Handle<ClassicModeModel>(this)](eng::GameObject& go) {
                                            // The route holds a handle to the model, not a bare
                                            // pointer, and a tap is dropped when the handle gives
                                            // nothing or the object hit carries no holder.
                                            ClassicModeModel* model = self.get();
                                            auto* holder = go.GetComponent<ClassicModeLevelHolder>();
                                            if (model && holder) model->ClickLevel(holder);
                                        });
}

// Appends to classicLevelHolders, so i must equal the list's present size, as it does in
// ShowCells; otherwise a cell's name and place would not match its position in the list.
eng::GameObject* ClassicModeModel::MakeCell(int i) {
    eng::GameObject* copy = scene().Instantiate(*classicLevelHolderTemplate, goClassicModeLevelHolder);
    copy->name = std::string(ClassicModeLevelHolder::kNamePrefix) + std::to_string(i);
    // Cells fill row by row: with four columns, cell 6 is in column 2 of row 1. A column's x is
    // its number less 1.5, times the cell width plus spacer, so the columns stand at -1.5, -0.5,
    // 0.5 and 1.5 of that pitch, even on both sides of the holder.
    const int c = i % kColumns, r = i / kColumns;
    const float s = GameSettings::LEVEL_HOLDER_SPACER;
    // Four columns centred on the holder; the first row's top at its origin.
    copy->transform().localPosition = {(cell_.x + s) * static_cast<float>(c) - 1.5f * (cell_.x + s),
                                       -0.5f * cell_.y - (cell_.y + s) * static_cast<float>(r), 0};
    copy->transform().localRotation = eng::Quat::Identity();
    auto* holder = copy->GetComponent<ClassicModeLevelHolder>();
    holder->FindParts();
    // The label is copied beside its template, not under the cell, so it does not move with the
    // cell by itself.
    eng::GameObject* label = scene().Instantiate(levelNumberTemplate->gameObject(), levelNumberTemplate->gameObject().parent());
    label->name = "textClassicLevelNumber" + std::to_string(i);
    holder->textLevelNumber = label->GetComponent<eng::Text>();
    holder->model = this;
    classicLevelHolders.push_back(holder);
    return copy;
}

// Makes missing cells and switches off surplus ones without destroying them. After a folder of 30
// pictures, going back to 20 scenes hides the last ten, and a later long list uses them again.
// Callers may then index classicLevelHolders up to count.
void ClassicModeModel::ShowCells(int count) {
    while (static_cast<int>(classicLevelHolders.size()) < count) MakeCell(static_cast<int>(classicLevelHolders.size()));
    for (int i = 0; i < static_cast<int>(classicLevelHolders.size()); ++i)
        classicLevelHolders[static_cast<size_t>(i)]->gameObject().SetActive(i < count);

    // The grid starts with its first row at the top of its window and scrolls
    // until its last row stands at the window's bottom (or not at all when
    // the rows fit).
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    const float s = GameSettings::LEVEL_HOLDER_SPACER;
    // Height of the rows in world units, with one gap fewer than there are rows: 20 cells make 5
    // rows and 4 gaps, 21 cells make 6 rows and 5 gaps. An empty list counts as one row, which
    // keeps the number of gaps from going negative.
    const float content = gridScale_ * (static_cast<float>(rows) * cell_.y + static_cast<float>(rows - 1) * s);
    const float window = gridWindowTop - gridWindowBottom - 2 * kGridMargin;
    classicMapMinY = gridWindowTop - kGridMargin;
    // Raising the holder scrolls the list up, so the upper limit is the part that does not fit:
    // content 12 high in a window of 8 may rise by 4. When the content fits, both limits are equal
    // and the grid stays put.
    classicMapMaxY = classicMapMinY + std::max(0.0f, content - window);
    // A shorter list than the one scrolled through: back inside the new limits.
    eng::Vec3& at = goClassicModeLevelHolder->transform().localPosition;
    at.y = std::clamp(at.y, classicMapMinY, classicMapMaxY);
}

void ClassicModeModel::UpdateClassicLevelHolders() {
    InitializeClassicLevelHolders();
    if (ownPictures) {
        // The folder is listed anew on each refresh, so files added or removed since the last one
        // are taken into account. ShowCells must follow before the loop, which needs a holder for
        // each name.
        ownPictureNames = ownPictureFolder().List();
        ShowCells(static_cast<int>(ownPictureNames.size()));
        for (size_t i = 0; i < ownPictureNames.size(); ++i) {
            ClassicModeLevelHolder* holder = classicLevelHolders[i];
            holder->InitPicture(ownPictureNames[i], this, static_cast<int>(i));
            holder->UpdateHolder();
        }
        // Passes the grid's present state back in: its visibility stays the same, but the note for
        // an empty folder is decided again from the new list.
        ShowClassicLevelSelection(goClassicModeLevelHolder->activeSelf());
        return;
    }
    ShowCells(kHolders);
    const std::vector<Level>& levels = Save().levels;
    for (int i = 0; i < kHolders; ++i) {
        // Turns a place in the grid into a level number for the whole game: with 20 scenes a
        // world, place 3 of map 2 is level 43.
        const int index = gameCore->currentMap * kLevelsPerWorld + i;
        Level level(index);
        if (index >= 0 && index < static_cast<int>(levels.size())) {
            level = levels[static_cast<size_t>(index)];
            level.levelIndex = index;  // a cell always shows the level of its own place
        } else {
            level.locked = true;  // nothing to play until the record has it
        }
        // Init also runs on cells that last showed an own picture, since scenes and pictures share
        // the same holders.
        ClassicModeLevelHolder* holder = classicLevelHolders[static_cast<size_t>(i)];
        holder->Init(level, this, i);
        holder->UpdateHolder();
    }
    ShowClassicLevelSelection(goClassicModeLevelHolder->activeSelf());
}

// Takes the first visible cell that is still waiting and stops there, so pictures appear in list
// order. LoadThumbnail has to clear thumbnailPending, also when the file cannot be read, or the
// cells after it would not get their turn.
void ClassicModeModel::LoadOneThumbnail() {
    for (ClassicModeLevelHolder* holder : classicLevelHolders)
        if (holder->thumbnailPending && holder->gameObject().activeSelf()) {
            holder->LoadThumbnail();
            return;
        }
}

// An empty pictureName is what marks a cell as a scene; an own picture has no level to look up and
// takes the other path.
void ClassicModeModel::ClickLevel(ClassicModeLevelHolder* holder) {
    if (!holder->pictureName.empty()) {
        ClickOwnPicture(holder);
        return;
    }
    const int index = holder->levelModel.levelIndex;
    // UpdateClassicLevelHolders also fills cells for scenes the record does not have, and a tap on
    // one of those ends here.
    if (index < 0 || index >= static_cast<int>(Save().levels.size())) {
        gameCore->LogError("warning", "The saved record has no level " + std::to_string(index));
        return;
    }
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    goDetailPanel->InitLevelDetail(index);
    goDetailPanel->FadePanel(true);
    // Leaving the third step's state also takes the grid's tap route out of play while the detail
    // is up.
    gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL;
}

// --- the player's own pictures -----------------------------------------------

void ClassicModeModel::ClickOwnPictures() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    // Only the grid's contents change; the step, mode, size and shape stay as chosen.
    ownPictures = !ownPictures;
    RefreshTitle();
    UpdateClassicLevelHolders();
}

void ClassicModeModel::ClickOwnPicture(ClassicModeLevelHolder* holder) {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    // The picture is loaded before the detail opens, so a file that cannot be read ends in a
    // message, with the game state still on the grid.
    eng::Result<eng::TexturePtr> picture = ownPictureFolder().Load(holder->pictureName);
    if (!picture) {
        gameCore->LogError("warning", picture.error());
        ShowMessage(picture.error());
        return;
    }
    // The cell's place goes along because ChosenLayout later picks the picture's layout from it.
    goDetailPanel->InitPictureDetail(holder->pictureName, holder->levelHolderIndex, *picture);
    goDetailPanel->FadePanel(true);
    gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT_LEVEL_DETAIL;
}

void ClassicModeModel::ClickPlayOwnPicture(int index, eng::TexturePtr picture) {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    goDetailPanel->FadePanel(false);
    gameCore->ShowGalleryBackground(false);
    // An own picture has no level number, so -1 stands in its place and the texture is handed over
    // instead. The move is this function's last use of it.
    gameCore->PlayLevel(-1, currentMode, currentSize, true, {.layout = ChosenLayout(index), .picture = std::move(picture)});
}

// Each path ends up either in added or in refused, so one bad file does not keep the others out.
void ClassicModeModel::AcceptDroppedFiles(const std::vector<std::string>& paths) {
    std::vector<std::string> added, refused;
    for (const std::string& path : paths) {
        eng::Result<std::string> name = ownPictureFolder().Import(path);
        if (name) {
            added.push_back(*name);
        } else {
            gameCore->LogError("warning", name.error());
            refused.push_back(name.error());
        }
    }
    // Switches to the pictures only if at least one came in. The step does not change: files
    // dropped during the mode step are seen once the player reaches the grid.
    if (!added.empty()) {
        ownPictures = true;
        RefreshTitle();
        UpdateClassicLevelHolders();
    }
    std::string message;
    if (added.size() == 1) message = "\"" + added.front() + "\" is now one of your pictures.";
    else if (added.size() > 1) message = std::to_string(added.size()) + " pictures were added to your pictures.";
    // One message covers the whole drop, with each refusal on its own line. Three files of which
    // one is refused give "2 pictures were added to your pictures." and the reason below it.
    for (const std::string& why : refused) message += (message.empty() ? "" : "\n") + why;
    ShowMessage(message);
}

// --- the detail panel --------------------------------------------------------

void ClassicModeModel::InitLevelDetail(int levelIndex) { goDetailPanel->InitLevelDetail(levelIndex); }

void ClassicModeModel::ClickPlayLevel(int levelIndex) {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    goDetailPanel->FadePanel(false);
    gameCore->ShowGalleryBackground(false);
    // Without an index ChosenLayout returns the jigsaw or nothing, so a scene is not given a
    // layout by its number here.
    gameCore->PlayLevel(levelIndex, currentMode, currentSize, true, {.layout = ChosenLayout()});
}

void ClassicModeModel::CloseLevelDetail() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    // The back key closes the panel without its own button: no tap may act while it fades.
    goDetailPanel->tapsAllowed = false;
    goDetailPanel->FadePanel(false);
    GamePersistence& save = Save();
    // The request comes up by itself once, on the first closing of a detail with ten or more
    // levels completed. The flag is saved right away, so it holds after a restart.
    if (save.levelsCompleted >= 10 && !save.reviewAsked) {
        ShowReviewRequest();
        save.reviewAsked = true;
        SaveLoad::Save(engine().prefs());
        // The request is a panel like any other: the back key closes it and the grid waits under it.
        gameCore->gameState = GameSettings::GAME_STATE_LEVEL_SELECT_REVIEW_REQUEST;
        // Returns here because the last line would otherwise replace the review request's state
        // with the grid's.
        return;
    }
    gameCore->gameState = GameSettings::GAME_STATE_CLASSIC_MODE_STEP_3;
}

void ClassicModeModel::NeedDiamonds() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->OpenShop();
    // The detail is closed, not kept waiting under the shop: ShopClosed goes back to the step's
    // state, and the player taps the scene again.
    goDetailPanel->tapsAllowed = false;
    goDetailPanel->FadePanel(false);
}

// --- the coin counter --------------------------------------------------------

void ClassicModeModel::UpdateCoinDisplay(bool playSound, bool coinsIncreased) {
    const int saved = Save().totalCoins;
    // A negative total is shown as 0; the saved value itself is not changed.
    targetCoins = std::max(0, saved);
    // A tenth of the gap per step: from 200 to 1450 the counter moves by 125. A gap of 7 divides
    // to 0 and is raised to 1, as a step of 0 would not close it.
    coinJumpAmount = std::max(1, std::abs((targetCoins - currentCoins) / 10));
    // Icon and particles move only for a changed total that is also to be heard. A silent call
    // still sets the target, and the digits count to it.
    if (targetCoins != currentCoins && playSound) {
        // A second change during a shake keeps the place the icon rests at.
        if (!IsInvoking("ResetCoin")) originalCoinPosition = goCoin->transform().localPosition;
        eng::ShakeObject(*this, *goCoin, kCoinShake);
        particlesCoins->Play();
        // Drops the reset still waiting from an earlier change, which could otherwise fall in the
        // middle of the new shake.
        CancelInvoke("ResetCoin");
        Invoke("ResetCoin", kCoinResetDelay, [this] { ResetCoin(); });
    }
    // Not tied to a change in the total: the sound plays whenever it is asked for.
    if (playSound) gameCore->PlaySound(coinsIncreased ? GameCore::SOUND_TREASURE : GameCore::SOUND_SPEND);
}

void ClassicModeModel::UpdateCoinsTimer() {
    // Once the target is reached the label is not written again. currentCoins starts at 0, so the
    // first visit counts up from there.
    if (currentCoins == targetCoins) return;
    currentCoins = CountTowards(currentCoins, targetCoins, coinJumpAmount);
    textCoins->text = GameCore::ConvertIntToPaddedString(currentCoins, kCoinDigits);
}

// Uses the position stored by UpdateCoinDisplay before the shake, so it must not run before that
// has been set.
void ClassicModeModel::ResetCoin() {
    goCoin->transform().localRotation = eng::Quat::Identity();
    goCoin->transform().localPosition = originalCoinPosition;
}

// --- the screen's buttons and panels -----------------------------------------

void ClassicModeModel::ClickPause() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    // A level's own pause panel may have changed the volumes since.
    goPausePanel->SetSliders(gameCore->volumeBG, gameCore->volumeFX);
    goPausePanel->FadePanel(true);
    gameCore->gameState = GameSettings::GAME_STATE_CLASSIC_MODE_PAUSED;
}

void ClassicModeModel::ClosePauseMenu() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    goPausePanel->FadePanel(false);
    // The pause menu does not change currentStep, so the step below it gets its own state back.
    gameCore->gameState = StepState();
}

void ClassicModeModel::SetBGVolume(float v) { gameCore->SetBGVolume(v); }
void ClassicModeModel::SetFXVolume(float v) { gameCore->SetFXVolume(v); }

void ClassicModeModel::FadeOutPanels() {
    FadeOutIfActive(goDetailPanel);
    FadeOutIfActive(goPausePanel);
    FadeOutIfActive(goReviewRequestPanel);
    FadeOutIfActive(goMessagePanel);
}

void ClassicModeModel::ClickBackToMenu() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->BackToTitleScreen(true);
    // The fade in LateUpdate covers only the decor's sprites, so the grid is switched off
    // outright.
    ShowClassicLevelSelection(false);
    gameCore->ShowGalleryBackground(false);
    // The back key leaves from under a message too; the next visit starts without it.
    FadeOutPanels();
}

void ClassicModeModel::ClickSwitchWorld() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->ShowWorldChooser();
}

void ClassicModeModel::ClickGallery() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    // Whatever is up over it (a detail opens from the grid), the grid has no place under the gallery.
    ShowClassicLevelSelection(false);
    gameCore->OpenGalleryFromClassic();
    FadeOutPanels();
}

void ClassicModeModel::ClickOpenShop() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->OpenShop();
}

void ClassicModeModel::ShopClosed() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    // The store's video and purchases may have added coins while it was up.
    UpdateCoinDisplay(false, false);
    gameCore->gameState = StepState();
}

void ClassicModeModel::ShowReviewRequest() {
    // The mascot may have moved to another panel since the screen was set up.
    goReviewRequestPanel->Init();
    goReviewRequestPanel->FadePanel(true);
}

void ClassicModeModel::ClickReview() {
    goReviewRequestPanel->FadePanel(false);
    // Only the phone build has a store page to send the player to.
    if (engine().device().PlatformName() == "Android")
        gameCore->OpenEditionPage(gameCore->gameConfig->StorePageUrl(), "store page");
    // Set whether or not a store page was opened, so on other platforms the press counts as well.
    Save().secondReviewAsked = true;
    SaveLoad::Save(engine().prefs());
    gameCore->gameState = StepState();
}

void ClassicModeModel::ClickCloseReviewRequestPanel() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    // Closing the request this way leaves secondReviewAsked as it was; only ClickReview sets it.
    goReviewRequestPanel->FadePanel(false);
    gameCore->gameState = StepState();
}

void ClassicModeModel::ClickLike() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    gameCore->OpenEditionPage(gameCore->gameConfig->SOCIAL_PAGE_URL, "social page");
}

// Neither this nor CloseMessagePanel sets the game state, so a message can lie over any step
// without anything to restore afterwards.
void ClassicModeModel::ShowMessage(const std::string& message) {
    goMessagePanel->InitMessage(message);
    goMessagePanel->FadePanel(true);
}

void ClassicModeModel::CloseMessagePanel() {
    gameCore->PlaySound(GameCore::SOUND_TAP1);
    goMessagePanel->FadePanel(false);
}

// --- the debug overlay -------------------------------------------------------

void ClassicModeModel::DebugThing(int thing) {
    GamePersistence& save = Save();
    // Actions that break go on to the save and the refresh at the end; those that return skip
    // both.
    switch (thing) {
        case 0: save.totalCoins += 10000; break;
        case 2: {
            // The first scene of the grid not yet solved in swap mode: two modes solved.
            for (int i = 0; i < kHolders; ++i) {
                // The cast also covers a negative product: it becomes a very large index and the
                // check below ends the loop.
                const size_t index = static_cast<size_t>(gameCore->currentMap * kLevelsPerWorld + i);
                if (index >= save.levels.size()) break;
                Level& level = save.levels[index];
                if (!level.masteries.empty() && level.masteries[0].completed) continue;
                // The first two entries are marked, and the test on the size covers a level with
                // fewer. With the first one marked, the next press moves on to the following
                // scene.
                for (size_t m = 0; m < 2 && m < level.masteries.size(); ++m) level.masteries[m].completed = true;
                level.locked = false;
                save.totalCoins += 5000;
                save.totalStars += 2;
                break;
            }
            break;
        }
        case 3:
            SaveLoad::Reset(engine().prefs(), gameCore->gameConfig->TOTAL_ART_SETS);
            engine().device().Quit();
            // Leaves at once, so neither the save nor the grid refresh below runs after the reset.
            return;
        case 4: goDebugPanel->SetActive(false); return;
        case 6: gameCore->PurgeBundleCache(); break;
        case 8: save.levelsCompleted += 1; break;
        default: gameCore->LogError("warning", "No debug action " + std::to_string(thing)); return;
    }
    SaveLoad::Save(engine().prefs());
    UpdateCoinDisplay(false, false);
    UpdateClassicLevelHolders();
}

void ClassicModeModel::UpdateDebugOverlay() {
    debugReadout_.Update(engine().time(), *textFPS, *textGameState, gameCore->gameState);
}

// --- frame step and the world decor ------------------------------------------

void ClassicModeModel::OnEnable() {
    goWorldDecor->SetActive(true);
    // The sprites' own alphas are read only on the first enabling, before LateUpdate has scaled
    // them. Reading them again later could take a half-faded value for the real one.
    if (decorSprites_.empty())
        for (eng::SpriteRenderer* sr : goWorldDecor->GetComponentsInChildren<eng::SpriteRenderer>(true))
            decorSprites_.emplace_back(sr, sr->color.a);
}

void ClassicModeModel::OnDisable() {
    if (goWorldDecor) goWorldDecor->SetActive(false);
}

void ClassicModeModel::Update() {
    timeSinceCurrencyUpdate += engine().time().deltaTime;
    if (timeSinceCurrencyUpdate >= kCoinTick) {
        UpdateCoinsTimer();
        // Starts again from 0 and drops the remainder, so a long frame does not cause several
        // steps. At 60 frames a second each frame takes one step, and a gap of 1250 closes in
        // about ten.
        timeSinceCurrencyUpdate = 0;
    }
    if (goDebugPanel->activeInHierarchy()) UpdateDebugOverlay();
    if (const std::vector<std::string>& dropped = engine().input().droppedFiles(); !dropped.empty())
        AcceptDroppedFiles(dropped);
    // Thumbnails wait while the grid is hidden and go on loading when it is shown.
    if (goClassicModeLevelHolder->activeSelf()) LoadOneThumbnail();
}

void ClassicModeModel::LateUpdate() {
    // The world's part of the screen fades with its canvas (after the fader has moved it this frame).
    const auto* group = GetComponent<eng::CanvasGroup>();
    // Without a canvas group the decor stays at its own alpha.
    const float alpha = group ? group->alpha : 1;
    // Multiplies the stored alpha, not the current one, so the fade does not build up from frame
    // to frame: a sprite of 0.8 under a canvas at 0.5 is set to 0.4 each time.
    for (auto& [sr, own] : decorSprites_) sr->color.a = own * alpha;
}

std::vector<eng::Wire> ClassicModeModel::Wires() const {
    // Pairs each pointer's name with its value at the moment of the call, so a list taken before
    // the scene has set them holds nulls. gridWindowTop and gridWindowBottom are plain numbers and
    // not listed, though ShowCells needs them set before the first refresh.
    return {{"gameCore", gameCore},
            {"textCoins", textCoins},
            {"goCoin", goCoin},
            {"particlesCoins", particlesCoins},
            {"goPausePanel", goPausePanel},
            {"goDetailPanel", goDetailPanel},
            {"goReviewRequestPanel", goReviewRequestPanel},
            {"goMessagePanel", goMessagePanel},
            {"panelModeSelection", panelModeSelection},
            {"panelSizeSelection", panelSizeSelection},
            {"panelSceneSelection", panelSceneSelection},
            {"backButton", backButton},
            {"goDebugPanel", goDebugPanel},
            {"textFPS", textFPS},
            {"textGameState", textGameState},
            {"textMode", textMode},
            {"textSize", textSize},
            {"worldImage", worldImage},
            {"goClassicModeLevelHolder", goClassicModeLevelHolder},
            {"classicLevelHolderTemplate", classicLevelHolderTemplate},
            {"levelNumberTemplate", levelNumberTemplate},
            {"goWorldDecor", goWorldDecor},
            {"textOwnPicturesTitle", textOwnPicturesTitle},
            {"textOwnPicturesButton", textOwnPicturesButton},
            {"textNoPictures", textNoPictures},
            {"textPicturesFolder", textPicturesFolder},
            {"goNoPictures", goNoPictures},
            {"buttonShapeScene", buttonShapeScene},
            {"buttonShapeJigsaw", buttonShapeJigsaw}};
}
